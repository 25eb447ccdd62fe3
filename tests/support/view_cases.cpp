// The table of view_cases.h. Documents are numbered lines, so row 0 tells
// which line a page starts from; a few lines carry a word to find or the
// chapter mark. S below is the first line on screen.
#include "view_cases.h"

#include <cctype>
#include <cstdio>
#include <cstdint>

namespace view_cases {

namespace {

using namespace session;

using Records = std::shared_ptr<const std::vector<std::string>>;

// `count` lines "line 0", "line 1", ..., with `extra` appended to some.
Records numbered(int count, const std::vector<std::pair<int, std::string>>& extra = {}) {
  auto records = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < count; ++i) records->push_back("line " + std::to_string(i));
  for (const auto& [line, text] : extra) (*records)[size_t(line)] += text;
  return records;
}

Records lines100() {
  static const Records r = numbered(100);
  return r;
}

Records lines339() {
  static const Records r = numbered(339);
  return r;
}

// "needle" on lines 10 and 60, chapter headings (the mark 00h) on lines 30
// and 70.
Records search100() {
  static const Records r = numbered(
      100, {{10, " needle"}, {30, std::string(" \0Heading", 9)}, {60, " needle"},
            {70, std::string(" \0Heading", 9)}});
  return r;
}

// 7,000 lines that hold only their number (so that the document fits the
// program's segment), "needle" on line 6500.
Records lines7000() {
  static const Records r = [] {
    auto records = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < 7000; ++i) records->push_back(std::to_string(i));
    (*records)[6500] += " needle";
    return Records(records);
  }();
  return r;
}

Step ext(uint8_t scan_code) { return extended(scan_code); }

// A case built step by step: each step may be followed by a snapshot and
// what it must show.
struct Walk {
  Case c;
  Walk(std::string name, Records records) {
    c.name = std::move(name);
    c.records = std::move(records);
    c.run.script.push_back(snapshot());
    c.shots.push_back({0});
  }
  // The steps, then a snapshot that must show `shot`.
  Walk& then(const std::vector<Step>& steps, Shot shot) {
    c.run.script.insert(c.run.script.end(), steps.begin(), steps.end());
    c.run.script.push_back(snapshot());
    c.shots.push_back(shot);
    return *this;
  }
  Case done() {
    c.run.script.push_back(key(0x1B));
    return c;
  }
};

const Step pg_dn = ext(scan::page_down), pg_up = ext(scan::page_up), down = ext(scan::down),
           up = ext(scan::up), home = ext(scan::home), end = ext(scan::end);

// The number that row 0 starts with, after "line " where it has one.
int line_number(const Snapshot& screen) {
  std::string text = screen.row_text(0);
  if (text.compare(0, 5, "line ") == 0) text.erase(0, 5);
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
  return std::stoi(text);
}

// The one row of 0 to 23 with cells in `attribute`: -1 for none, -2 for
// more than one.
int highlight_row(const Snapshot& screen, uint8_t attribute) {
  int found = -1;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (screen.attribute(row, column) != attribute) continue;
      if (found >= 0 && found != row) return -2;
      found = row;
    }
  }
  return found;
}

