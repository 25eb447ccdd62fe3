// The front end in real terminals (tmux panes): what the screen shows, what
// keys and mouse reports become inside the PC, how the terminal is left, and
// where the output streams go. The probe program stands in for the viewer
// and shows on its screen what it receives; the day program, where built,
// is run as the reader would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_pane.h"

namespace terminal_test {
namespace {

PaneOptions probe(std::string arguments = "") {
  PaneOptions options;
  options.program = QOR_PROBE;
  options.arguments = std::move(arguments);
  return options;
}

// The key bytes the probe has shown, in order, as hex pairs.
std::vector<std::string> shown_keys(const Pane& pane) {
  std::istringstream lines(pane.screen());
  std::string line;
  std::vector<std::string> keys;
  for (int row = 0; std::getline(lines, line); ++row) {
    if (row < 5 || row > 15) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) keys.push_back(word);
  }
  return keys;
}

std::vector<std::string> split(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> out;
  std::string word;
  while (words >> word) out.push_back(word);
  return out;
}

// The terminal as the shell had it: normal screen, cursor shown, no mouse
// reports, the same line discipline modes.
void expect_terminal_restored(const Pane& pane) {
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag} "
                        "#{mouse_button_flag} #{mouse_standard_flag} #{mouse_sgr_flag}"),
            "0 1 0 0 0 0");
  EXPECT_TRUE(pane.has_file("stty.after"));
  EXPECT_EQ(pane.file("stty.before"), pane.file("stty.after"));
}

TEST(TerminalScreen, ShowsGlyphsColoursAndTheCursor) {
  Pane pane(probe());
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  // 00h blank, smiley, arrows 18h 19h, single and double box lines, 7Fh,
  // E0h, 82h, FFh (no-break space).
  EXPECT_EQ(pane.row(1), "[ \u263A\u2191\u2193\u2502\u2500\u250C\u2510\u2514\u2518"
                         "\u2554\u2302\u03B1\u00E9\u00A0]");
  EXPECT_EQ(pane.row(0, true).rfind("\x1b[97m\x1b[44m PROBE", 0), 0u) << pane.row(0, true);
  // 0Fh bright white on black, 4Eh yellow on red, F0h black on bright white
  // (a bright background, blinking off), 01h blue on black.
  EXPECT_EQ(pane.row(3, true).rfind("\x1b[97mW\x1b[93m\x1b[41mY\x1b[30m\x1b[107mK\x1b[34m\x1b[40mb", 0),
            0u) << pane.row(3, true);
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_x},#{cursor_y} #{cursor_flag}"), "1 10,22 1");

  pane.keys({"H"});  // shape 2000h: hidden
  EXPECT_TRUE(pane.wait_until([&] { return pane.format("#{cursor_flag}") == "0"; }));
  pane.keys({"S"});  // shape 0607h: shown again
  EXPECT_TRUE(pane.wait_until([&] { return pane.format("#{cursor_flag}") == "1"; }));
}

TEST(TerminalScreen, EightColourTerminalShowsBrightForegroundsBold) {
  PaneOptions options = probe();
  options.term = "screen";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  EXPECT_EQ(pane.row(0, true).rfind("\x1b[1m\x1b[37m\x1b[44m PROBE", 0), 0u) << pane.row(0, true);
  EXPECT_NE(pane.row(3, true).find("\x1b[30m\x1b[47mK"), std::string::npos) << pane.row(3, true);
}

// Without colours the attributes show as a monochrome adapter shows them,
// and the status attribute (4Eh in the probe's document) in reverse video:
// 0Fh bold, 4Eh bold and reverse, F0h reverse, 01h underlined.
TEST(TerminalScreen, TerminalWithoutColoursShowsAttributesAsAMonochromeAdapter) {
  PaneOptions options = probe();
  options.term = "vt100";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  EXPECT_EQ(pane.row(3, true),
            "\x1b[1mW\x1b[7mY\x1b[0;7m\x1b[39m\x1b[49mK\x1b[0;4m\x1b[39m\x1b[49mb")
      << pane.row(3, true);
}

