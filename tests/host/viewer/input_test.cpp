// Keyboard, mouse and edit-field input on the host model: mouse events as
// the keys they stand for, runs without a mouse, read_field on the two
// fields, and Ctrl-C where DOS looks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find.h"
#include "fixtures.h"
#include "input.h"
#include "lifecycle.h"
#include "run_routine.h"
#include "view_probe.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;
using probe::View;
using probe::ViewProbe;
namespace scan = session::scan;

// ---- mouse ------------------------------------------------------------------

TEST(Mouse, EventsActAsTheirKeys) {
  struct Row {
    const char* what;
    std::vector<session::Step> events;
    int first_line;
    bool drawn;
  } rows[] = {
      {"PgDn key", {session::extended(scan::page_down)}, 24, true},
      {"left press still held: Up", {session::left_press()}, 23, true},
      {"left press already released: PgDn",
       {session::left_release(), session::left_click()}, 47, true},
      {"motion 10: nothing", {session::motion(10)}, 47, false},
      {"motion -10: nothing", {session::motion(-10)}, 47, false},
      {"motion 11: Down", {session::motion(11)}, 48, true},
      {"motion -11: Up", {session::motion(-11)}, 47, true},
      {"motion 200: one Down", {session::motion(200)}, 48, true},
      {"motion -200: one Up", {session::motion(-200)}, 47, true},
  };
  session::Script script{session::snapshot()};
  for (const Row& r : rows) {
    script.insert(script.end(), r.events.begin(), r.events.end());
    script.push_back(session::snapshot());
  }
  script.push_back(session::right_click());  // Esc

  ViewerDriver driver;
  ViewProbe input(script);
  driver.document(fixtures::numbered_lines(100));
  input.attach(driver.machine());
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  EXPECT_TRUE(input.used_up());
  EXPECT_EQ(viewer_state.has_mouse, 1);
  EXPECT_EQ(driver.machine().mouse().reset_calls(), 1u);
  // The right button quit from the last page, top_line untouched.
  EXPECT_EQ(viewer_state.top_line, 47 + 24);
  const std::vector<View>& views = input.views();
  ASSERT_EQ(views.size(), std::size(rows) + 1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].what);
    EXPECT_EQ(views[i + 1].first_line(), rows[i].first_line);
    EXPECT_EQ(views[i + 1].drawn, rows[i].drawn);
  }
}

// A left and a right press before one poll: this call reports the left
// (PgDn, released), the next one the right (Esc).
TEST(Mouse, LeftAndRightInOnePollComeInTwoCalls) {
  ViewerDriver driver;
  driver.document(fixtures::numbered_lines(100))
      .script(session::left_and_right_click());
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  EXPECT_EQ(viewer_state.saved_top_line, 24);  // the PgDn page was drawn
  EXPECT_EQ(viewer_state.top_line, 48);
  EXPECT_EQ(driver.cursor_row(), 24);  // the quit sequence ran
  EXPECT_EQ(driver.cursor_column(), 34);
}

