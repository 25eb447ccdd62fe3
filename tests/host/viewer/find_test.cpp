// Find, repeat and the chapter jump on the model: which lines a search
// examines, how letters are compared, where the view goes on a match and on a
// failure. Documents are "line N" records with a few lines changed; a view is
// read back as the number on row 0 and the row painted in the highlight.
#include <gtest/gtest.h>

#include <map>

#include "command_steps.h"
#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;
using session::Step;
using steps::heading;

namespace {

constexpr uint8_t highlight = 0x4E;  // status 4Eh on colour

struct Seen {
  int top;  // the number on row 0
  int row;  // the row of the painted match, -1 when nothing is painted
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{top " << s.top << ", row " << s.row << "}";
}

// The painted cells of rows 0 to 23 (the status line has the same attribute).
std::vector<steps::Cell> matched(const session::Snapshot& shot) {
  std::vector<steps::Cell> cells;
  for (const steps::Cell& cell : steps::painted(shot, highlight)) {
    if (cell.first < 24) cells.push_back(cell);
  }
  return cells;
}

Seen seen(const session::Snapshot& shot) {
  std::vector<steps::Cell> cells = matched(shot);
  return {steps::top_of(shot), cells.empty() ? -1 : cells[0].first};
}

struct Outcome {
  std::vector<session::Snapshot> shots;  // one after each command
  std::vector<Seen> views;
  unsigned bells = 0;
};

// Brings line `top` to the top, runs the commands with a snapshot after each
// and quits.
Outcome run_commands(const std::vector<uint8_t>& document, int top,
                     const std::vector<Step>& commands) {
  session::Script script;
  steps::go_to(script, top);
  for (const Step& command : commands) {
    script.push_back(command);
    script.push_back(session::snapshot());
  }
  script.push_back(session::key(0x1B));
  ViewerDriver driver;
  driver.document(document).script(script);
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  Outcome out;
  out.shots = driver.snapshots();
  // A run that ended early fails here; blank shots keep the checks safe.
  EXPECT_EQ(out.shots.size(), commands.size());
  out.shots.resize(commands.size());
  for (const session::Snapshot& shot : out.shots) out.views.push_back(seen(shot));
  out.bells = driver.machine().bell_count();
  return out;
}

// `count` numbered lines with some of them replaced.
std::vector<uint8_t> lines(int count, const std::map<int, std::string>& edits) {
  std::vector<std::string> records = steps::numbered(count);
  for (const auto& [line, text] : edits) records[size_t(line)] = text;
  return fixtures::document(records);
}

std::string token(int line) { return "line " + std::to_string(line) + " xq"; }

Step repeat() { return session::key('r'); }
Step f2() { return session::extended(session::scan::f2); }
Step f3() { return session::extended(session::scan::f3); }

}  // namespace