TEST(TerminalScreen, BellSoundsTheTerminalBell) {
  Pane pane(probe());
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  EXPECT_EQ(pane.format("#{window_bell_flag}"), "0");
  pane.keys({"B"});
  EXPECT_TRUE(pane.wait_until([&] { return pane.format("#{window_bell_flag}") == "1"; }));
}

TEST(TerminalKeys, ArriveAsDosKeyBytes) {
  struct Case {
    std::vector<std::string> tmux_keys;  // or, when empty, raw bytes
    std::string raw;
    std::string dos;  // hex pairs
  };
  const std::vector<Case> cases = {
      {{"a"}, "", "61"},          {{"Z"}, "", "5A"},
      {{"Enter"}, "", "0D"},      {{"Escape"}, "", "1B"},
      {{"BSpace"}, "", "08"},     {{"Tab"}, "", "09"},
      {{"C-a"}, "", "01"},        {{"C-z"}, "", "1A"},
      {{"Up"}, "", "00 48"},      {{"Down"}, "", "00 50"},
      {{"Left"}, "", "00 4B"},    {{"Right"}, "", "00 4D"},
      {{"Home"}, "", "00 47"},    {{"End"}, "", "00 4F"},
      {{"PPage"}, "", "00 49"},   {{"NPage"}, "", "00 51"},
      {{"IC"}, "", "00 52"},      {{"DC"}, "", "00 53"},
      {{"F1"}, "", "00 3B"},      {{"F2"}, "", "00 3C"},
      {{"F7"}, "", "00 41"},      {{"F10"}, "", "00 44"},
      {{"S-F1"}, "", "00 54"},    {{"S-F6"}, "", "00 59"},
      {{"S-F10"}, "", "00 5D"},   {{"M-q"}, "", "00 10"},
      {{"M-f"}, "", "00 21"},     {{"M-h"}, "", "00 23"},
      {{"M-m"}, "", "00 32"},     {{"M-1"}, "", "00 78"},
      {{"M-2"}, "", "00 79"},     {{"M-0"}, "", "00 81"},
      {{"BTab"}, "", "00 0F"},    {{"C-Left"}, "", "00 73"},
      {{}, "\xc3\xa9", "82"},                // UTF-8 e acute: CP437 82h
      {{}, "\x1b[23~", "00 54"},             // rxvt Shift-F1
      {{}, "\x1b[[A", "00 3B"},              // Linux console F1
      {{}, "\x1bOA", "00 48"},               // Up in application mode
  };
  Pane pane(probe());
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    for (const std::string& byte : split(c.dos)) expected.push_back(byte);
    if (c.tmux_keys.empty()) pane.bytes(c.raw);
    else pane.keys(c.tmux_keys);
    // One key at a time: an Esc followed at once by a letter is Alt-letter.
    const bool arrived = pane.wait_until([&] { return shown_keys(pane).size() >= expected.size(); });
    const std::string sent = c.tmux_keys.empty() ? "raw bytes" : c.tmux_keys[0];
    ASSERT_TRUE(arrived) << sent;
    ASSERT_EQ(shown_keys(pane), expected) << sent;
  }
}

