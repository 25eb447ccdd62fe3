// Page drawing in both modes: the first page of a day program as golden
// screens, short and empty pages, tabs, the chapter mark, the attribute
// marks by adapter, the CR LF rule of the standard-output page and the
// cells of a line too wide for row 23.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find.h"
#include "fixtures.h"
#include "lifecycle.h"
#include "page.h"
#include "run_routine.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;
using session::Adapter;

const std::string status_text =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19  PgDn   ";

// Draws one direct page from `top` on a colour screen with the given
// attribute in force at the page start; row 24 holds 'S' in 5Ah before.
struct DirectPage {
  host::Machine machine;
  uint16_t top_after = 0;

  DirectPage(const std::vector<uint8_t>& doc, uint16_t top,
             uint8_t current_attribute, int pages = 1) {
    machine.load_document(doc);
    for (int c = 0; c < 80; ++c) {
      machine.text().write(0xB800, uint16_t(3840 + c * 2), 'S');
      machine.text().write(0xB800, uint16_t(3841 + c * 2), 0x5A);
    }
    routine::run(machine, [&] {
      viewer_state.screen_segment = 0xB800;
      viewer_state.current_attribute = current_attribute;
      viewer_state.top_line = top;
      for (int p = 0; p < pages; ++p) draw_page_direct();
      top_after = viewer_state.top_line;
    });
  }
  uint8_t ch(int r, int c) const { return machine.cell_char(0xB800, r, c); }
  uint8_t attr(int r, int c) const { return machine.cell_attr(0xB800, r, c); }
  bool row24_untouched() const {
    for (int c = 0; c < 80; ++c) {
      if (ch(24, c) != 'S' || attr(24, c) != 0x5A) return false;
    }
    return true;
  }
};

TEST(DayPage, FirstPageDirect) {
  ViewerDriver driver;
  driver.document(fixtures::day(23)).script({session::snapshot()});
  driver.run();
  ASSERT_EQ(driver.snapshots().size(), 1u);
  EXPECT_TRUE(host_session::matches_golden(
      host_session::screen_dump(driver.snapshots()[0]), "page-day23-direct"));
}

TEST(DayPage, FirstPageStdout) {
  ViewerDriver driver;
  driver.document(fixtures::day(23)).tail(" /s").script({session::snapshot()});
  driver.run();
  ASSERT_EQ(driver.snapshots().size(), 1u);
  EXPECT_TRUE(host_session::matches_golden(
      host_session::screen_dump(driver.snapshots()[0]), "page-day23-stdout"));
}

TEST(DirectPage, FullAndShortLastPages) {
  // 29 lines: from 5 a full page of 24; from 24 the five lines left.
  const auto doc = fixtures::numbered_lines(29);
  DirectPage full(doc, 5, 0x1F);
  EXPECT_EQ(full.top_after, 29);
  EXPECT_EQ(full.ch(0, 5), '5');
  EXPECT_EQ(full.ch(23, 6), '8');
  EXPECT_TRUE(full.row24_untouched());

  DirectPage last(doc, 24, 0x1F);
  EXPECT_EQ(last.top_after, 29);
  EXPECT_EQ(last.ch(4, 5), '2');
  EXPECT_EQ(last.ch(4, 6), '8');
  for (int r = 5; r < 24; ++r) {
    SCOPED_TRACE(r);
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(last.ch(r, c), 0x00);
      ASSERT_EQ(last.attr(r, c), 0x1F);
    }
  }
  EXPECT_TRUE(last.row24_untouched());
}

TEST(DirectPage, EmptyDocumentClearsTheTextAreaOnly) {
  DirectPage empty(fixtures::numbered_lines(0), 0, 0x1F);
  EXPECT_EQ(empty.top_after, 0);
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(empty.ch(r, c), 0x00);
      ASSERT_EQ(empty.attr(r, c), 0x1F);
    }
  }
  EXPECT_TRUE(empty.row24_untouched());
}

