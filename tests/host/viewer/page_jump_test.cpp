// The jump to a page on the host model: which keys open the prompt, the
// pages typed and where they lead on a 339-line document, the exits that
// name no page, the prompt on the status line with its cursor, and
// page_to_line over the whole range of pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "lifecycle.h"
#include "page_jump.h"
#include "run_routine.h"
#include "view_probe.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;
using probe::View;
using probe::ViewProbe;
namespace scan = session::scan;

const std::string status_text =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19  PgDn   ";

session::Step pgdn() { return session::extended(scan::page_down); }
session::Step k(char ch) { return session::key(uint8_t(ch)); }

// Keys typed one at a time, each where the viewer waits for it.
std::vector<session::Step> typed(const std::string& keys) {
  std::vector<session::Step> steps;
  for (char ch : keys) steps.push_back(k(ch));
  return steps;
}

struct Expect {
  std::vector<session::Step> events;
  int first_line;
  bool drawn;
  uint16_t top_line;  // when the next command is read
};

struct Case {
  const char* name;
  std::vector<session::Step> before;  // brings the view to its start page
  std::vector<Expect> steps;
};

TEST(PageJump, PagesTypedOnA339LineDocument) {
  const Case cases[] = {
      {"5 opens the prompt, then 1 2 Enter: page 12",
       {pgdn()}, {{typed("512\r"), 264, true, 288}}},
      {"0 0 7 ends by itself: page 7", {pgdn()}, {{typed("9007"), 144, true, 168}}},
      {"80h opens the prompt as a digit does",
       {pgdn()}, {{typed("\x80" "3\r"), 48, true, 72}}},
      {"FFh opens the prompt as a digit does",
       {pgdn()}, {{typed("\xFF" "1\r"), 0, true, 24}}},
      {"the last page, 3 lines", {pgdn()}, {{typed("115\r"), 336, true, 339}}},
      {"page 20 lies past the end: the page on screen again",
       {pgdn()}, {{typed("120\r"), 24, true, 48}}},
      {"page 0", {pgdn()}, {{typed("00\r"), 24, true, 48}}},
      {"page 000", {pgdn()}, {{typed("0000"), 24, true, 48}}},
      {"page 257 lies past the end", {pgdn()}, {{typed("2257"), 24, true, 48}}},
      {"page 999 lies past the end", {pgdn()}, {{typed("9999"), 24, true, 48}}},
      {"the page on screen typed again", {pgdn()}, {{typed("12\r"), 24, true, 48}}},
      {"Esc at once: nothing drawn, the view stays",
       {pgdn()}, {{typed("5\x1B"), 24, false, 24}}},
      {"Enter at once", {pgdn()}, {{typed("5\r"), 24, false, 24}}},
      {"Esc after two digits", {pgdn()}, {{typed("512\x1B"), 24, false, 24}}},
      {"no digit: x, blank, '.', Enter, '/', ':', A move nothing",
       {pgdn(), pgdn(), pgdn(), pgdn(), pgdn(), pgdn(), pgdn(), pgdn()},
       {{typed("x"), 192, false, 192},
        {typed(" "), 192, false, 192},
        {typed("."), 192, false, 192},
        {typed("\r"), 192, false, 192},
        {typed("/"), 192, false, 192},
        {typed(":"), 192, false, 192},
        {typed("A"), 192, false, 192}}},
      {"two keys that are no digit, then PgDn: the next page",
       {pgdn(), pgdn()},
       {{typed("x"), 48, false, 48},
        {typed("x"), 48, false, 48},
        {{pgdn()}, 72, true, 96}}},
      {"no digit after a short last page moves nothing",
       {typed("115\r")},
       {{typed("x"), 336, false, 336}, {{pgdn()}, 336, true, 339}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session::Script script = c.before;
    script.push_back(session::snapshot());
    for (const Expect& e : c.steps) {
      script.insert(script.end(), e.events.begin(), e.events.end());
      script.push_back(session::snapshot());
    }
    ViewerDriver driver;
    ViewProbe input(script);
    driver.document(fixtures::numbered_lines(339));
    input.attach(driver.machine());
    EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
    EXPECT_TRUE(input.used_up());
    const std::vector<View>& views = input.views();
    ASSERT_EQ(views.size(), c.steps.size() + 1);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const View& v = views[i + 1];
      EXPECT_EQ(v.first_line(), c.steps[i].first_line);
      EXPECT_EQ(v.drawn, c.steps[i].drawn);
      EXPECT_EQ(v.top_line, c.steps[i].top_line);
      // The prompt is gone and the cursor hidden once the command is done.
      EXPECT_EQ(v.screen.row_text(24).substr(0, 79), status_text);
      EXPECT_EQ(v.screen.cursor_start, 0x20);
      EXPECT_EQ(v.screen.cursor_row, 24);
      EXPECT_EQ(v.screen.cursor_column, 34);
    }
  }
}

// " Page:     " covers columns 44 to 54 of the status line in its attribute;
// the cursor shows at column 51 while the field waits and moves with the
// digits.
TEST(PageJump, PromptOnTheStatusLine) {
  ViewerDriver driver;
  driver.document(fixtures::numbered_lines(339))
      .script({pgdn(), k('5'), session::snapshot(), k('1'),
               session::snapshot(), k('\b'), session::snapshot(), k('7'),
               k('\r'), session::snapshot()});
  EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
  const std::vector<session::Snapshot>& s = driver.snapshots();
  ASSERT_EQ(s.size(), 4u);

  const std::string open = s[0].row_text(24);
  EXPECT_EQ(open.substr(0, 44), status_text.substr(0, 44));
  EXPECT_EQ(open.substr(44, 11), " Page:     ");
  EXPECT_EQ(open.substr(55, 24), status_text.substr(55, 24));
  for (int column = 44; column < 55; ++column) {
    EXPECT_EQ(s[0].attribute(24, column), 0x4E) << "column " << column;
  }
  EXPECT_EQ(s[0].cursor_row, 24);
  EXPECT_EQ(s[0].cursor_column, 51);
  EXPECT_EQ(s[0].cursor_start, 0x06);  // the shape saved at start
  EXPECT_EQ(s[0].cursor_end, 0x07);
  EXPECT_EQ(s[0].row_text(0).substr(0, 7), "line 24");

  EXPECT_EQ(s[1].row_text(24).substr(44, 11), " Page: 1   ");
  EXPECT_EQ(s[1].cursor_column, 52);
  EXPECT_EQ(s[2].row_text(24).substr(44, 11), " Page:     ");
  EXPECT_EQ(s[2].attribute(24, 51), 0x4E);
  EXPECT_EQ(s[2].cursor_column, 51);

  EXPECT_EQ(s[3].row_text(0).substr(0, 8), "line 144");
  EXPECT_EQ(s[3].row_text(24).substr(0, 79), status_text);
  EXPECT_EQ(s[3].cursor_start, 0x20);
  EXPECT_EQ(s[3].cursor_row, 24);
  EXPECT_EQ(s[3].cursor_column, 34);
}

TEST(PageToLine, PageMinusOneTimes24InsideTheDocument) {
  struct Case {
    int lines;
    uint16_t saved;
    uint16_t page;
    uint16_t line;
  } cases[] = {
      {7000, 5, 1, 0},
      {7000, 5, 2, 24},
      {7000, 5, 256, 6120},
      {7000, 5, 257, 6144},
      {7000, 5, 292, 6984},   // the last page
      {7000, 5, 293, 5},      // past the end: the page on screen
      {7000, 5, 0, 5},        // no page 0
      {7000, 5, 999, 5},
      {32767, 5, 999, 23952},
      {32767, 5, 1366, 32760},  // the page of the last line
      {339, 24, 15, 336},
      {339, 24, 16, 24},      // 360: past the end
      {339, 24, 0, 24},
      {6120, 7, 256, 7},      // 6120 = line_count: past the end
      {6121, 7, 256, 6120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, page " +
                 std::to_string(c.page));
    EXPECT_EQ(routine::line_for(c.lines, c.saved,
                                [&] { return page_to_line(c.page); }),
              c.line);
  }
}

}  // namespace