TEST(TerminalMouse, ReportsBecomeDriverCounts) {
  Pane pane(probe());
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  const auto shows = [&](const std::string& text) {
    return pane.wait_until([&] { return pane.row(20) == text; });
  };
  pane.bytes("\x1b[<0;5;11M");  // left press on row 10
  EXPECT_TRUE(shows("M:L=1 R=0 Y=0 S=1")) << pane.row(20);
  pane.bytes("\x1b[<32;5;14M");  // dragged three rows down: 24 counts
  EXPECT_TRUE(shows("M:L=1 R=0 Y=24 S=1")) << pane.row(20);
  pane.bytes("\x1b[<0;5;14m");  // released
  EXPECT_TRUE(shows("M:L=1 R=0 Y=24 S=0")) << pane.row(20);
  pane.bytes("\x1b[<35;9;12M\x1b[<35;9;10M");  // moved up four rows, no button
  EXPECT_TRUE(shows("M:L=1 R=0 Y=-8 S=0")) << pane.row(20);
  pane.bytes("\x1b[<2;9;10M");  // right press
  EXPECT_TRUE(shows("M:L=1 R=1 Y=-8 S=2")) << pane.row(20);
  pane.bytes("\x1b[<2;9;10m\x1b[<0;9;10M\x1b[<0;9;10m");  // released; a left click
  EXPECT_TRUE(shows("M:L=2 R=1 Y=-8 S=0")) << pane.row(20);
  pane.bytes("\x1b[<65;9;10M");  // a wheel notch down: two rows' counts
  EXPECT_TRUE(shows("M:L=2 R=1 Y=8 S=0")) << pane.row(20);
  pane.bytes("\x1b[<64;9;10M\x1b[<64;9;10M");  // two notches up
  EXPECT_TRUE(shows("M:L=2 R=1 Y=-24 S=0")) << pane.row(20);
}

// The process id of the program the pane's shell runs.
std::string program_pid(const Pane& pane) {
  std::string shell = pane.file("pid");
  if (!shell.empty()) shell.pop_back();
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  std::string pid;
  children >> pid;
  return pid;
}

// The last cursor shape the program's output set: "" when it set none.
std::string last_cursor_shape(const std::string& output) {
  const size_t end = output.rfind(" q");
  if (end == std::string::npos) return "";
  const size_t start = output.rfind("\x1b[", end);
  return start == std::string::npos ? "" : output.substr(start, end + 2 - start);
}

TEST(TerminalExit, LeavesTheTerminalAsItWas) {
  // Q ends the probe through DOS; Ctrl-C reaches the PC as 03h and DOS ends
  // the program there, with the status of a shell's Ctrl-C; a termination
  // signal ends it from outside. As on DOS, a program's screen stays when
  // the program ends: its text is written out as ordinary lines once the
  // full screen is left (not after a signal, which only puts the terminal
  // back). The probe shows an underline cursor; the terminal gets its own
  // shape back (style 0), not a block.
  struct Case {
    const char* key;  // or nothing: SIGTERM
    const char* status;
    bool screen_stays;
  };
  for (const Case& c : {Case{"Q", "0\n", true}, Case{"C-c", "130\n", true},
                        Case{nullptr, "143\n", false}}) {
    const std::string what = c.key ? c.key : "SIGTERM";
    PaneOptions options = probe();
    options.record_output = true;
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_text("PROBE")) << what;
    EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 1 1");
    if (c.key) {
      pane.keys({c.key});
    } else {
      const std::string pid = program_pid(pane);
      ASSERT_FALSE(pid.empty());
      kill(std::stoi(pid), SIGTERM);
    }
    ASSERT_TRUE(pane.wait_for_exit()) << what;
    EXPECT_EQ(pane.file("rc"), c.status) << what;
    expect_terminal_restored(pane);
    EXPECT_EQ(pane.screen().find("PROBE") != std::string::npos, c.screen_stays)
        << what;
    const std::string output = pane.file("wire.log");
    EXPECT_NE(output.find("\x1b[4 q"), std::string::npos) << what;
    EXPECT_EQ(last_cursor_shape(output), "\x1b[0 q") << what;
  }
}

// The arguments become the DOS command tail: a blank before each, ASCII as
// typed (an ESC sequence too), other characters as their CP437 byte or
// dropped when CP437 has none, at most 126 characters. The probe shows the
// length byte and the first bytes in hex on row 2.
TEST(TerminalStart, ArgumentsBecomeTheCommandTail) {
  struct Case {
    const char* arguments;  // shell words
    const char* shown;
  };
  const Case cases[] = {
      {"", "00"},
      {"/s", "03 20 2F 73"},
      {"/s   x", "05 20 2F 73 20 78"},
      {"'a b'", "04 20 61 20 62"},
      {"\"$(printf '\\303\\251')\"", "02 20 82"},        // e acute
      {"\"$(printf '\\342\\202\\254')\"", "01 20"},      // the euro sign
      {"\"$(printf '\\033[A')\"", "04 20 1B 5B 41"},
      {"\"$(printf '%0200d' 0)\"",
       "7E 20 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30"},
  };
  for (const Case& c : cases) {
    Pane pane(probe(c.arguments));
    ASSERT_TRUE(pane.wait_for_text("PROBE")) << c.arguments;
    EXPECT_EQ(pane.row(2), c.shown) << c.arguments;
    pane.keys({"Q"});
    EXPECT_TRUE(pane.wait_for_exit()) << c.arguments;
  }
}

