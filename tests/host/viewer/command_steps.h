// Script steps and screen readings for the tests of find, highlight, command
// keys, help box and output: moving the view, typing a find, telling the top
// line of a page of "line N" records and the cells painted in one attribute.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "session.h"

namespace steps {

namespace scan = session::scan;

// Steps that bring line `top` to the top of the screen: PgDn for whole pages,
// then Down for single lines.
inline void go_to(session::Script& script, int top) {
  for (int i = 0; i < top / 24; ++i) {
    script.push_back(session::extended(scan::page_down));
  }
  for (int i = 0; i < top % 24; ++i) {
    script.push_back(session::extended(scan::down));
  }
}

// F, the text and Enter in one go (no Enter for a 12-character text: the
// twelfth character ends the entry itself).
inline session::Step find(const std::string& text) {
  return session::keys("f" + text + (text.size() < 12 ? "\r" : ""));
}

// "line 0", "line 1", ... as records to edit before building a document.
inline std::vector<std::string> numbered(int count) {
  std::vector<std::string> records;
  for (int i = 0; i < count; ++i) records.push_back("line " + std::to_string(i));
  return records;
}

// A chapter heading as the day documents have it: tab, blank, the chapter
// mark 00h, then the title.
inline std::string heading(const std::string& title) {
  return std::string("\t \0", 3) + title;
}

// The number N of the first "line N" on row 0, or -1 when there is none.
inline int top_of(const session::Snapshot& shot) {
  std::string row = shot.row_text(0);
  size_t at = row.find("line ");
  if (at == std::string::npos) return -1;
  return std::stoi(row.substr(at + 5));
}

using Cell = std::pair<int, int>;  // row, column

// The cells of rows 0 to 24 whose attribute is `attribute`, row by row.
inline std::vector<Cell> painted(const session::Snapshot& shot,
                                 uint8_t attribute) {
  std::vector<Cell> cells;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      if (shot.attribute(r, c) == attribute) cells.emplace_back(r, c);
    }
  }
  return cells;
}

// `count` cells from (row, column) on, running on into the next row.
inline std::vector<Cell> run_of(int row, int column, int count) {
  std::vector<Cell> cells;
  for (int i = 0; i < count; ++i) {
    int cell = row * 80 + column + i;
    cells.emplace_back(cell / 80, cell % 80);
  }
  return cells;
}

// The characters and attributes of all 25 rows equal.
inline bool same_cells(const session::Snapshot& a, const session::Snapshot& b) {
  return std::equal(a.cells, a.cells + 4000, b.cells);
}

}  // namespace steps
