// Row 24: both texts column by column in the header's status attribute,
// column 79 never written, and where each entry point leaves the cursor.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "lifecycle.h"
#include "run_routine.h"
#include "status_line.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;

const std::string status_text =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19  PgDn   ";
const std::string pause_text = " Press Any Key to Continue" +
                               std::string(41, ' ') + "ESC to Quit ";

TEST(StatusLine, TextsAttributeAndCursorByEntryPoint) {
  ASSERT_EQ(status_text.size(), 79u);
  ASSERT_EQ(pause_text.size(), 79u);
  struct Case {
    const char* name;
    uint8_t pause_mode;
    bool refresh;
    const std::string& text;
    uint8_t column_after;
  } cases[] = {
      {"draw", 0, false, status_text, 78},
      {"refresh", 0, true, status_text, 34},
      {"draw in pause mode", 1, false, pause_text, 78},
      {"refresh in pause mode", 1, true, pause_text, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Machine m;
    // The status attribute comes from the header (5Ah here, not 4Eh).
    m.load_document(
        fixtures::with_header_byte(fixtures::document({"a"}), 3, 0x5A));
    for (int col = 0; col < 80; ++col) {
      m.text().write(0xB800, uint16_t(3840 + col * 2), 'Q');
      m.text().write(0xB800, uint16_t(3841 + col * 2), 0x13);
    }
    m.text().write(0xB800, 3838, 'R');  // row 23, column 79
    routine::run(m, [&] {
      viewer_state.pause_mode = c.pause_mode;
      if (c.refresh) {
        refresh_status_line();
      } else {
        draw_status_line();
      }
    });
    std::string row;
    for (int col = 0; col < 79; ++col) {
      row += char(m.cell_char(0xB800, 24, col));
      ASSERT_EQ(m.cell_attr(0xB800, 24, col), 0x5A) << "column " << col;
    }
    EXPECT_EQ(row, c.text);
    EXPECT_EQ(m.cell_char(0xB800, 24, 79), 'Q');  // never written
    EXPECT_EQ(m.cell_attr(0xB800, 24, 79), 0x13);
    EXPECT_EQ(m.cell_char(0xB800, 23, 79), 'R');  // nothing scrolled
    EXPECT_EQ(m.cursor_row(), 24);
    EXPECT_EQ(m.cursor_column(), c.column_after);
  }
}

TEST(StatusLine, ColumnSeventyNineShowsTheStartUpClear) {
  struct Case {
    session::Adapter adapter;
    uint8_t attribute;
  } cases[] = {{session::Adapter::ega_colour, 0x1F},
               {session::Adapter::hercules, 0x07}};
  for (const Case& c : cases) {
    ViewerDriver driver(c.adapter);
    driver.document(fixtures::document({"a"}));
    EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
    EXPECT_EQ(driver.row_text(24).substr(0, 79), status_text);
    EXPECT_EQ(driver.attribute(24, 78), 0x4E);
    EXPECT_EQ(driver.character(24, 79), ' ');
    EXPECT_EQ(driver.attribute(24, 79), c.attribute);
    // Direct mode: nothing moves the cursor after the start-up draw.
    EXPECT_EQ(driver.cursor_row(), 24);
    EXPECT_EQ(driver.cursor_column(), 78);
  }
}

TEST(StatusLine, PauseModeShowsThePauseTextOnEveryPage) {
  ViewerDriver driver;
  driver.document(fixtures::numbered_lines(30))
      .tail(" /p")
      .script({session::snapshot(), session::key(' '), session::snapshot()});
  driver.run();
  ASSERT_GE(driver.snapshots().size(), 2u);
  for (const session::Snapshot& s : driver.snapshots()) {
    EXPECT_EQ(s.row_text(24).substr(0, 79), pause_text);
    EXPECT_EQ(s.cursor_row, 0);  // the stdout drawer's last step
    EXPECT_EQ(s.cursor_column, 0);
  }
  EXPECT_EQ(driver.snapshots()[1].row_text(0).substr(0, 7), "line 24");
}

}  // namespace