// What cannot show the screen is refused when the screen opens, with a
// message that names the program; so is a setting of the front end that
// names no value it knows.
TEST(TerminalStart, RefusesATerminalOrSettingItCannotShowTheScreenWith) {
  struct Case {
    int columns, rows;
    const char* environment;
    bool no_terminal;
    const char* message;
  };
  const Case cases[] = {
      {79, 25, "", false, "needs a terminal of at least 80 columns and 25 rows; this one has 79 x 25"},
      {80, 24, "", false, "needs a terminal of at least 80 columns and 25 rows; this one has 80 x 24"},
      {80, 25, "", true, "needs a terminal of at least 80 columns and 25 rows; there is no terminal"},
      {80, 25, "TERM=no-such-terminal", false,
       "cannot open the full screen on this terminal (TERM=no-such-terminal)"},
      {80, 25, "TERM=dumb", false, "cannot open the full screen on this terminal (TERM=dumb)"},
      {80, 25, "QOR_ADAPTER=vga", false,
       "QOR_ADAPTER=vga is not an adapter of the model; use ega, cga or hercules"},
      {80, 25, "QOR_MOUSE=yes", false, "QOR_MOUSE=yes is neither on nor off"},
  };
  for (const Case& c : cases) {
    PaneOptions options = probe();
    options.columns = c.columns;
    options.rows = c.rows;
    options.environment = c.environment;
    if (c.no_terminal) {  // a session of its own, without a controlling terminal
      options.arguments = shell_quote(options.program);
      options.program = "setsid";
      options.arguments = "-w " + options.arguments + " < /dev/null";
    }
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_exit()) << c.message;
    EXPECT_EQ(pane.file("rc"), "1\n") << c.message;
    EXPECT_EQ(pane.lines().substr(0, pane.lines().find_last_not_of('\n') + 1),
              std::string("qor_terminal_probe: ") + c.message);
    expect_terminal_restored(pane);
  }
}

TEST(TerminalStreams, RedirectedStandardOutputGoesToTheFile) {
  PaneOptions options = probe();
  options.redirect = "> out.txt";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("PROBE"));  // the screen stays on the terminal
  pane.keys({"O"});
  pane.keys({"O"});
  ASSERT_TRUE(pane.wait_until([&] { return shown_keys(pane).size() == 2; }));
  EXPECT_EQ(pane.row(22), "") << "written to the screen";
  pane.keys({"Q"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.file("out.txt"), "OUT\r\nOUT\r\n");
}

TEST(TerminalStreams, PrinterAppendsToItsFileAndDiskFilesLandInTheDirectory) {
  PaneOptions options = probe();
  options.environment = "QOR_PRINTER=printed.prn";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("PROBE"));
  {
    std::ofstream earlier(pane.directory() + "/printed.prn");
    earlier << "earlier\n";
  }
  pane.keys({"P"});
  pane.keys({"P"});
  pane.keys({"D"});
  EXPECT_TRUE(pane.wait_for_text("P:ok"));
  EXPECT_TRUE(pane.wait_for_text("D:ok"));
  pane.keys({"Q"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.file("printed.prn"), "earlier\nPRN\r\nPRN\r\n");
  EXPECT_EQ(pane.file("PROBE.TXT"), "disk\r\n");
}

