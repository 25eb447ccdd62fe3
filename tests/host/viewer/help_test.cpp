// The help box on the model: its 656 bytes, its screen on colour and
// monochrome (golden dumps), its attribute, the events it ignores, the page
// that comes back after it, and F1 in /s mode.
#include <gtest/gtest.h>

#include "command_steps.h"
#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;
using session::Adapter;
using session::Step;
namespace scan = session::scan;

namespace {

constexpr size_t mark3_attribute_offset = 8;

// The box as the reader sees it: 16 rows of 39 characters, each with CR LF.
std::string expected_help_box() {
  const std::string h = "\xC4", v = "\xB3";
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  auto entry = [&](std::string label, const std::string& text, int blanks) {
    label.resize(6, ' ');
    return v + " " + label + ":  " + text + std::string(size_t(blanks), ' ') + v;
  };
  const std::string rows[16] = {
      "\xDA" + times(h, 13) + " ESC: Return " + times(h, 11) + "\xBF",
      v + "    Help for Versalune" + std::string(12 + 3, ' ') + v,
      "\xC3" + times(h, 37) + "\xB4",
      entry("F1", "Help       (This Screen )", 2),
      entry("F2", "Other Chapters", 13),
      entry("F3-F6", "Not Used", 19),
      entry("F, F7", "Find String", 16),
      entry("R, F8", "Repeat Find", 16),
      entry("PgUp", "Up a Screen", 16),
      entry("PgDn", "Down a Screen", 14),
      entry("UpKey", "Up a Line", 18),
      entry("DnKey", "Down a Line", 16),
      entry("Alt-F", "Send Scriptures to Disk", 4),
      entry("Alt-H", "Send Scriptures to Printer", 1),
      entry("(0-9)", "Jump to Page #", 13),
      "\xC0" + times(h, 37) + "\xD9",
  };
  std::string box;
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), 39u) << row;
    box += row + "\r\n";
  }
  return box;
}

// Every cell of the help window (rows 0-16, columns 0-40) in `attribute`,
// and the cells just outside it not.
void expect_window_attribute(const session::Snapshot& shot, uint8_t attribute) {
  for (int r = 0; r <= 16; ++r) {
    for (int c = 0; c <= 40; ++c) {
      ASSERT_EQ(shot.attribute(r, c), attribute) << "row " << r << " col " << c;
    }
  }
  EXPECT_NE(shot.attribute(0, 41), attribute);
  EXPECT_NE(shot.attribute(17, 0), attribute);
}

}  // namespace

// With the standard output redirected the 656 bytes go there in one write,
// and the screen shows only the blank window.
TEST(HelpBox, BytesOfTheBox) {
  ViewerDriver driver;
  driver.machine().redirect_stdout(true);
  driver.document(fixtures::numbered_lines(60))
      .script({session::extended(scan::f1), session::snapshot(),
               session::key(0x1B), session::key(0x1B)});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  const std::string box = expected_help_box();
  ASSERT_EQ(box.size(), 656u);
  EXPECT_EQ(driver.stdout_bytes(), box);
  ASSERT_EQ(driver.snapshots().size(), 1u);
  const session::Snapshot& shot = driver.snapshots()[0];
  for (int r = 0; r <= 16; ++r) {
    EXPECT_EQ(shot.row_text(r).substr(0, 41), std::string(41, ' ')) << r;
  }
  expect_window_attribute(shot, 0x07);
}

// The box over day 23's first page; checked cell by cell.
TEST(HelpBox, ScreenOnColourAndMonochrome) {
  struct Case {
    Adapter adapter;
    const char* golden;
  } cases[] = {{Adapter::ega_colour, "help-box-colour"},
               {Adapter::hercules, "help-box-monochrome"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ViewerDriver driver(c.adapter);
    driver.document(fixtures::day(23))
        .script({session::extended(scan::f1), session::snapshot(),
                 session::key(0x1B), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 1u);
    EXPECT_TRUE(host_session::matches_golden(
        host_session::screen_dump(driver.snapshots()[0]), c.golden));
  }
}

// mark3_attribute of the header on colour text memory, 0Fh on monochrome.
TEST(HelpBox, AttributeOfTheWindow) {
  struct Case {
    Adapter adapter;
    uint8_t mark3_attribute, expect;
  } cases[] = {{Adapter::ega_colour, 0x07, 0x07},
               {Adapter::ega_colour, 0x3A, 0x3A},
               {Adapter::cga, 0x3A, 0x3A},
               {Adapter::hercules, 0x3A, 0x0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.adapter) << " " << std::hex
                                      << int(c.mark3_attribute));
    ViewerDriver driver(c.adapter);
    driver
        .document(fixtures::with_header_byte(fixtures::numbered_lines(60),
                                             mark3_attribute_offset,
                                             c.mark3_attribute))
        .script({session::extended(scan::f1), session::snapshot(),
                 session::key(0x1B), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 1u);
    expect_window_attribute(driver.snapshots()[0], c.expect);
  }
}

// While the box shows, keys and mouse events other than Esc and the right
// button do nothing; once it is dismissed the page from before F1 is back
// and the viewer goes on.
TEST(HelpBox, IgnoresEventsAndBringsBackThePage) {
  struct Case {
    const char* name;
    Step dismiss;
  } cases[] = {{"Esc", session::key(0x1B)},
               {"right button", session::right_click()},
               {"extended key with scan code 1Bh", session::extended(0x1B)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.document(fixtures::numbered_lines(60))
        .script({session::extended(scan::page_down), session::snapshot(),
                 session::extended(scan::f1), session::snapshot(),
                 session::extended(scan::page_down), session::extended(scan::f1),
                 session::key('a'), session::key('5'), session::key('\r'),
                 session::extended(scan::f2), session::left_click(),
                 session::motion(50), session::motion(-50), session::snapshot(),
                 c.dismiss, session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    const auto& shots = driver.snapshots();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[1].character(0, 0), 0xDA);
    EXPECT_TRUE(steps::same_cells(shots[1], shots[2]));
    EXPECT_EQ(shots[2].cursor_row, shots[1].cursor_row);
    EXPECT_TRUE(steps::same_cells(shots[3], shots[0]));
    EXPECT_EQ(steps::top_of(shots[3]), 24);
    EXPECT_EQ(driver.machine().bell_count(), 0u);
  }
}

// In /s mode F1 shows the same window as in direct mode.
TEST(HelpBox, SameBoxInStandardOutputMode) {
  session::Snapshot shown[2];
  const char* tails[2] = {"", " /s"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(tails[i]);
    ViewerDriver driver;
    driver.document(fixtures::numbered_lines(60))
        .tail(tails[i])
        .script({session::extended(scan::f1), session::snapshot(),
                 session::key(0x1B), session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 2u);
    shown[i] = driver.snapshots()[0];
    EXPECT_EQ(steps::top_of(driver.snapshots()[1]), 0);
  }
  for (int r = 0; r <= 16; ++r) {
    for (int c = 0; c <= 40; ++c) {
      EXPECT_EQ(shown[1].character(r, c), shown[0].character(r, c)) << r << "," << c;
      EXPECT_EQ(shown[1].attribute(r, c), shown[0].attribute(r, c)) << r << "," << c;
    }
  }
  EXPECT_EQ(shown[0].character(15, 38), 0xD9);
}
