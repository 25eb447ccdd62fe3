// The real-mode services in DOSBox: PROBE.COM calls each wrapper of
// platform/dos and reports what came back; the harness's snapshot shows
// what reached the screen. One DOSBox launch per adapter runs every case.
// These cases also check the harness itself: its delivery rule, its mouse
// driver, the printer and create faults, and how it tells the ends apart.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dosbox_runner.h"

namespace {

using session::Adapter;
using session::End;
using session::Result;
using session::Run;
using session::Step;

Step keys(std::string bytes) {
  Step s;
  s.kind = Step::Kind::keys;
  s.bytes = std::move(bytes);
  return s;
}
Step mouse(Step::Kind kind, int16_t dy = 0) {
  Step s;
  s.kind = kind;
  s.dy = dy;
  return s;
}

// The probe's script: a left press (seen while still down), its release
// with upward motion, a right press and release, then "a", F1 and "q".
session::Script probe_script() {
  return {mouse(Step::Kind::left_press),    mouse(Step::Kind::left_release),
          mouse(Step::Kind::motion, -25),   mouse(Step::Kind::right_press),
          mouse(Step::Kind::right_release), keys(std::string("a\0\x3Bq", 4))};
}

enum class Case { mouse, no_driver, no_mouse, iret_vector, echo_screen, echo_break };

Run make_run(Adapter adapter, Case c) {
  Run run;
  run.adapter = adapter;
  run.redirect_stdout = true;
  run.script = probe_script();
  run.tail = " /x";
  switch (c) {
    case Case::mouse:
      break;
    case Case::no_driver:
      run.mouse_driver = false;
      run.printer_fails = true;
      run.clone_create_fails = true;
      run.tail = "";
      break;
    case Case::no_mouse:
      run.mouse_present = false;
      break;
    case Case::iret_vector:  // the vector set, but at an IRET: no driver
      run.mouse_driver = false;
      break;
    case Case::echo_screen:
      run.tail = " W";
      run.redirect_stdout = false;
      run.script = {keys("ab")};
      break;
    case Case::echo_break:
      run.tail = " W";
      run.script = {keys("a\x03" "b")};
      break;
  }
  return run;
}

const std::vector<Adapter> adapters = {Adapter::ega_colour, Adapter::cga,
                                       Adapter::hercules};
const std::vector<Case> cases = {Case::mouse,       Case::no_driver,
                                 Case::no_mouse,    Case::iret_vector,
                                 Case::echo_screen, Case::echo_break};

// The report PROBE.COM should write for a battery run; the equipment line
// is checked apart (its other bits depend on the emulated machine).
std::string expected_report(Adapter adapter, Case c) {
  const bool mono = adapter == Adapter::hercules;
  const bool ega = adapter == Adapter::ega_colour;
  const std::string shape = mono ? "0B0C" : "0607";
  std::string r;
  r += c == Case::no_driver ? "tail=000D\r\n" : "tail=03202F780D\r\n";
  r += ega ? "ega=0003\r\n" : "ega=0010\r\n";
  r += "equipment=*\r\n";
  r += "shape=" + shape + "\r\nshape_hidden=2000\r\nshape_back=" + shape + "\r\n";
  r += "position=050A\r\nafter_06=050A\r\nafter_09=0304\r\nafter_0A=0305\r\n";
  r += "segments_after_fill=1\r\n";
  if (ega) r += "overscan=05\r\n";
  r += mono ? "retrace_seen=0\r\n" : "retrace_seen=1\r\n";
  if (c == Case::no_driver || c == Case::iret_vector) {
    r += "mouse_installed=0\r\n";
  } else {
    r += "mouse_installed=1\r\n";
    r += c == Case::mouse ? "reset=FFFF\r\n" : "reset=0000\r\n";
  }
  if (c == Case::mouse) {
    // The press count holds the script back until the program reads it.
    r += "key_waiting_1=0\r\nleft_presses=0001\r\nleft_down=0001\r\n";
    r += "key_waiting_2=0\r\nleft_presses=0000\r\nleft_down=0000\r\nmotion=FFE7\r\n";
    r += "key_waiting_3=0\r\nright_presses=0001\r\nright_down=0002\r\n";
  }
  r += "key_waiting=1\r\nkeys=61003B71\r\nZ\r\n";
  if (c == Case::no_driver) {
    r += "printer_ok=0\r\n";
  } else {
    r += "printer_ok=1\r\nprinter_written=0009\r\n";
  }
  r += "create_ok=1\r\nfile_ok=1\r\nfile_written=0009\r\n";
  r += "create_in_missing_folder=0\r\n";
  r += c == Case::no_driver ? "create_clone=0\r\n" : "create_clone=1\r\n";
  r += "segments_at_end=1\r\n";
  return r;
}

class PlatformProbe : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<dosbox::ProgramRun> runs;
    for (Adapter a : adapters) {
      for (Case c : cases) {
        runs.push_back({"PROBE.COM", make_run(a, c), c == Case::iret_vector});
      }
    }
    dosbox::Options options;
    options.programs_dir = QOR_DOS_PROBE_DIR;
    options.harness = QOR_DOS_HARNESS;
    options.work_dir = QOR_DOS_WORK_DIR "/probe";
    options.timeout_seconds = 60;
    std::vector<Result> all = dosbox::run_programs(options, runs);
    size_t i = 0;
    for (Adapter a : adapters) {
      for (Case c : cases) results_[{a, c}] = all[i++];
    }
  }
  static const Result& result(Adapter a, Case c) { return results_.at({a, c}); }
  static std::map<std::pair<Adapter, Case>, Result> results_;
};
std::map<std::pair<Adapter, Case>, Result> PlatformProbe::results_;