TEST(TerminalStreams, PrinterThatCannotBeOpenedFailsTheWrite) {
  for (const char* environment : {"QOR_PRINTER=no/such/dir/printed.prn", ""}) {
    PaneOptions options = probe();
    options.environment = environment;
    Pane pane(options);
    if (!*environment) {  // the default name, made unwritable
      ASSERT_EQ(std::system(("mkdir " + pane.directory() + "/qor-printer.prn").c_str()), 0);
    }
    ASSERT_TRUE(pane.wait_for_text("PROBE"));
    pane.keys({"P"});
    EXPECT_TRUE(pane.wait_for_text("P:fail")) << environment;
  }
}

TEST(TerminalLineMode, ConsoleTextBeforeTheScreenIsOrdinaryOutput) {
  Pane pane(probe("line"));
  ASSERT_TRUE(pane.wait_for_text("Q? \u2502\u2191\u2193 <y/n>:"));
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag}"), "0 0");
  pane.keys({"y"});  // raw: no Enter needed, no echo
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.row(0), "Q? \u2502\u2191\u2193 <y/n>: got 79");
  EXPECT_EQ(pane.file("rc"), "0\n");
  expect_terminal_restored(pane);
}

// CPU time (user + system, clock ticks) of a process.
long cpu_ticks(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t end = text.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) { stime = std::stol(field); break; }
  }
  return utime + stime;
}

TEST(TerminalIdle, WaitingForInputTakesNoProcessorTime) {
  std::vector<PaneOptions> programs = {probe()};
#ifdef QOR_DAY_PROGRAM
  programs.push_back(probe());
  programs.back().program = QOR_DAY_PROGRAM;
#endif
  for (const PaneOptions& options : programs) {
    Pane pane(options);
    ASSERT_TRUE(pane.wait_until([&] { return !pane.row(0).empty(); })) << options.program;
    const std::string pid = program_pid(pane);
    ASSERT_FALSE(pid.empty());
    pane.bytes("\x1b[<35;5;5M");  // a motion report, then nothing more
    usleep(100000);
    const long before = cpu_ticks(pid);
    usleep(500000);
    const long after = cpu_ticks(pid);
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 2) << options.program << ": ticks in half a second";
  }
}

#ifdef QOR_DAY_PROGRAM
PaneOptions day(std::string arguments = "") {
  PaneOptions options;
  options.program = QOR_DAY_PROGRAM;
  options.arguments = std::move(arguments);
  return options;
}

// The rows of the pane as plain text, without the status line.
std::vector<std::string> text_rows(const Pane& pane) {
  std::istringstream lines(pane.screen());
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(lines, line) && rows.size() < 24) rows.push_back(line);
  rows.resize(24);
  return rows;
}

// True when the pane's text rows are `start` moved up by `lines` lines (as
// far as `start` shows them).
bool scrolled_by(const Pane& pane, const std::vector<std::string>& start, int lines) {
  const std::vector<std::string> now = text_rows(pane);
  return std::equal(now.begin(), now.end() - lines, start.begin() + lines);
}

TEST(DayProgram, OpensOnTheReadingAndQuitsWithEsc) {
  PaneOptions options = day();
  options.record_output = true;
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("ESC:Exit"));
  EXPECT_EQ(pane.row(24), " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
                          "\u2191\u2193  PgDn");
  EXPECT_NE(pane.row(0).find("December 23"), std::string::npos) << pane.row(0);
  EXPECT_EQ(pane.format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1");
  pane.keys({"F1"});
  EXPECT_TRUE(pane.wait_for_text("\u250C\u2500\u2500"));  // the help box's top line
  pane.keys({"Escape"});
  EXPECT_TRUE(pane.wait_until([&] { return pane.screen().find("\u250C\u2500") == std::string::npos; }));
  pane.keys({"Escape"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.file("rc"), "0\n");
  expect_terminal_restored(pane);
  // The viewer blanks its screen when it quits: nothing of it is left.
  EXPECT_EQ(pane.screen().find("December 23"), std::string::npos);
  EXPECT_EQ(pane.screen().find("ESC:Exit"), std::string::npos);
  // The cursor never showed: its shape was never set, nor set back.
  EXPECT_EQ(last_cursor_shape(pane.file("wire.log")), "");
}

TEST(DayProgram, MouseReportingCanBeTurnedOff) {
  PaneOptions options = day();
  options.environment = "QOR_MOUSE=off";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("ESC:Exit"));
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} "
                        "#{mouse_standard_flag} #{mouse_sgr_flag}"),
            "1 0 0 0 0");
}

