// Sessions with exact expectations on where the view goes and what the
// printer gets: paging from the page on screen whatever the command before
// it, a repeat that keeps its wrap across other keys, failed searches that
// leave the view, pages and matches far into long documents, and printer
// writes that fail or come out short. The host viewer tests run the table on
// the PC model; the DOSBox suite runs the same table on the real programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session.h"

namespace view_cases {

// What one snapshot must show: the number of the line on row 0 (-1: none),
// and the one row of rows 0 to 23 that holds highlighted cells (-1: none).
struct Shot {
  int first_line;
  int highlight_row = -1;
};

struct Case {
  std::string name;
  // The document: records under day 23's header.
  std::shared_ptr<const std::vector<std::string>> records;
  session::Run run;
  std::vector<Shot> shots;  // one per snapshot step of the script
  // For the printer cases: the printer stream and the redirected standard
  // output at the end. Ignored when `streams` is false.
  bool streams = false;
  std::string printer_bytes;
  std::string stdout_bytes;
};

// The tables, one per behaviour.
std::vector<Case> paging_cases();        // every move from the page on screen
std::vector<Case> repeat_cases();        // a repeat keeps its wrap
std::vector<Case> failed_search_cases(); // a failed search keeps the view
std::vector<Case> page_cases();          // pages 1-999, late matches
std::vector<Case> printer_cases();       // failed and short printer writes

// The first way `result` differs from what `c` expects, or "" when it holds.
// The run must have ended by the program's own end with return code 0.
std::string check(const Case& c, const session::Result& result);

}  // namespace view_cases