TEST(Mouse, WithoutAMouseOnlyTheKeyboardCounts) {
  struct Case {
    const char* name;
    bool driver_installed;
    bool mouse_present;
    unsigned reset_calls;
  } cases[] = {
      {"no mouse driver: no reset", false, true, 0},
      {"driver without a mouse", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MachineConfig config;
    config.mouse_driver = c.driver_installed;
    config.mouse_present = c.mouse_present;
    ViewerDriver driver(config);
    // The script ends on mouse input with no key behind it: a viewer that
    // polled the mouse anyway would page on before the input runs out.
    ViewProbe input({session::snapshot(), session::left_click(),
                     session::motion(50), session::right_click(),
                     session::extended(scan::page_down), session::snapshot(),
                     session::left_press(), session::motion(-300),
                     session::right_click()});
    driver.document(fixtures::numbered_lines(100));
    input.attach(driver.machine());
    EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
    EXPECT_TRUE(input.used_up());
    EXPECT_EQ(driver.machine().mouse().reset_calls(), c.reset_calls);
    EXPECT_EQ(viewer_state.has_mouse, 0);
    ASSERT_EQ(input.views().size(), 2u);
    EXPECT_EQ(input.views()[1].first_line(), 24);  // the PgDn key alone
    EXPECT_EQ(viewer_state.top_line, 48);
  }
}

// ---- read_field ---------------------------------------------------------------

struct FieldRun {
  host::RunEnd end;
  FieldResult result;
  uint8_t length;
  std::string buffer;  // all max_length bytes
  session::Snapshot screen;
  size_t keys_left;
};

// read_field on the page field or the find field, with the cursor put at
// row, column and the keys in the queue. Row 24 is painted in 4Eh first, so
// that an erase which keeps the attribute shows.
FieldRun edit(bool find_field, const std::string& keys, uint8_t row = 24,
              uint8_t column = 51) {
  host::Machine machine;
  host_session::show_blank_screen(machine);
  for (int c = 0; c < 80; ++c) {
    machine.text().write(0xB800, uint16_t((24 * 80 + c) * 2 + 1), 0x4E);
  }
  machine.video().set_cursor_position(row, column);
  machine.push_keys(keys);
  FieldRun out{};
  out.end = routine::run(machine, [&] {
    if (find_field) {
      out.result = read_field(find_state.find_field);
      out.length = find_state.find_field.length;
      out.buffer.assign(reinterpret_cast<char*>(find_state.find_field.buffer),
                        find_state.find_field.max_length);
    } else {
      out.result = read_field(viewer_state.page_field);
      out.length = viewer_state.page_field.length;
      out.buffer.assign(reinterpret_cast<char*>(viewer_state.page_field.buffer),
                        viewer_state.page_field.max_length);
    }
  });
  out.screen = host_session::take_snapshot(machine);
  out.keys_left = machine.keyboard().size();
  return out;
}

TEST(ReadField, EntriesEndAndStoreAsTyped) {
  const bool page = false, find = true;
  const FieldResult done = FieldResult::completed,
                    cancelled = FieldResult::cancelled;
  struct Case {
    const char* name;
    bool find_field;
    std::string keys;
    FieldResult result;
    uint8_t length;
    std::string stored;  // the first `length` bytes of the buffer
    std::string shown;   // row 24 from column 51
    uint8_t cursor_column;
    size_t keys_left;
  } cases[] = {
      {"page: 7 3 9 ends by itself, the Enter stays queued", page, "739\r",
       done, 3, "739", "739 ", 54, 1},
      {"page: letters, blanks, 80h-FFh and ':' '/' dropped", page,
       "a Z\x80\xFF:/4\xB0" "2\r", done, 2, "42", "42 ", 53, 0},
      {"page: Enter at once", page, "\r", done, 0, "", "    ", 51, 0},
      {"page: backspace on empty does nothing", page, "\b\b5\r", done, 1, "5",
       "5  ", 52, 0},
      {"page: Esc after two characters", page, "12\x1B", cancelled, 2, "12",
       "12 ", 53, 0},
      {"page: extended keys dropped whole, scan codes 1Bh and 0Dh too", page,
       std::string("\0\x47\0\x1B\0\x0D\0\x33" "8\r", 10), done, 1, "8",
       "8 ", 52, 0},
      {"find: 7Fh kept; 80h, FFh and control characters dropped", find,
       "a\x80\x7F\xFF\x01\x1F\t\nb\r", done, 3, "a\x7F" "b",
       "a\x7F" "b ", 54, 0},
      {"find: the twelfth character ends the entry", find, "abcdefghijklm",
       done, 12, "abcdefghijkl", "abcdefghijkl ", 63, 1},
      {"find: a b BS c: c takes the b's byte and cell", find, "ab\bc\r", done,
       2, "ac", "ac  ", 53, 0},
      {"find: extended keys dropped whole", find,
       std::string("\0H\0;\0\x4Bx\r", 8), done, 1, "x", "x ", 52, 0},
      {"find: Esc after two characters", find, "q!\x1B", cancelled, 2, "q!",
       "q! ", 53, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun r = edit(c.find_field, c.keys);
    ASSERT_EQ(r.end, host::RunEnd::terminated);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.buffer.substr(0, c.length), c.stored);
    EXPECT_EQ(r.screen.row_text(24).substr(51, c.shown.size()), c.shown);
    EXPECT_EQ(r.screen.row_text(24).substr(0, 51), std::string(51, ' '));
    EXPECT_EQ(r.screen.cursor_row, 24);
    EXPECT_EQ(r.screen.cursor_column, c.cursor_column);
    EXPECT_EQ(r.keys_left, c.keys_left);
  }
}

// After a b BS the b's cell is a blank in the cell's own attribute and the
// cursor stands on it; the byte past length still holds the b.
TEST(ReadField, BackspaceErasesTheLastCharacterOnScreen) {
  FieldRun r = edit(true, "ab\b\r");
  ASSERT_EQ(r.end, host::RunEnd::terminated);
  EXPECT_EQ(r.length, 1);
  EXPECT_EQ(r.buffer.substr(0, 2), "ab");
  EXPECT_EQ(r.screen.character(24, 51), 'a');
  EXPECT_EQ(r.screen.character(24, 52), ' ');
  EXPECT_EQ(r.screen.attribute(24, 52), 0x4E);
  EXPECT_EQ(r.screen.cursor_column, 52);

  // At column 0 the backspace blanks the cell under the cursor.
  FieldRun wrapped = edit(true, "a\b\r", 23, 79);
  ASSERT_EQ(wrapped.end, host::RunEnd::terminated);
  EXPECT_EQ(wrapped.length, 0);
  EXPECT_EQ(wrapped.screen.character(23, 79), 'a');
  EXPECT_EQ(wrapped.screen.cursor_row, 24);
  EXPECT_EQ(wrapped.screen.cursor_column, 0);
}

// A new entry starts empty whatever the last one left.
TEST(ReadField, EachEntryStartsEmpty) {
  host::Machine machine;
  host_session::show_blank_screen(machine);
  machine.push_keys("12\r3\r");
  uint8_t first = 0, second = 0;
  std::string buffer;
  routine::run(machine, [&] {
    read_field(viewer_state.page_field);
    first = viewer_state.page_field.length;
    read_field(viewer_state.page_field);
    second = viewer_state.page_field.length;
    buffer.assign(reinterpret_cast<char*>(viewer_state.page_field.buffer), 3);
  });
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(buffer, std::string("32\0", 3));
}

// ---- Ctrl-C -------------------------------------------------------------------

// The row whose text begins with `prefix`, or -1. DOS's "^C" echo scrolls
// the screen, so rows are looked up rather than fixed.
int row_starting(const ViewerDriver& driver, const std::string& prefix) {
  for (int row = 0; row < 25; ++row) {
    if (driver.row_text(row).compare(0, prefix.size(), prefix) == 0) return row;
  }
  return -1;
}

// DOS ends the program where it looks for the break; the viewer's exit does
// not run: no fill, and the cursor shape stays as the viewer last set it.
TEST(CtrlC, EndsTheRunAtOnceLeavingTheScreen) {
  struct Case {
    const char* name;
    session::Script script;
    std::string prompt;  // what row 24 shows from column 44
    uint16_t cursor_shape;
  } cases[] = {
      {"at the input status call",
       {session::extended(scan::page_down), session::key(0x03)}, "", 0x2000},
      {"in the page field's console input",
       {session::extended(scan::page_down), session::key('5'),
        session::key('1'), session::key(0x03)},
       " Page: 1^C", 0x0607},
      {"at the echo of a digit, before it shows",
       {session::extended(scan::page_down), session::key('5'),
        session::keys("1\x03")},
       " Page: ^C ", 0x0607},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.document(fixtures::numbered_lines(100)).script(c.script);
    EXPECT_EQ(driver.run(), host::RunEnd::broken);
    int page_row = row_starting(driver, "line 47");
    ASSERT_GE(page_row, 20) << host_session::screen_dump(driver.machine());
    EXPECT_EQ(driver.attribute(page_row, 0), 0x1F);
    int status_row = row_starting(driver, " ESC:Exit   F1:Help");
    ASSERT_EQ(status_row, page_row + 1);
    EXPECT_EQ(driver.attribute(status_row, 0), 0x4E);
    if (!c.prompt.empty()) {
      EXPECT_EQ(driver.row_text(status_row).substr(44, c.prompt.size()),
                c.prompt);
    }
    EXPECT_EQ(driver.cursor_shape(), c.cursor_shape);
  }
}

}  // namespace