// One find from a given top line in 60 lines: line 0 and the first line on
// screen are never examined; the first pass runs to the last line, the wrap
// up to the line before the top; a match moves the view to its page.
TEST(FindRange, LinesExaminedAndPageOfTheMatch) {
  struct Case {
    const char* name;
    int top;
    std::vector<int> tokens;
    Seen expect;  // row -1: the bell, the view where it was
  } cases[] = {
      {"only on line 0, view at the top", 0, {0}, {0, -1}},
      {"only on line 0, view at 30: the wrap stops at line 1", 30, {0}, {30, -1}},
      {"only on the first line on screen", 30, {30}, {30, -1}},
      {"second line from the top", 0, {1}, {0, 1}},
      {"last line of the document", 0, {59}, {48, 11}},
      {"already on screen: still moves to its page", 30, {40}, {24, 16}},
      {"first pass before the wrap", 30, {29, 31}, {24, 7}},
      {"wrap pass reaches line 1", 30, {1}, {0, 1}},
      {"wrap pass reaches the line before the top", 30, {29}, {24, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::string> edits;
    for (int line : c.tokens) edits[line] = token(line);
    Outcome out = run_commands(lines(60, edits), c.top, {steps::find("xq")});
    EXPECT_EQ(out.views[0], c.expect);
    EXPECT_EQ(out.bells, c.expect.row < 0 ? 1u : 0u);
    if (c.expect.row >= 0) {
      // The cursor is put on the match by its byte offset.
      int line = c.expect.top + c.expect.row;
      EXPECT_EQ(out.shots[0].cursor_row, c.expect.row);
      EXPECT_EQ(out.shots[0].cursor_column, token(line).size() - 2);
    }
  }
}

// Only A-Z are folded: the typed text and the line alike, nothing else.
TEST(FindCompare, CaseFoldingAndLineBounds) {
  struct Case {
    const char* typed;
    std::string line;
    bool found;
  } cases[] = {
      {"abc", "xx ABC", true},
      {"abc", "aBc", true},
      {"ABC", "xabc", true},
      {"Za", "zA", true},
      {"[", "{", false},   // 5Bh against 7Bh
      {"{", "[", false},
      {"@", "`", false},   // 40h against 60h, just below A and a
      {"yz", "xyz", true}, // the last position of the line
      {"xyzw", "xyz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + c.line);
    Outcome out = run_commands(fixtures::document({"top", "x", c.line}), 0,
                               {steps::find(c.typed)});
    EXPECT_EQ(out.views[0], (Seen{-1, c.found ? 2 : -1}));
    EXPECT_EQ(out.bells, c.found ? 0u : 1u);
  }
}

TEST(FindCompare, TextAcrossALineEndIsNotFound) {
  Outcome out = run_commands(fixtures::document({"top", "ends abc", "xyz"}), 0,
                             {steps::find("cx"), steps::find("c xy")});
  EXPECT_EQ(out.views, (std::vector<Seen>{{-1, -1}, {-1, -1}}));
  EXPECT_EQ(out.bells, 2u);
}

// The first occurrence in a line is marked; a repeat goes on with the next
// line and never finds the second occurrence of the same line.
TEST(FindRepeat, FirstOccurrenceThenNextLine) {
  Outcome out = run_commands(
      fixtures::document({"top", "ab ab", "x", "xab", "y"}), 0,
      {steps::find("ab"), repeat(), repeat()});
  EXPECT_EQ(matched(out.shots[0]), steps::run_of(1, 0, 2));
  EXPECT_EQ(matched(out.shots[1]), steps::run_of(3, 1, 2));
  EXPECT_EQ(matched(out.shots[2]), std::vector<steps::Cell>{});
  EXPECT_EQ(out.bells, 1u);
}

// Runs of commands from a top line, with the view after each.
TEST(FindSequence, RepeatsWrapsAndChapterJumps) {
  struct Case {
    const char* name;
    int count;
    std::map<int, std::string> edits;
    int top;
    std::vector<Step> commands;
    std::vector<Seen> expect;
    unsigned bells;
  } cases[] = {
      {"a repeat after a wrap match fails without a second wrap",
       60, {{5, token(5)}, {40, token(40)}}, 30,
       {steps::find("xq"), repeat(), repeat(), repeat()},
       {{24, 16}, {0, 5}, {0, -1}, {0, -1}}, 2},
      {"another key in between keeps the pending wrap",
       60, {{5, token(5)}, {40, token(40)}}, 30,
       {steps::find("xq"), session::extended(0x3E /* F4 */), repeat()},
       {{24, 16}, {24, 16}, {0, 5}}, 0},
      {"repeat before any find", 60, {{40, token(40)}}, 30,
       {repeat(), session::extended(session::scan::f8)},
       {{30, -1}, {30, -1}}, 2},
      {"repeat after an empty entry (Enter, Esc)", 60, {{40, token(40)}}, 30,
       {steps::find("xq"), session::keys("f\r"), repeat(),
        session::keys("f\x1b"), repeat()},
       {{24, 16}, {24, 16}, {24, -1}, {24, -1}, {24, -1}}, 2},
      {"Esc after typed characters searches them", 60, {{40, token(40)}}, 0,
       {session::keys("fXQ\x1b")}, {{24, 16}}, 0},
      {"chapter jump with nothing marked starts at the third line on screen",
       60, {{25, heading("line 25")}, {26, heading("line 26")}}, 24,
       {f2(), f2()}, {{24, 2}, {24, 1}}, 0},
      {"chapter jumps: two lines below the mark, then back to the first",
       60, {{2, heading("line 2")}, {3, heading("line 3")},
            {30, heading("line 30")}}, 0,
       {f2(), f2(), f2()}, {{0, 2}, {24, 6}, {0, 2}}, 0},
      {"chapter jump from a match on the last line starts at line 1",
       30, {{1, heading("line 1")}, {29, token(29)}}, 0,
       {steps::find("xq"), f2()}, {{24, 5}, {0, 1}}, 0},
      {"chapter jump from the last line, no heading: the view stays",
       30, {{29, token(29)}}, 0,
       {steps::find("xq"), f2()}, {{24, 5}, {24, -1}}, 1},
      {"F3 finds FFh", 60, {{40, "line 40 \xff"}}, 0, {f3()}, {{24, 16}}, 0},
      {"F3 without FFh, nothing marked: same top", 60, {}, 24,
       {f3()}, {{24, -1}}, 1},
      {"F3 without FFh after a match: the page stays", 60,
       {{30, token(30)}}, 24, {steps::find("xq"), f3()},
       {{24, 6}, {24, -1}}, 1},
      {"failing finds after a chapter jump leave the view",
       60, {{26, heading("line 26")}, {40, token(40)}}, 24,
       {f2(), steps::find("xq"), steps::find("zz"), steps::find("zz")},
       {{24, 2}, {24, 16}, {24, -1}, {24, -1}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome out = run_commands(lines(c.count, c.edits), c.top, c.commands);
    EXPECT_EQ(out.views, c.expect);
    EXPECT_EQ(out.bells, c.bells);
  }
}

// In a document of one line or of none every search fails at line 0.
TEST(FindSequence, OneAndZeroLineDocuments) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    std::vector<std::string> records;
    if (count == 1) records.push_back(std::string("line 0 ab\xff\0", 11));
    Outcome out = run_commands(fixtures::document(records), 0,
                               {steps::find("ab"), repeat(), f2(), f3()});
    Seen expect{count == 1 ? 0 : -1, -1};
    EXPECT_EQ(out.views, std::vector<Seen>(4, expect));
    EXPECT_EQ(out.bells, 4u);
  }
}
