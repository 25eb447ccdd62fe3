// Command reading and navigation on the host model: paging and scrolling
// from the page on screen, the short document, codes that are no command, the
// quit keys, pause mode, and clamp_top_line at its edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "lifecycle.h"
#include "navigation.h"
#include "run_routine.h"
#include "view_probe.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;
using probe::View;
using probe::ViewProbe;
namespace scan = session::scan;

struct Outcome {
  host::RunEnd end;
  std::vector<View> views;
};

// Runs the viewer on `lines` numbered lines with the script.
Outcome run_walk(int lines, session::Script script, const std::string& tail = "",
                 const host::MachineConfig& config = {}) {
  ViewerDriver driver(config);
  ViewProbe input(std::move(script));
  driver.document(fixtures::numbered_lines(lines)).tail(tail);
  input.attach(driver.machine());
  host::RunEnd end = driver.run();
  return {end, input.views()};
}

// One step of a walk: the event, then what the next snapshot shows.
struct Step {
  const char* what;
  session::Step event;
  int first_line;
  int lines_shown;
  bool drawn;
};

session::Script script_of(const std::vector<Step>& steps) {
  session::Script script{session::snapshot()};
  for (const Step& s : steps) {
    script.push_back(s.event);
    script.push_back(session::snapshot());
  }
  return script;
}

void expect_walk(const std::vector<Step>& steps, const Outcome& out) {
  ASSERT_EQ(out.views.size(), steps.size() + 1);
  EXPECT_EQ(out.views[0].first_line(), 0);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(std::to_string(i + 1) + ": " + steps[i].what);
    const View& v = out.views[i + 1];
    EXPECT_EQ(v.first_line(), steps[i].first_line);
    EXPECT_EQ(v.lines_shown(), steps[i].lines_shown);
    EXPECT_EQ(v.drawn, steps[i].drawn);
  }
}

session::Step ext(uint8_t scan_code) { return session::extended(scan_code); }

TEST(Navigation, HundredLineWalk) {
  const std::vector<Step> steps = {
      {"PgDn", ext(scan::page_down), 24, 24, true},
      {"PgDn", ext(scan::page_down), 48, 24, true},
      {"PgDn", ext(scan::page_down), 72, 24, true},
      {"PgDn to the short last page", ext(scan::page_down), 96, 4, true},
      {"PgDn there: same page again", ext(scan::page_down), 96, 4, true},
      {"Down from a short last page stays", ext(scan::down), 96, 4, true},
      {"PgUp from a short last page: S-24", ext(scan::page_up), 72, 24, true},
      {"End: the last 24 lines", ext(scan::end), 76, 24, true},
      {"PgDn on the page that ends the document", ext(scan::page_down), 76,
       24, true},
      {"Down after End", ext(scan::down), 77, 23, true},
      {"Down again stays", ext(scan::down), 77, 23, true},
      {"PgDn: same page again", ext(scan::page_down), 77, 23, true},
      {"Home", ext(scan::home), 0, 24, true},
      {"Down from a full page: S+1", ext(scan::down), 1, 24, true},
      {"Up: S-1", ext(scan::up), 0, 24, true},
      {"PgDn", ext(scan::page_down), 24, 24, true},
      {"PgDn", ext(scan::page_down), 48, 24, true},
      {"PgUp from a full page: S-24", ext(scan::page_up), 24, 24, true},
  };
  Outcome out = run_walk(100, script_of(steps));
  EXPECT_EQ(out.end, host::RunEnd::input_exhausted);
  expect_walk(steps, out);
}

TEST(Navigation, ShortDocumentAndTopOfDocumentStayAtLineZero) {
  struct Case {
    int lines;
    std::vector<uint8_t> keys;
  } cases[] = {
      {10, {scan::page_down, scan::page_up, scan::down, scan::end, scan::up,
            scan::home}},
      {23, {scan::page_down, scan::down, scan::end}},
      {100, {scan::up, scan::home}},
      {0, {scan::page_down, scan::page_up, scan::down, scan::end, scan::up,
           scan::home}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    std::vector<Step> steps;
    for (uint8_t k : c.keys) {
      steps.push_back({"key", ext(k), c.lines == 0 ? -1 : 0,
                       c.lines < 24 ? c.lines : 24, true});
    }
    Outcome out = run_walk(c.lines, script_of(steps));
    ASSERT_EQ(out.views.size(), steps.size() + 1);
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i + 1));
      const View& v = out.views[i + 1];
      EXPECT_EQ(v.first_line(), steps[i].first_line);
      EXPECT_EQ(v.lines_shown(), steps[i].lines_shown);
      EXPECT_TRUE(v.drawn);
      EXPECT_EQ(v.saved_top_line, 0);
    }
  }
}