std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<Case> paging_cases() {
  std::vector<Case> out;
  // Whatever left top_line where it is, every move starts from the page on
  // screen, and the command before it moves nothing.
  const struct {
    const char* name;
    std::vector<Step> steps;
  } still[] = {
      {"F4", {ext(scan::f4)}},
      {"Left", {ext(scan::left)}},
      {"an empty find entry", {key('f'), key('\r')}},
      {"Esc at the page prompt", {key('5'), key(0x1B)}},
      {"Enter at the page prompt", {key('5'), key('\r')}},
      {"a character that is no command", {key('x')}},
      {"two characters that are no command", {key('x'), key(',')}},
  };
  for (const auto& s : still) {
    out.push_back(Walk(std::string("paging after ") + s.name, lines100())
                      .then({pg_dn}, {24})
                      .then({pg_dn}, {48})
                      .then(s.steps, {48})
                      .then({pg_dn}, {72})
                      .then(s.steps, {72})
                      .then({pg_up}, {48})
                      .then(s.steps, {48})
                      .then({down}, {49})
                      .then(s.steps, {49})
                      .then({up}, {48})
                      .done());
  }
  // The short last page of 100 lines starts at 96: Down never moves the
  // view up, PgUp goes 24 back, PgDn stays.
  out.push_back(Walk("paging from the short last page", lines100())
                    .then({pg_dn, pg_dn, pg_dn, pg_dn}, {96})
                    .then({down}, {96})
                    .then({pg_dn}, {96})
                    .then({pg_up}, {72})
                    .then({pg_dn}, {96})
                    .then({up}, {95})
                    .then({down}, {95})
                    .then({pg_up}, {71})
                    .then({end}, {76})
                    .then({down}, {77})
                    .then({down}, {77})
                    .then({pg_dn}, {77})
                    .then({home}, {0})
                    .done());
  return out;
}

std::vector<Case> repeat_cases() {
  std::vector<Case> out;
  // From S = 48 the find matches line 60 in its first pass; after the key
  // in between, the repeat goes on to the end and wraps to line 10, as it
  // does with no key in between; the next repeat covers lines 11 to 47 and
  // fails.
  const struct {
    const char* name;
    std::vector<Step> steps;
    Shot shot;  // the key leaves painted cells where it draws nothing
  } between[] = {
      {"no key", {}, {48, 12}},
      {"F4", {ext(scan::f4)}, {48, 12}},
      {"Left", {ext(scan::left)}, {48, 12}},
      {"a character that is no command", {key('x')}, {48, 12}},
      {"PgDn", {pg_dn}, {72}},
      {"Up", {up}, {47}},
      {"Home", {home}, {0}},
      {"the help box", {ext(scan::f1), key(0x1B)}, {48}},
  };
  for (const auto& b : between) {
    out.push_back(Walk(std::string("repeat after ") + b.name, search100())
                      .then({pg_dn, pg_dn}, {48})
                      .then({key('f'), keys("needle\r")}, {48, 12})
                      .then(b.steps, b.shot)
                      .then({key('r')}, {0, 10})
                      .then({key('r')}, {0})
                      .done());
  }
  return out;
}

std::vector<Case> failed_search_cases() {
  std::vector<Case> out;
  const Step f2 = ext(scan::f2), f3 = ext(scan::f3);
  // F2 from line 0 matches the heading on line 30; failing finds after it
  // leave the view on that page.
  out.push_back(Walk("failed finds after a chapter jump", search100())
                    .then({f2}, {24, 6})
                    .then({key('f'), keys("xyzzy\r")}, {24})
                    .then({key('f'), keys("xyzzy\r")}, {24})
                    .then({key('r')}, {24})
                    .done());
  // The repeat of F2 matches line 70, the next one fails.
  out.push_back(Walk("failed repeat of a chapter jump", search100())
                    .then({f2}, {24, 6})
                    .then({key('r')}, {48, 22})
                    .then({key('r')}, {48})
                    .done());
  // No FFh byte anywhere: F3 below a marked match fails.
  out.push_back(Walk("failed F3 with a match marked", search100())
                    .then({pg_dn, pg_dn}, {48})
                    .then({key('f'), keys("needle\r")}, {48, 12})
                    .then({f3}, {48})
                    .done());
  // No chapter heading anywhere: F2 below a marked match fails.
  out.push_back(Walk("failed F2 with a match marked", lines339())
                    .then({key('f'), keys("line 300\r")}, {288, 12})
                    .then({f2}, {288})
                    .done());
  return out;
}