// What the terminal shows after any steps is what a full redraw of the same
// screen shows (the terminal resized, cleared and every cell sent again):
// the cells a render sends, and its scrolls, add up to the screen, at 16, 8
// and no colours.
TEST(DayProgram, ChangedCellsAndScrollsAddUpToTheWholeScreen) {
  const std::vector<std::vector<std::string>> steps = {
      {"Down", "Down", "Down", "Up"},
      {"NPage", "Up", "Up", "End", "Up", "PPage", "Down"},
      {"F1"},
      {"Escape", "f", "J", "e", "s", "u", "s", "Enter"},
      {"r", "Down"},
  };
  for (const char* term : {"tmux-256color", "screen", "vt100"}) {
    PaneOptions options = day();
    options.term = term;
    options.record_output = true;
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_text("ESC:Exit")) << term;
    // Each redraw after a change of size starts by clearing the screen.
    const auto clears = [&] {
      const std::string output = pane.file("wire.log");
      size_t count = 0;
      for (size_t at = output.find("\x1b[J"); at != std::string::npos;
           at = output.find("\x1b[J", at + 1)) {
        ++count;
      }
      return count;
    };
    for (const std::vector<std::string>& step : steps) {
      std::string before = pane.screen(true);
      for (const std::string& key : step) {
        pane.keys({key});
        // One key at a time: each is a render of its own.
        pane.wait_until([&] { return pane.screen(true) != before; }, std::chrono::milliseconds(500));
        before = pane.screen(true);
      }
      usleep(100000);
      const std::string shown = pane.screen(true);
      const size_t cleared = clears();
      pane.resize(81, 25);
      ASSERT_TRUE(pane.wait_until([&] { return clears() > cleared; })) << term;
      pane.resize(80, 25);
      ASSERT_TRUE(pane.wait_until([&] { return clears() > cleared + 1; })) << term;
      EXPECT_TRUE(pane.wait_until([&] { return pane.screen(true) == shown; },
                                  std::chrono::seconds(2)))
          << term << " after " << step[0] << ":\n" << pane.screen(true) << "\nnot\n" << shown;
    }
  }
}

TEST(DayProgram, WheelNotchesScrollALineEach) {
  Pane pane(day());
  ASSERT_TRUE(pane.wait_for_text("ESC:Exit"));
  const std::vector<std::string> start = text_rows(pane);
  pane.bytes("\x1b[<65;40;5M\x1b[<65;40;5M");  // two notches down, in one write
  EXPECT_TRUE(pane.wait_until([&] { return scrolled_by(pane, start, 2); })) << pane.screen();
  pane.bytes("\x1b[<64;40;5M");  // one up
  EXPECT_TRUE(pane.wait_until([&] { return scrolled_by(pane, start, 1); })) << pane.screen();
}