// A code that is no command stores saved_top_line and draws nothing; the
// next move starts from the page on screen as after any other command.
TEST(Navigation, CodeThatIsNoCommandDrawsNothingAndMovesNothing) {
  struct Row {
    const char* what;
    uint8_t scan_code;
    int first_line;
    bool drawn;
    uint16_t top_line;  // when the next command is read
  } rows[] = {
      {"F4 on page 0", scan::f4, 0, false, 0},
      {"Down: S+1", scan::down, 1, true, 25},
      {"PgDn", scan::page_down, 25, true, 49},
      {"F4", scan::f4, 25, false, 25},
      {"PgDn: the next page", scan::page_down, 49, true, 73},
      {"Left", scan::left, 49, false, 49},
      {"PgUp: 24 back", scan::page_up, 25, true, 49},
      {"Right", scan::right, 25, false, 25},
      {"Down: S+1", scan::down, 26, true, 50},
      {"F4", scan::f4, 26, false, 26},
      {"F4 twice changes nothing more", scan::f4, 26, false, 26},
      {"Up: S-1", scan::up, 25, true, 49},
      {"F4", scan::f4, 25, false, 25},
      {"PgUp: S-24", scan::page_up, 1, true, 25},
      {"F4", scan::f4, 1, false, 1},
      {"PgUp: 0 when S is 24 or less", scan::page_up, 0, true, 24},
  };
  session::Script script{session::snapshot()};
  for (const Row& r : rows) {
    script.push_back(ext(r.scan_code));
    script.push_back(session::snapshot());
  }
  Outcome out = run_walk(100, script);
  ASSERT_EQ(out.views.size(), std::size(rows) + 1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(std::to_string(i + 1) + ": " + rows[i].what);
    const View& v = out.views[i + 1];
    EXPECT_EQ(v.first_line(), rows[i].first_line);
    EXPECT_EQ(v.drawn, rows[i].drawn);
    EXPECT_EQ(v.top_line, rows[i].top_line);
    EXPECT_EQ(v.keep_position, 0);
  }
}