std::vector<Case> page_cases() {
  std::vector<Case> out;
  // The digit that opens the prompt is not entered; three digits end the
  // entry by themselves.
  out.push_back(Walk("pages of 339 lines", lines339())
                    .then({key('5'), keys("12\r")}, {264})
                    .then({key('1'), keys("257")}, {264})
                    .then({key('1'), keys("0\r")}, {264})
                    .then({key('1'), keys("000")}, {264})
                    .then({key('1'), keys("15\r")}, {336})
                    .then({key('1'), keys("999")}, {336})
                    .then({key('1'), keys("14\r")}, {312})
                    .then({key('1'), keys("1\r")}, {0})
                    .done());
  out.push_back(Walk("pages and a late match in 7,000 lines", lines7000())
                    .then({key('1'), keys("257")}, {6144})
                    .then({key('1'), keys("292")}, {6984})
                    .then({key('1'), keys("291")}, {6960})
                    .then({key('1'), keys("999")}, {6960})
                    .then({home}, {0})
                    .then({key('f'), keys("needle\r")}, {6480, 20})
                    .then({key('r')}, {6480})
                    .done());
  return out;
}

std::vector<Case> printer_cases() {
  std::vector<Case> out;
  const std::string question = "Printer ready? <y/n>: ";
  const std::string error = "DOS Write Error.\r\n";
  const Records tabs = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"ab\tc", "line"});
  const Records empty_first = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"", "x"});
  const Records none = std::make_shared<std::vector<std::string>>();
  const struct {
    const char* name;
    Records records;
    std::string tail;
    std::vector<Step> steps;
    bool fails;  // else every write takes one byte
    std::string printed;
  } rows[] = {
      {"/h, the printer fails", tabs, " /h", {key('y')}, true, ""},
      {"/h, the printer writes short: text", tabs, " /h", {key('y')}, false, "a"},
      {"/h, the printer writes short: CR LF", empty_first, " /h", {key('y')}, false, "\r"},
      {"/h, the printer writes short: form feeds", none, " /h", {key('y')}, false, "\x0C"},
      {"Alt-H, the printer writes short: CR LF", empty_first, "",
       {ext(scan::alt_h), key('y')}, false, "\r"},
  };
  for (const auto& r : rows) {
    Case c;
    c.name = r.name;
    c.records = r.records;
    c.run.tail = r.tail;
    c.run.script = r.steps;
    c.run.redirect_stdout = true;
    c.run.printer_fails = r.fails;
    c.run.printer_short_writes = !r.fails;
    c.streams = true;
    c.printer_bytes = r.printed;
    c.stdout_bytes = question + error;
    out.push_back(c);
  }
  return out;
}

std::string check(const Case& c, const Result& result) {
  if (result.end != End::terminated || result.return_code != 0) {
    return "the run did not end by the program's own end with return code 0";
  }
  // The day documents' status attribute is 4Eh: the highlight on colour.
  const uint8_t highlight = c.run.adapter == Adapter::hercules ? 0xF0 : 0x4E;
  if (result.snapshots.size() != c.shots.size() + 1) {
    return "snapshots: " + std::to_string(result.snapshots.size()) + ", expected " +
           std::to_string(c.shots.size() + 1);
  }
  for (size_t i = 0; i < c.shots.size(); ++i) {
    const Snapshot& screen = result.snapshots[i];
    const int first = line_number(screen);
    const int row = highlight_row(screen, highlight);
    if (first != c.shots[i].first_line || row != c.shots[i].highlight_row) {
      return "snapshot " + std::to_string(i) + ": line " + std::to_string(first) +
             " on top, highlight on row " + std::to_string(row) + "; expected line " +
             std::to_string(c.shots[i].first_line) + ", highlight on row " +
             std::to_string(c.shots[i].highlight_row);
    }
  }
  if (c.streams) {
    if (result.printer_bytes != c.printer_bytes) {
      return "printer: " + quoted(result.printer_bytes) + ", expected " +
             quoted(c.printer_bytes);
    }
    if (result.stdout_bytes != c.stdout_bytes) {
      return "standard output: " + quoted(result.stdout_bytes) + ", expected " +
             quoted(c.stdout_bytes);
    }
  }
  return "";
}

}  // namespace view_cases
