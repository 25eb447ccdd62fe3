// The command keys on the model: which codes start find, repeat, the chapter
// jump, F3's search, the disk copy, the printout and the help box; which
// codes that look like them do nothing; and that none works in pause mode.
#include <gtest/gtest.h>

#include <functional>

#include "command_steps.h"
#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;
using session::Step;
namespace scan = session::scan;

namespace {

// 60 lines, a chapter heading on line 26 and an FFh byte on line 27.
std::vector<uint8_t> marked_document(int count = 60) {
  std::vector<std::string> records = steps::numbered(count);
  records[26] = steps::heading("line 26");
  records[27] = "line 27 \xff";
  return fixtures::document(records);
}

std::vector<steps::Cell> painted_text(const session::Snapshot& shot) {
  std::vector<steps::Cell> cells;
  for (const steps::Cell& cell : steps::painted(shot, 0x4E)) {
    if (cell.first < 24) cells.push_back(cell);
  }
  return cells;
}

}  // namespace

// Each command key, as the viewer is at line 24: what shows right after it,
// and the page at line 24 again once the command is answered or done.
TEST(CommandKeys, EachCommandKeyStartsItsCommand) {
  using Check = std::function<void(const session::Snapshot&, unsigned bells)>;
  const Check find_prompt = [](const session::Snapshot& s, unsigned) {
    EXPECT_EQ(s.row_text(24).substr(34, 20), " Find:              ");
    EXPECT_EQ(s.cursor_row, 24);
    EXPECT_EQ(s.cursor_column, 40);
    EXPECT_EQ(s.cursor_start, 6);  // shown in the saved shape
  };
  const Check repeat = [](const session::Snapshot& s, unsigned bells) {
    EXPECT_EQ(bells, 1u);  // nothing to repeat yet
    EXPECT_TRUE(painted_text(s).empty());
  };
  auto marks_row = [](int row) {
    return Check([row](const session::Snapshot& s, unsigned bells) {
      EXPECT_EQ(bells, 0u);
      ASSERT_FALSE(painted_text(s).empty());
      EXPECT_EQ(painted_text(s)[0].first, row);
    });
  };
  const Check clone_question = [](const session::Snapshot& s, unsigned) {
    EXPECT_EQ(s.row_text(10).substr(5, 10), "This will ");
  };
  const Check print_question = [](const session::Snapshot& s, unsigned) {
    EXPECT_EQ(s.row_text(10).substr(29, 14), "Printer ready?");
  };
  const Check help_box = [](const session::Snapshot& s, unsigned) {
    EXPECT_EQ(s.character(0, 0), 0xDA);
  };
  struct Case {
    const char* name;
    Step key;
    Check check;
    Step answer;  // ends the command (a no-command key when nothing waits)
  } cases[] = {
      {"F", session::key('F'), find_prompt, session::key(0x1B)},
      {"f", session::key('f'), find_prompt, session::key(0x1B)},
      {"F7", session::extended(scan::f7), find_prompt, session::key(0x1B)},
      {"R", session::key('R'), repeat, session::extended(0x3E)},
      {"r", session::key('r'), repeat, session::extended(0x3E)},
      {"F8", session::extended(scan::f8), repeat, session::extended(0x3E)},
      {"F2", session::extended(scan::f2), marks_row(2), session::extended(0x3E)},
      {"F3", session::extended(scan::f3), marks_row(3), session::extended(0x3E)},
      {"Alt-F", session::extended(scan::alt_f), clone_question, session::key('n')},
      {"Alt-H", session::extended(scan::alt_h), print_question, session::key('n')},
      {"F1", session::extended(scan::f1), help_box, session::key(0x1B)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.document(marked_document())
        .script({session::extended(scan::page_down), c.key, session::snapshot(),
                 c.answer, session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 2u);
    c.check(driver.snapshots()[0], driver.machine().bell_count());
    EXPECT_EQ(steps::top_of(driver.snapshots()[1]), 24);
    EXPECT_TRUE(driver.machine().files().empty());
    EXPECT_TRUE(driver.printer_bytes().empty());
  }
}

// Ordinary characters whose codes equal the scan codes of command keys, the
// control and Alt forms of F and R, and the function keys without a command
// change nothing on the screen.
TEST(CommandKeys, LookAlikesAreNoCommands) {
  struct Case {
    const char* name;
    Step key;
  } cases[] = {
      {"A (F7)", session::key('A')},      {"B (F8)", session::key('B')},
      {"; (F1)", session::key(';')},      {"< (F2)", session::key('<')},
      {"= (F3)", session::key('=')},      {"! (Alt-F)", session::key('!')},
      {"# (Alt-H)", session::key('#')},   {"Alt-R", session::extended(0x13)},
      {"Ctrl-F", session::key(0x06)},     {"Ctrl-R", session::key(0x12)},
      {"F4", session::extended(0x3E)},    {"F5", session::extended(0x3F)},
      {"F6", session::extended(0x40)},    {"F9", session::extended(0x43)},
      {"F10", session::extended(0x44)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.document(marked_document())
        .script({session::extended(scan::page_down), session::snapshot(), c.key,
                 session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 2u);
    EXPECT_TRUE(steps::same_cells(driver.snapshots()[0], driver.snapshots()[1]));
    EXPECT_EQ(driver.machine().bell_count(), 0u);
    EXPECT_TRUE(driver.machine().files().empty());
    EXPECT_TRUE(driver.printer_bytes().empty());
  }
}

// In pause mode every command key shows the next page like any other key.
TEST(CommandKeys, NoneWorksInPauseMode) {
  const Step keys[] = {
      session::key('F'),           session::key('f'),
      session::extended(scan::f7), session::key('R'),
      session::key('r'),           session::extended(scan::f8),
      session::extended(scan::f2), session::extended(scan::f3),
      session::extended(scan::alt_f), session::extended(scan::alt_h),
      session::extended(scan::f1),
  };
  for (const Step& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key.bytes));
    ViewerDriver driver;
    driver.document(marked_document(100))
        .tail(" /p")
        .script({key, session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    ASSERT_EQ(driver.snapshots().size(), 1u);
    const session::Snapshot& shot = driver.snapshots()[0];
    EXPECT_EQ(steps::top_of(shot), 24);
    EXPECT_EQ(shot.row_text(24).substr(0, 14), " Press Any Key");
    EXPECT_TRUE(painted_text(shot).empty());
    EXPECT_EQ(driver.machine().bell_count(), 0u);
    EXPECT_TRUE(driver.machine().files().empty());
  }
}