std::string name(Adapter a) { return dosbox::machine_name(a); }

TEST_F(PlatformProbe, ServicesAnswerAsTheMachineDoes) {
  for (Adapter a : adapters) {
    for (Case c : {Case::mouse, Case::no_driver, Case::no_mouse, Case::iret_vector}) {
      SCOPED_TRACE(name(a) + " case " + std::to_string(static_cast<int>(c)));
      const Result& r = result(a, c);
      ASSERT_EQ(r.end, End::terminated);
      EXPECT_EQ(r.return_code, 0x2A);
      std::string report = r.stdout_bytes;
      const size_t at = report.find("equipment=");
      ASSERT_NE(at, std::string::npos);
      const unsigned equipment = std::stoul(report.substr(at + 10, 4), nullptr, 16);
      EXPECT_EQ((equipment >> 4) & 3, a == Adapter::hercules ? 3u : 2u);
      report.replace(at + 10, 4, "*");
      EXPECT_EQ(report, expected_report(a, c));
    }
  }
}

TEST_F(PlatformProbe, HandlesReachTheirFiles) {
  for (Adapter a : adapters) {
    SCOPED_TRACE(name(a));
    const Result& ok = result(a, Case::mouse);
    EXPECT_EQ(ok.printer_bytes, "PRINTER\r\n");
    EXPECT_EQ(ok.files, (std::map<std::string, std::string>{
                            {"PROBE.TXT", "FILE DATA"}, {"QOR23.TXT", "x"}}));
    // The printer opened read-only takes nothing; the folder named like the
    // copy is no file.
    const Result& faults = result(a, Case::no_driver);
    EXPECT_EQ(faults.printer_bytes, "");
    EXPECT_EQ(faults.files,
              (std::map<std::string, std::string>{{"PROBE.TXT", "FILE DATA"}}));
  }
}

TEST_F(PlatformProbe, ScreenShowsBiosAndDirectWrites) {
  for (Adapter a : adapters) {
    SCOPED_TRACE(name(a));
    const Result& r = result(a, Case::mouse);
    ASSERT_EQ(r.snapshots.size(), 1u);
    const session::Snapshot& s = r.snapshots[0];
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        uint8_t ch = ' ', attr = 0x07;
        if (row >= 2 && row <= 4 && column >= 3 && column <= 7) attr = 0x1E;
        if (row == 3 && column == 4) ch = 'A', attr = 0x4F;
        if (row == 3 && column == 5) ch = 'B';  // 0Ah keeps the attribute
        if (row == 10 && column == 0) ch = 'C', attr = 0x2A;
        if (row == 10 && column == 1) ch = 'D';
        if (row == 11) ch = 'E', attr = 0x13;
        ASSERT_EQ(s.character(row, column), ch) << row << "," << column;
        ASSERT_EQ(s.attribute(row, column), attr) << row << "," << column;
      }
    }
    EXPECT_EQ(s.cursor_row, 3);
    EXPECT_EQ(s.cursor_column, 5);
    EXPECT_EQ(s.cursor_start << 8 | s.cursor_end,
              a == Adapter::hercules ? 0x0B0C : 0x0607);
    EXPECT_EQ(s.border, 5);
  }
}

TEST_F(PlatformProbe, HarnessTellsHowTheProgramEnded) {
  for (Adapter a : adapters) {
    SCOPED_TRACE(name(a));
    // Echo to the console: the script runs out while the program waits.
    const Result& shown = result(a, Case::echo_screen);
    EXPECT_EQ(shown.end, End::script_ended);
    ASSERT_EQ(shown.snapshots.size(), 1u);
    std::string row0;
    for (int column = 0; column < 5; ++column) {
      row0 += static_cast<char>(shown.snapshots[0].character(0, column));
    }
    EXPECT_EQ(row0, "W>ab ");
    EXPECT_EQ(shown.snapshots[0].cursor_column, 4);
    EXPECT_EQ(shown.stdout_bytes, "");
    // Ctrl-C read through 08h ends the program as DOS would, with "^C" on
    // the screen although the standard output is redirected.
    const Result& broken = result(a, Case::echo_break);
    EXPECT_EQ(broken.end, End::broken);
    EXPECT_EQ(broken.return_code, 0);
    EXPECT_EQ(broken.stdout_bytes, "W>a");
    ASSERT_EQ(broken.snapshots.size(), 1u);
    EXPECT_EQ(broken.snapshots[0].character(0, 0), '^');
    EXPECT_EQ(broken.snapshots[0].character(0, 1), 'C');
    EXPECT_EQ(broken.snapshots[0].cursor_row, 1);
  }
}

}  // namespace