// A row as characters and attributes, for compact expectations.
struct Cells {
  std::string chars;
  std::vector<uint8_t> attrs;
};
Cells row_cells(const DirectPage& page, int row, int count) {
  Cells cells;
  for (int c = 0; c < count; ++c) {
    cells.chars += char(page.ch(row, c));
    cells.attrs.push_back(page.attr(row, c));
  }
  return cells;
}

TEST(DirectPage, TabsMarksAndChapterMarkByAttributeInForce) {
  const std::string eight(8, ' ');
  using A = std::vector<uint8_t>;
  struct Case {
    const char* name;
    std::vector<std::string> records;
    uint8_t current;     // 1Fh colour, 07h monochrome
    int row;             // the row to look at
    std::string chars;   // its first cells; 00h for cleared cells
    A attrs;
  } cases[] = {
      {"tab x tab is 17 cells", {"\tx\t"}, 0x1F, 0,
       eight + "x" + eight + std::string(1, '\0'), A(18, 0x1F)},
      {"chapter heading: the mark takes a cell",
       {std::string("\t \0Jude   1", 11)}, 0x1F, 0,
       eight + " " + std::string(1, '\0') + "Jude   1", A(18, 0x1F)},
      {"pair of mark 1 on colour", {"a\xE0" "b\xE0" "c"}, 0x1F, 0,
       std::string("abc\0", 4), A{0x1F, 0x20, 0x1F, 0x1F}},
      {"pair of mark 1 on monochrome ends in normal", {"a\xE0" "b\xE0" "c"},
       0x07, 0, std::string("abc\0", 4), A{0x07, 0x20, 0x1F, 0x1F}},
      {"mark 2 then mark 3", {"a\xE1" "b\xE2" "c"}, 0x1F, 0,
       std::string("abc", 3), A{0x1F, 0x50, 0x07}},
      // mark3_attribute 07h is in force at a monochrome page start.
      {"mark 3 at a page start on monochrome", {"\xE2x"}, 0x07, 0,
       std::string("x\0", 2), A{0x1F, 0x1F}},
      {"mark 3 at a page start on colour", {"\xE2x"}, 0x1F, 0,
       std::string("x\0", 2), A{0x07, 0x1F}},
      {"a tab in a mark run takes its attribute", {"\xE0\ty"}, 0x1F, 0,
       eight + "y", A(9, 0x20)},
      {"mark as last byte: no cell, next line in its attribute",
       {"a\xE0", "b"}, 0x1F, 0, std::string("a\0", 2), A{0x1F, 0x1F}},
      {"mark as last byte: the next line", {"a\xE0", "b"}, 0x1F, 1,
       std::string("b\0", 2), A{0x20, 0x1F}},
      {"an empty record keeps the attribute on", {"\xE1", "", "z"}, 0x1F, 2,
       "z", A{0x50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirectPage page(fixtures::document(c.records), 0, c.current);
    Cells cells = row_cells(page, c.row, int(c.chars.size()));
    EXPECT_EQ(cells.chars, c.chars);
    EXPECT_EQ(cells.attrs, c.attrs);
    EXPECT_EQ(page.top_after, c.records.size());
  }
}

TEST(DirectPage, EveryPageStartsInTheCurrentAttribute) {
  // Page one ends inside a mark-1 run; page two starts in 07h again.
  std::vector<std::string> records(24, "p");
  records[0] = "\xE0" "a";
  records.push_back("q");
  DirectPage page(fixtures::document(records), 0, 0x07, 2);
  EXPECT_EQ(page.top_after, 25);
  EXPECT_EQ(page.ch(0, 0), 'q');
  EXPECT_EQ(page.attr(0, 0), 0x07);
}

TEST(DirectPage, WideLinesRunOnAndNothingPassesRow23) {
  std::vector<std::string> records(24, "");
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += char('A' + i % 26);
  records[5] = wide;                 // 100 cells: 20 run on into row 6
  records[6] = "xy";
  records[23] = "\t" + wide.substr(0, 90);  // 98 cells on the last row
  DirectPage page(fixtures::document(records), 0, 0x1F);
  EXPECT_EQ(row_cells(page, 6, 21).chars,
            "xy" + wide.substr(82, 18) + std::string(1, '\0'));
  EXPECT_EQ(row_cells(page, 23, 80).chars,
            std::string(8, ' ') + wide.substr(0, 72));
  EXPECT_TRUE(page.row24_untouched());
  EXPECT_EQ(page.machine.writes_outside_text_memory(), 0u);
}

TEST(StdoutPage, CrLfByRecordLengthRedirected) {
  const std::string l79(79, 'a'), l80(80, 'b'), l73 = "\t" + std::string(72, 'c');
  ViewerDriver driver;
  host::Machine& m = driver.machine();
  m.redirect_stdout(true);
  driver.document(fixtures::document({l79, l80, l73, "", "\xE0z", "end"}))
      .tail(" /s")
      .script({session::snapshot()});
  driver.run();
  EXPECT_EQ(driver.stdout_bytes(),
            l79 + "\r\n" + l80 + std::string(8, ' ') + std::string(72, 'c') +
                "\r\n" + "\r\n" + "\xE0z\r\n" + "end\r\n");
  // The screen shows the BIOS-cleared rows and the status line only.
  ASSERT_EQ(driver.snapshots().size(), 1u);
  const session::Snapshot& s = driver.snapshots()[0];
  for (int r = 0; r < 24; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s.row_text(r), std::string(80, ' '));
    EXPECT_EQ(s.attribute(r, 0), 0x1F);
    EXPECT_EQ(s.attribute(r, 79), 0x1F);
  }
  EXPECT_EQ(s.row_text(24).substr(0, 79), status_text);
  EXPECT_EQ(s.cursor_row, 0);
  EXPECT_EQ(s.cursor_column, 0);
  EXPECT_EQ(viewer_state.top_line, 6);
}

TEST(StdoutPage, CursorEndsAtTheMatchRowAndByteOffset) {
  // The byte offset, not the screen column: the tab before it counts one.
  std::vector<std::string> records(8, "line");
  records[5] = "\tabcdefghijkmatch";
  host::Machine m;
  m.redirect_stdout(true);
  m.load_document(fixtures::document(records));
  routine::run(m, [] {
    viewer_state.screen_segment = 0xB800;
    viewer_state.direct_video = 0;
    find_state.match_row = 5;
    find_state.match_offset = 12;
    draw_page_stdout();
  });
  EXPECT_EQ(m.cursor_row(), 5);
  EXPECT_EQ(m.cursor_column(), 12);
}

TEST(StdoutPage, EmptyDocumentWritesNothing) {
  ViewerDriver driver(Adapter::hercules);
  host::Machine& m = driver.machine();
  m.redirect_stdout(true);
  driver.document(fixtures::numbered_lines(0))
      .tail(" /s")
      .script({session::snapshot()});
  driver.run();
  EXPECT_EQ(driver.stdout_bytes(), "");
  ASSERT_EQ(driver.snapshots().size(), 1u);
  const session::Snapshot& s = driver.snapshots()[0];
  EXPECT_EQ(s.row_text(0), std::string(80, ' '));
  EXPECT_EQ(s.attribute(0, 0), 0x07);
  EXPECT_EQ(s.row_text(24).substr(0, 79), status_text);
  EXPECT_EQ(s.cursor_row, 0);
  EXPECT_EQ(s.cursor_column, 0);
  EXPECT_EQ(viewer_state.top_line, 0);
}

TEST(StdoutPage, EmptyDocumentDirectShowsClearedArea) {
  ViewerDriver driver;
  driver.document(fixtures::numbered_lines(0)).script({session::snapshot()});
  driver.run();
  ASSERT_EQ(driver.snapshots().size(), 1u);
  const session::Snapshot& s = driver.snapshots()[0];
  EXPECT_EQ(s.row_text(23), std::string(80, '\0'));
  EXPECT_EQ(s.attribute(23, 79), 0x1F);
  EXPECT_EQ(s.row_text(24).substr(0, 79), status_text);
}

}  // namespace