TEST(DayProgram, SmallerTerminalShowsANoticeUntilItGrowsAgain) {
  Pane pane(day());
  ASSERT_TRUE(pane.wait_for_text("ESC:Exit"));
  const std::vector<std::string> start = text_rows(pane);
  pane.resize(79, 25);
  ASSERT_TRUE(pane.wait_for_text("make the terminal at least 80 x 25"));
  pane.keys({"Down"});  // waits for the screen
  usleep(200000);
  EXPECT_EQ(pane.row(0), "make the terminal at least 80 x 25");
  pane.resize(80, 25);
  EXPECT_TRUE(pane.wait_until([&] { return scrolled_by(pane, start, 1); })) << pane.screen();
  EXPECT_TRUE(pane.wait_for_text("ESC:Exit"));
  pane.resize(80, 20);  // too few rows now; Ctrl-C still ends the program
  ASSERT_TRUE(pane.wait_for_text("make the terminal at least 80 x 25"));
  pane.keys({"C-c"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.file("rc"), "130\n");
  expect_terminal_restored(pane);
}

// A failed disk copy or printout shows "DOS Write Error." as the viewer
// does, and once the full screen has closed, one line on the standard
// error names the file and the system's reason.
TEST(DayProgram, FailedWritesNameTheFileAndTheReason) {
  struct Case {
    const char* setup;
    const char* environment;
    const char* key;  // Alt-F: the disk copy, Alt-H: the printout
    const char* message;
  };
  const Case cases[] = {
      {"mkdir QOR23.TXT", "", "M-f", "qor23: cannot create QOR23.TXT: Is a directory"},
      {"ln -s /dev/full QOR23.TXT", "", "M-f",  // a full disk
       "qor23: cannot write QOR23.TXT: No space left on device"},
      {"", "QOR_PRINTER=no/such/folder/printer.prn", "M-h",
       "qor23: cannot open the printer file no/such/folder/printer.prn: No such file or directory"},
      {"", "QOR_PRINTER=/dev/full", "M-h",
       "qor23: cannot write the printer file /dev/full: No space left on device"},
  };
  const auto asked = [](const std::string& screen) {
    return screen.find("Do you wish to continue?") != std::string::npos ||
           screen.find("Printer ready?") != std::string::npos;
  };
  for (const Case& c : cases) {
    PaneOptions options = day();
    options.setup = c.setup;
    options.environment = c.environment;
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_text("ESC:Exit")) << c.message;
    pane.keys({c.key});
    ASSERT_TRUE(pane.wait_until([&] { return asked(pane.screen()); })) << c.message;
    pane.keys({"y"});
    ASSERT_TRUE(pane.wait_for_exit()) << c.message;
    EXPECT_EQ(pane.file("rc"), "0\n") << c.message;
    expect_terminal_restored(pane);
    const std::string screen = pane.lines();
    // The question's row is the screen's full width: the error wraps there.
    const size_t error = screen.find("DOS Wri");
    const size_t line = screen.find(std::string(c.message) + "\n");
    EXPECT_NE(error, std::string::npos) << screen;
    EXPECT_NE(line, std::string::npos) << screen;
    EXPECT_LT(error, line) << screen;
    EXPECT_EQ(screen.find(c.message, line + 1), std::string::npos) << "said twice";
  }
}

// The usage text needs no full screen: it shows at any size and without a
// terminal. On the terminal a line end follows its last line, so that the
// shell's prompt starts a line of its own; redirected, it stays byte for
// byte as the program wrote it.
TEST(DayProgram, UsageTextIsOrdinaryOutputAnywhere) {
  const std::string usage =
      "\r\nCom File generated by Scrollsmith  V1.76.  Syntax:  ComFile [/s/c/p/h]   where "
      "/s=use std output,/c=wait for retrace,/p=pause mode,/h:hard copy.\r\nUnknown Parameter.";
  struct Case {
    int columns, rows;
    bool no_terminal;
    const char* redirect;
  };
  for (const Case& c : {Case{80, 25, false, ""}, Case{79, 25, false, ""},
                        Case{40, 10, true, ""}, Case{80, 25, false, "> out.txt"},
                        Case{80, 25, true, "< /dev/null > out.txt"}}) {
    const std::string what = std::to_string(c.columns) + "x" + std::to_string(c.rows) +
                             (c.no_terminal ? " no terminal " : " ") + c.redirect;
    PaneOptions options = day("/x");
    options.columns = c.columns;
    options.rows = c.rows;
    options.redirect = c.redirect;
    if (c.no_terminal) {
      options.program = "setsid";
      options.arguments = "-w " + shell_quote(QOR_DAY_PROGRAM) + " /x";
    }
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_exit()) << what;
    EXPECT_EQ(pane.file("rc"), "0\n") << what;
    expect_terminal_restored(pane);
    if (*c.redirect) {
      EXPECT_EQ(pane.file("out.txt"), usage) << what;
      EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y}"), "0,0") << what;
    } else {
      EXPECT_NE(pane.screen().find("Unknown Parameter.\n"), std::string::npos) << what;
      EXPECT_EQ(pane.format("#{cursor_x}"), "0") << what;
    }
  }
}

