// The match highlight on the model: its attribute per adapter, the column it
// starts at when tabs and marks stand before the match, how many cells it
// covers, where it stops, how long it stays, and the same in /s mode.
#include <gtest/gtest.h>

#include "command_steps.h"
#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;
using session::Adapter;
using session::Step;
using steps::Cell;

namespace {

constexpr size_t status_attribute_offset = 3;

struct Outcome {
  std::vector<session::Snapshot> shots;  // one after each command
};

Outcome run_commands(const std::vector<uint8_t>& document,
                     const std::vector<Step>& commands,
                     Adapter adapter = Adapter::ega_colour,
                     const std::string& tail = "") {
  session::Script script;
  for (const Step& command : commands) {
    script.push_back(command);
    script.push_back(session::snapshot());
  }
  script.push_back(session::key(0x1B));
  ViewerDriver driver(adapter);
  driver.document(document).tail(tail).script(script);
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  // A run that ended early fails here; blank shots keep the checks safe.
  Outcome out{driver.snapshots()};
  EXPECT_EQ(out.shots.size(), commands.size());
  out.shots.resize(commands.size());
  return out;
}

// Cells of rows 0 to 23 in the attribute.
std::vector<Cell> painted_text(const session::Snapshot& shot, uint8_t attribute) {
  std::vector<Cell> cells;
  for (const Cell& cell : steps::painted(shot, attribute)) {
    if (cell.first < 24) cells.push_back(cell);
  }
  return cells;
}

}  // namespace

// status_attribute OR 08h on colour text memory, F0h on monochrome.
TEST(Highlight, AttributePerAdapter) {
  struct Case {
    Adapter adapter;
    uint8_t status, expect;
  } cases[] = {
      {Adapter::ega_colour, 0x4E, 0x4E},
      {Adapter::ega_colour, 0x47, 0x4F},
      {Adapter::cga, 0x47, 0x4F},
      {Adapter::hercules, 0x4E, 0xF0},
      {Adapter::hercules, 0x47, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.adapter) << " status "
                                      << std::hex << int(c.status));
    auto document = fixtures::with_header_byte(
        fixtures::document({"top", "x", "xx", "abc xq"}),
        status_attribute_offset, c.status);
    Outcome out = run_commands(document, {steps::find("xq")}, c.adapter);
    EXPECT_EQ(painted_text(out.shots[0], c.expect), steps::run_of(3, 4, 2));
  }
}

// The painted cells begin at the screen column of the first matched byte (a
// tab counts 8 cells, an attribute mark none), in both output modes; the
// cursor stands on the byte offset of the match.
TEST(Highlight, ColumnAndLengthOfThePaintedCells) {
  struct Case {
    const char* name;
    std::string line;
    Step command;
    int column, offset, cells;
  } cases[] = {
      {"two tabs before byte 5", "\t\tabcxq", steps::find("xq"), 19, 5, 2},
      {"one attribute mark before byte 4", "ab\xE0" "cxq", steps::find("xq"), 3,
       4, 2},
      {"marks two and three", "\xE1\xE2" "abxq", steps::find("xq"), 2, 4, 2},
      {"the chapter mark of a heading", steps::heading("James   4"),
       session::extended(session::scan::f2), 9, 2, 1},
      {"twelve characters", "abAbcdefghijkl", steps::find("abcdefghijkl"), 2,
       2, 12},
  };
  for (const char* tail : {"", " /s"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (*tail ? " in /s mode" : ""));
      Outcome out = run_commands(fixtures::document({"top", "x", "xx", c.line}),
                                 {c.command}, Adapter::ega_colour, tail);
      const session::Snapshot& shot = out.shots[0];
      EXPECT_EQ(painted_text(shot, 0x4E), steps::run_of(3, c.column, c.cells));
      EXPECT_EQ(shot.cursor_row, 3);
      EXPECT_EQ(shot.cursor_column, c.offset);
    }
  }
}

// A match that runs past column 79 goes on at column 0 of the next row, but
// never onto the status line.
TEST(Highlight, PaintingStopsAtTheLastCellOfRow23) {
  // Nine tabs and 7 characters: the 12-character match starts at column 79.
  const std::string wide = std::string(9, '\t') + "0123456abcdefghijkl";
  for (int row : {10, 23}) {
    SCOPED_TRACE(row);
    std::vector<std::string> records = steps::numbered(30);
    records[size_t(row)] = wide;
    // Status 47h, so the status line (47h) and the highlight (4Fh) differ.
    auto document = fixtures::with_header_byte(fixtures::document(records),
                                               status_attribute_offset, 0x47);
    Outcome out = run_commands(document, {steps::find("abcdefghijkl")});
    std::vector<Cell> expect = steps::run_of(row, 79, row == 23 ? 1 : 12);
    EXPECT_EQ(steps::painted(out.shots[0], 0x4F), expect);
    for (int c = 0; c < 79; ++c) EXPECT_EQ(out.shots[0].attribute(24, c), 0x47);
  }
}

// The next key that starts no search ends the highlight, but its cells stay
// painted until the page is drawn again.
TEST(Highlight, CellsStayUntilThePageIsNextDrawn) {
  auto document = fixtures::document({"top", "x", "xx", "abc xq", "y"});
  Outcome out = run_commands(document, {
      steps::find("xq"),
      session::keys("f\r"),                     // empty entry: nothing drawn
      session::extended(0x3E),                  // F4: no command, no drawing
      session::extended(session::scan::home),   // draws the page again
  });
  const std::vector<Cell> match = steps::run_of(3, 4, 2);
  EXPECT_EQ(painted_text(out.shots[0], 0x4E), match);
  EXPECT_EQ(painted_text(out.shots[1], 0x4E), match);
  EXPECT_EQ(out.shots[1].row_text(24).substr(0, 9), " ESC:Exit");
  EXPECT_EQ(painted_text(out.shots[2], 0x4E), match);
  EXPECT_EQ(painted_text(out.shots[3], 0x4E), std::vector<Cell>{});
}