// Esc, an extended key with scan code 1Bh and the right button quit from a
// page in the middle, leaving top_line as it was; the quit sequence blanks
// the screen and puts the cursor shape back.
TEST(Navigation, QuitKeysLeaveTopLine) {
  struct Case {
    const char* name;
    session::Step quit;
  } cases[] = {
      {"Esc", session::key(0x1B)},
      {"extended 1Bh", ext(0x1B)},
      {"right button", session::right_click()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.document(fixtures::numbered_lines(100))
        .script({ext(scan::page_down), ext(scan::f4), c.quit});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    EXPECT_EQ(driver.machine().return_code(), 0);
    EXPECT_EQ(viewer_state.top_line, 24);
    EXPECT_EQ(viewer_state.saved_top_line, 24);
    EXPECT_EQ(driver.row_text(0), std::string(80, ' '));
    EXPECT_EQ(driver.attribute(0, 0), 0x07);
    EXPECT_EQ(driver.cursor_row(), 24);
    EXPECT_EQ(driver.cursor_column(), 34);
    EXPECT_EQ(driver.cursor_shape(), 0x0607);
  }
}

// A machine whose BIOS writes go to the monochrome segment while the viewer
// (told "colour" by the EGA answer) fills the colour one: the screen shown
// keeps what the BIOS and the console wrote before the closing fill.
host::MachineConfig fill_hidden_machine() {
  host::MachineConfig c;
  c.ega = host::EgaAnswer::colour;
  c.monochrome_display = true;
  return c;
}

const std::string pause_status =
    " Press Any Key to Continue                                         "
    "ESC to Quit ";

TEST(PauseMode, EachEventShowsTheNextPageThenEndsWithoutTheClear) {
  struct Case {
    int lines;
    std::vector<session::Step> events;
    std::vector<int> first_lines;  // after each event but the last
    std::vector<int> lines_shown;
  } cases[] = {
      {50,
       {ext(scan::page_up), ext(scan::f1), session::key('5')},
       {24, 48},
       {24, 2}},
      {50,
       {ext(scan::home), session::left_click(), session::motion(-40)},
       {24, 48},
       {24, 2}},
      {24, {ext(scan::page_down)}, {}, {}},
      {10, {session::key('f')}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    session::Script script{session::snapshot()};
    for (const session::Step& e : c.events) {
      script.push_back(e);
      script.push_back(session::snapshot());
    }
    {
      SCOPED_TRACE("the page and the end");
      ViewerDriver driver;
      ViewProbe input(script);
      driver.document(fixtures::numbered_lines(c.lines)).tail(" /p");
      input.attach(driver.machine());
      ASSERT_EQ(driver.run(), host::RunEnd::terminated);
      EXPECT_EQ(driver.machine().return_code(), 0);
      const std::vector<View>& views = input.views();
      ASSERT_EQ(views.size(), c.first_lines.size() + 1);
      EXPECT_EQ(views[0].first_line(), 0);
      EXPECT_EQ(views[0].lines_shown(), c.lines < 24 ? c.lines : 24);
      EXPECT_EQ(views[0].screen.row_text(24).substr(0, 79), pause_status);
      for (size_t i = 0; i < c.first_lines.size(); ++i) {
        EXPECT_EQ(views[i + 1].first_line(), c.first_lines[i]);
        EXPECT_EQ(views[i + 1].lines_shown(), c.lines_shown[i]);
      }
      // The closing fill, with the cursor where the last page left it.
      EXPECT_EQ(driver.row_text(24), std::string(80, ' '));
      EXPECT_EQ(driver.attribute(24, 0), 0x07);
      EXPECT_EQ(driver.cursor_row(), 0);
      EXPECT_EQ(driver.cursor_column(), 0);
      EXPECT_EQ(driver.cursor_shape(), 0x0607);
    }
    {
      SCOPED_TRACE("no BIOS clear and no status line before the fill");
      ViewerDriver driver(fill_hidden_machine());
      driver.document(fixtures::numbered_lines(c.lines))
          .tail(" /p")
          .script(script);
      ASSERT_EQ(driver.run(), host::RunEnd::terminated);
      int last_top = c.first_lines.empty() ? 0 : c.first_lines.back();
      EXPECT_EQ(driver.row_text(0).substr(0, 8),
                ("line " + std::to_string(last_top) + "   ").substr(0, 8));
      EXPECT_EQ(driver.row_text(24).substr(0, 79), pause_status);
    }
  }
}

TEST(PauseMode, EscQuitsThroughTheQuitSequence) {
  struct Case {
    const char* name;
    std::vector<session::Step> before;
    session::Step quit;
    uint16_t top_line;
  } cases[] = {
      {"Esc on the first page", {}, session::key(0x1B), 24},
      {"right button on the second page", {ext(scan::page_down)},
       session::right_click(), 48},
      {"Esc on the last page", {ext(scan::page_down), ext(scan::page_down)},
       session::key(0x1B), 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session::Script script = c.before;
    script.push_back(c.quit);
    {
      ViewerDriver driver;
      driver.document(fixtures::numbered_lines(50)).tail(" /p").script(script);
      ASSERT_EQ(driver.run(), host::RunEnd::terminated);
      EXPECT_EQ(viewer_state.top_line, c.top_line);
      EXPECT_EQ(driver.row_text(0), std::string(80, ' '));
      EXPECT_EQ(driver.attribute(0, 0), 0x07);
      EXPECT_EQ(driver.cursor_row(), 24);
      EXPECT_EQ(driver.cursor_column(), 34);
      EXPECT_EQ(driver.cursor_shape(), 0x0607);
    }
    {
      SCOPED_TRACE("the BIOS clear, then the status line, then the fill");
      ViewerDriver driver(fill_hidden_machine());
      driver.document(fixtures::numbered_lines(50)).tail(" /p").script(script);
      ASSERT_EQ(driver.run(), host::RunEnd::terminated);
      for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(driver.row_text(row), std::string(80, ' ')) << "row " << row;
      }
      EXPECT_EQ(driver.row_text(24).substr(0, 79), pause_status);
      EXPECT_EQ(driver.cursor_row(), 24);
      EXPECT_EQ(driver.cursor_column(), 34);
    }
  }
}

TEST(ClampTopLine, EdgesOfTheDocument) {
  struct Case {
    int lines;
    uint16_t saved;
    int request;
    uint16_t expected;
  } cases[] = {
      {100, 37, 100, 37},      // at line_count: the view stays
      {100, 37, 99, 99},       // the last line
      {100, 37, 0, 0},
      {100, 37, -1, 0},
      {100, 37, -24, 0},
      {100, 37, 32767, 37},    // far past the end
      {0, 0, 0, 0},            // empty document: every request of 0 or more
      {0, 0, 5, 0},
      {0, 0, -1, 0},
      {32767, 9, 32766, 32766},
      {32767, 9, 32767, 9},
      {32767, 32760, 32784, 32760},  // S + 24 on the last page keeps its sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, request " +
                 std::to_string(c.request));
    EXPECT_EQ(routine::line_for(c.lines, c.saved,
                                [&] { return clamp_top_line(c.request); }),
              c.expected);
  }
}

}  // namespace