TEST(DayProgram, HardCopyQuestionIsAnsweredInRawMode) {
  PaneOptions options = day("/h");
  options.environment = "QOR_PRINTER=printed.prn";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("Printer ready? <y/n>:"));
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  pane.keys({"y"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.file("rc"), "0\n");
  const std::string printed = pane.file("printed.prn");
  EXPECT_EQ(printed.rfind("\t\t\t\t  December 23\r\n", 0), 0u) << printed.substr(0, 40);
  EXPECT_EQ(printed.substr(printed.size() - 5), " \r\n\f\f");
  expect_terminal_restored(pane);
  EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y}"), "0,1");  // a line end behind the question
}

// With the standard input redirected the keys come from it byte by byte,
// as DOS reads them (an extended key as 00h and its scan code), for the /h
// question and the viewer alike, at any terminal size and without one; the
// screen still goes to the terminal. When the input runs out the program
// ends with status 1 and the terminal as it was, its last screen written
// out as lines.
TEST(DayProgram, KeysComeFromARedirectedStandardInput) {
  struct Case {
    const char* what;
    const char* keys;  // printf format
    const char* arguments;
    int columns;
    bool no_terminal;
    const char* status;
    const char* left_on_screen;  // "" for nothing
    const char* written;         // a file that must hold the reading, or ""
  };
  const Case cases[] = {
      {"/h answered by the file", "y\\n", "/h", 79, false, "0\n", "Printer ready? <y/n>:",
       "printed.prn"},
      {"/h without a terminal", "y", "/h", 80, true, "0\n", "Printer ready? <y/n>:",
       "printed.prn"},
      {"Alt-F, y, Esc", "\\000\\041y\\033", "", 80, false, "0\n", "", "QOR23.TXT"},
      {"PgDn, then no more", "\\000\\121", "", 80, false, "1\n", "9. Be afflicted", ""},
  };
  for (const Case& c : cases) {
    PaneOptions options = day(c.arguments);
    options.columns = c.columns;
    options.environment = "QOR_PRINTER=printed.prn";
    options.setup = std::string("printf '") + c.keys + "' > keys";
    options.redirect = "< keys";
    if (c.no_terminal) {
      options.program = "setsid";
      options.arguments = "-w " + shell_quote(QOR_DAY_PROGRAM) + " " + c.arguments;
    }
    Pane pane(options);
    ASSERT_TRUE(pane.wait_for_exit()) << c.what;
    EXPECT_EQ(pane.file("rc"), c.status) << c.what;
    expect_terminal_restored(pane);
    const std::string screen = pane.screen();
    if (*c.left_on_screen) {
      EXPECT_NE(screen.find(c.left_on_screen), std::string::npos) << c.what << "\n" << screen;
    } else {
      EXPECT_EQ(screen.find_first_not_of("\n"), std::string::npos) << c.what << "\n" << screen;
    }
    EXPECT_EQ(pane.format("#{cursor_x}"), "0") << c.what;
    if (*c.written) {
      EXPECT_NE(pane.file(c.written).find("December 23\r\n"), std::string::npos) << c.what;
    }
  }
}

TEST(DayProgram, StandardOutputModeRedirectedWritesThePageToTheFile) {
  PaneOptions options = day("/s");
  options.redirect = "> page.txt";
  Pane pane(options);
  ASSERT_TRUE(pane.wait_for_text("ESC:Exit"));  // the status line is a BIOS write
  EXPECT_EQ(pane.screen().find("December 23"), std::string::npos);
  pane.keys({"Escape"});
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_NE(pane.file("page.txt").find("December 23"), std::string::npos);
  expect_terminal_restored(pane);
}
#endif

}  // namespace
}  // namespace terminal_test
