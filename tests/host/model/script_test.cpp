// The script delivery rule: a step is applied only while the program asks
// DOS for a key with nothing left to read, where a mouse count waiting counts
// as something to read once the program has reset a present mouse.
#include <gtest/gtest.h>

#include <string>

#include "host_session.h"
#include "machine.h"
#include "pc.h"

namespace host_session {
namespace {

using namespace session;

// A polling loop of the viewer's kind, logging what it is handed: keys as
// themselves, L/U for a left press released/held, R for a right press, v/^
// for motion past 10 counts, '.' for motion at or under.
std::string log;
bool reset_the_mouse = true;

void poll_forever() {
  bool has_mouse = reset_the_mouse && mouse_reset() == 0xFFFF;
  for (;;) {
    if (dos_key_waiting()) {
      log += char(dos_read_key());
      continue;
    }
    if (!has_mouse) continue;
    uint16_t down;
    if (mouse_button_presses(0, &down) != 0) {
      log += (down & 1) ? 'U' : 'L';
    } else if (mouse_button_presses(1, &down) != 0) {
      log += 'R';
    } else if (int16_t dy = mouse_vertical_motion(); dy > 10) {
      log += 'v';
    } else if (dy < -10) {
      log += '^';
    } else if (dy != 0) {
      log += '.';
    }
  }
}

struct Outcome {
  std::string log;
  host::RunEnd end;
};

Outcome run_script(const Script& script, bool reset = true,
                   host::MachineConfig config = {}) {
  host::Machine m(config);
  ScriptInput input(script, nullptr);
  m.set_input(&input);
  log.clear();
  reset_the_mouse = reset;
  host::RunEnd end = m.run_program(poll_forever);
  EXPECT_TRUE(input.used_up());
  return {log, end};
}

TEST(ScriptRule, MouseCountsHoldTheNextStepBack) {
  const struct {
    const char* name;
    Script script;
    std::string seen;
  } cases[] = {
      {"click then key", {left_click(), keys("a")}, "La"},
      {"held press", {left_press(), keys("a"), left_release(), keys("b")}, "Uab"},
      {"two clicks together", {left_and_right_click()[0], keys("a")}, "LRa"},
      {"two clicks apart", {left_click(), right_click(), keys("a")}, "LRa"},
      {"motion", {motion(11), motion(-11), motion(10), keys("a")}, "v^.a"},
      {"keys queue whole", {keys("ab"), left_click(), keys("c")}, "abLc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome out = run_script(c.script);
    EXPECT_EQ(out.log, c.seen);
    EXPECT_EQ(out.end, host::RunEnd::input_exhausted);
  }
}

TEST(ScriptRule, CountsDoNotHoldBackWhereTheMouseIsNotRead) {
  // Not reset by the program, or reset but absent: a click waits unread and
  // the key behind it comes at once.
  EXPECT_EQ(run_script({left_click(), keys("a")}, false).log, "a");
  host::MachineConfig absent;
  absent.mouse_present = false;
  EXPECT_EQ(run_script({left_click(), keys("a")}, true, absent).log, "a");
}

TEST(ScriptRule, HeldBackWhileTheQueueHasKeys) {
  // Keys left in the queue hold the next step back as well: the click lands
  // only once "ab" has been read.
  Outcome out = run_script({keys("ab"), right_click()});
  EXPECT_EQ(out.log, "abR");
}

void draw_then_poll() {
  text_memory_write_cell(0xB800, 0, 0x1F58);  // X
  bios_set_border(3);
  bios_set_cursor_position(2, 9);
  while (!dos_key_waiting()) {
  }
  dos_read_key();
  text_memory_write_cell(0xB800, 0, 0x1F59);  // Y
  while (!dos_key_waiting()) {
  }
}

TEST(ScriptRule, SnapshotsRecordTheScreenWhenTheProgramWaits) {
  host::Machine m;
  std::vector<Snapshot> shots;
  Script script{snapshot(), key('k'), snapshot()};
  ScriptInput input(script, &shots);
  m.set_input(&input);
  EXPECT_EQ(m.run_program(draw_then_poll), host::RunEnd::input_exhausted);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].character(0, 0), 'X');
  EXPECT_EQ(shots[0].attribute(0, 0), 0x1F);
  EXPECT_EQ(shots[0].cursor_row, 2);
  EXPECT_EQ(shots[0].cursor_column, 9);
  EXPECT_EQ(shots[0].border, 3);
  EXPECT_EQ(shots[1].character(0, 0), 'Y');
}

void reset_then_read_checked() {
  mouse_reset();
  dos_read_key_checked();
  dos_terminate(0);
}

TEST(ScriptRule, KeyWaitBehindUnreadMouseCountsStalls) {
  // The program waits in 08h, which never reads the mouse: with a press
  // count waiting no step may be applied, so the run can never go on.
  host::Machine m;
  Script script{right_click(), keys("\r")};
  ScriptInput input(script, nullptr);
  m.set_input(&input);
  EXPECT_EQ(m.run_program(reset_then_read_checked), host::RunEnd::stalled);
  EXPECT_EQ(input.steps_applied(), 1u);
  EXPECT_EQ(end_of(host::RunEnd::stalled), End::timed_out);
}

}  // namespace
}  // namespace host_session
