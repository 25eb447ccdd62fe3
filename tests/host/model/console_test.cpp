// The Machine through the viewer's boundary: DOS console input and output
// with Ctrl-C and Ctrl-Break as DOS acts on them, the ends of a run, and
// text memory writes by segment:offset.
#include <gtest/gtest.h>

#include <string>

#include "machine.h"
#include "pc.h"

namespace host {
namespace {

// What the small programs below saw; they are plain functions, as the run
// takes one.
int reached = 0;
uint8_t got = 0;

void key_waiting_then_exit() {
  reached = 1;
  dos_key_waiting();
  reached = 2;
  dos_terminate(7);
}
void read_checked_then_exit() {
  reached = 1;
  got = dos_read_key_checked();
  reached = 2;
  dos_terminate(7);
}
void display_then_exit() {
  reached = 1;
  dos_display_char('A');
  reached = 2;
  dos_terminate(7);
}
void read_direct_then_exit() {
  reached = 1;
  got = dos_read_key();
  reached = 2;
  dos_terminate(7);
}

std::string screen_row(const Machine& m, int row) {
  std::string s;
  for (int c = 0; c < 80; ++c) s += char(m.cell_char(m.displayed_segment(), row, c));
  return s;
}

TEST(DosConsole, CtrlCEndsTheRunAtTheCheckingCallsOnly) {
  const struct {
    const char* name;
    void (*program)();
    RunEnd end;
  } cases[] = {
      {"0Bh", key_waiting_then_exit, RunEnd::broken},
      {"08h", read_checked_then_exit, RunEnd::broken},
      {"02h", display_then_exit, RunEnd::broken},
      {"07h", read_direct_then_exit, RunEnd::terminated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    m.video().set_cursor_position(3, 5);
    m.push_keys("\x03q");
    reached = 0;
    got = 0;
    EXPECT_EQ(m.run_program(c.program), c.end);
    if (c.end == RunEnd::broken) {
      EXPECT_EQ(reached, 1);
      // "^C" CR LF on the console; 02h breaks before its character.
      EXPECT_EQ(screen_row(m, 3).substr(5, 3), std::string("^C\0", 3));
      EXPECT_EQ(m.cursor_row(), 4);
      EXPECT_EQ(m.cursor_column(), 0);
      EXPECT_EQ(m.return_code(), 0);
      EXPECT_TRUE(m.keys_waiting());  // the q stays behind
    } else {
      EXPECT_EQ(got, 0x03);  // an ordinary byte to 07h
      EXPECT_EQ(m.return_code(), 7);
    }
  }
}

TEST(DosConsole, CtrlBreakIsSeenByTheCheckingCalls) {
  for (void (*program)() : {key_waiting_then_exit, read_checked_then_exit,
                             display_then_exit}) {
    Machine m;
    m.push_keys("k");
    m.press_ctrl_break();
    EXPECT_EQ(m.run_program(program), RunEnd::broken);
  }
  Machine m;
  m.push_keys("k");
  m.press_ctrl_break();
  EXPECT_EQ(m.run_program(read_direct_then_exit), RunEnd::terminated);
  EXPECT_EQ(got, 'k');
}

void write_console() {
  uint16_t written = 0;
  dos_write_handle(1, "ab\a", 3, &written);
  dos_display_char('c');
  dos_display_char(0x07);
  reached = written;
  dos_terminate(0);
}

TEST(DosConsole, OutputGoesThroughTheTeletypeOrTheRedirection) {
  for (bool redirected : {false, true}) {
    SCOPED_TRACE(redirected);
    Machine m;
    std::string seen;
    unsigned bells = 0;
    m.on_console_write = [&](const uint8_t* d, uint16_t n) {
      seen.append(reinterpret_cast<const char*>(d), n);
    };
    m.on_bell = [&] { ++bells; };
    m.redirect_stdout(redirected);
    m.run_program(write_console);
    EXPECT_EQ(reached, 3);
    if (redirected) {
      // 02h writes to the standard output as 40h on handle 1 does.
      EXPECT_EQ(m.stdout_bytes(), "ab\ac\a");
      EXPECT_EQ(seen, "");
      EXPECT_EQ(screen_row(m, 0).substr(0, 1), std::string("\0", 1));
    } else {
      EXPECT_EQ(m.stdout_bytes(), "");
      EXPECT_EQ(seen, "ab\ac\a");
      EXPECT_EQ(screen_row(m, 0).substr(0, 4), std::string("abc\0", 4));
    }
    EXPECT_EQ(m.bell_count(), redirected ? 0u : 2u);
    EXPECT_EQ(bells, m.bell_count());
  }
}

int depth_reached = 0;
bool end_at_the_bottom = true;
void nested(int depth) {
  depth_reached = depth;
  if (depth > 0) {
    nested(depth - 1);
  } else if (end_at_the_bottom) {
    dos_terminate(42);
  }
}
void deep_exit() { nested(50); }
void wait_for_a_key() {
  dos_read_key();
  dos_terminate(1);
}

TEST(MachineRun, EndsByJumpingBackFromAnyDepth) {
  Machine m;
  EXPECT_EQ(Machine::current(), nullptr);
  EXPECT_EQ(m.run_program(deep_exit), RunEnd::terminated);
  EXPECT_EQ(m.return_code(), 42);
  EXPECT_EQ(depth_reached, 0);
  EXPECT_EQ(Machine::current(), nullptr);
  EXPECT_FALSE(m.running());

  // A wait with no input source, and no keys, ends the run there.
  Machine idle;
  EXPECT_EQ(idle.run_program(wait_for_a_key), RunEnd::input_exhausted);
}

void write_text_memory() {
  text_memory_write_cell(0xB800, 0, 0x1F41);
  text_memory_write_byte(0xB800, 3, 0x4E);
  text_memory_fill(0xB000, 4000, 0x0720, 8192);  // 16 KB from B000:4000
  text_memory_write_byte(0xB800, 0x8000, 1);     // past the 64 KB
  dos_terminate(0);
}

TEST(MachineRun, TextMemoryBySegmentAndOffset) {
  Machine m;
  m.run_program(write_text_memory);
  EXPECT_EQ(m.cell_char(0xB800, 0, 0), 'A');
  EXPECT_EQ(m.cell_attr(0xB800, 0, 0), 0x1F);
  EXPECT_EQ(m.cell_attr(0xB800, 0, 1), 0x4E);
  EXPECT_EQ(m.cell_char(0xB000, 25, 0), ' ');
  EXPECT_EQ(m.cell_attr(0xB000, 25, 0), 0x07);
  EXPECT_EQ(m.writes_outside_text_memory(), 1u);
  // The fill ends at B000:4FA0, short of B800h; all of it is off screen.
  EXPECT_EQ(m.cell_char(0xB800, 0, 2), 0);
  EXPECT_EQ(m.writes_off_screen(), 16384u + 1u);
}

}  // namespace
}  // namespace host
