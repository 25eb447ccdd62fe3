// Documents at the format limits: no lines, one line, 6,143 and 6,144 lines
// (either side of page 256 of 24 lines), 32,767 lines (the largest line
// number), records of 254 bytes and lines that fill the 128-byte
// expansion. Walks over each keep the rules of every run; the end of the
// document shows, and the copies carry every line.
#include "robustness.h"

namespace robustness {
namespace {

using namespace session::scan;

std::vector<std::string> records_of(const std::vector<uint8_t>& image) {
  std::vector<std::string> records;
  const unsigned count = image[0] | image[1] << 8;
  size_t at = 39;
  for (unsigned i = 0; i < count; ++i) {
    size_t n = image.at(at);
    records.emplace_back(image.begin() + long(at + 1),
                         image.begin() + long(at + 1 + n));
    at += 1 + n;
  }
  return records;
}

std::string expanded(const std::string& record) {
  std::string out;
  for (char c : record) out += c == '\t' ? std::string(8, ' ') : std::string(1, c);
  return out;
}

// A row's text without the blanks and 00h cells behind it.
std::string shown(const session::Snapshot& screen, int row) {
  std::string text = screen.row_text(row);
  return text.substr(0, text.find_last_not_of(std::string(" \0", 2)) + 1);
}

Stream typed(Stream s, const std::string& text) {
  for (unsigned char c : text) s.push_back(key(c));
  return s;
}

// Every way through the document: paging both ends, lines, page jumps on
// both sides of page 256, finds that run to the end and past it, the mark
// searches, help, and both copies.
Stream walk() {
  Stream s = {extended(end),       extended(page_down), extended(page_down),
              extended(page_up),   extended(page_up),   extended(page_up),
              extended(home),      extended(up)};
  for (int i = 0; i < 30; ++i) s.push_back(extended(down));
  for (int i = 0; i < 30; ++i) s.push_back(extended(up));
  for (const char* page : {"0\r", "256\r", "257\r", "999\r", "1\r", "12"}) {
    s = typed(s, page);
  }
  s.push_back(extended(f7));
  s = typed(s, "line 6143\r");
  for (int i = 0; i < 3; ++i) s.push_back(extended(f8));
  s.push_back(key('f'));
  s = typed(s, "zzzz\r");
  s.push_back(key('r'));
  s.push_back(extended(f2));
  s.push_back(extended(f2));
  s.push_back(extended(f3));
  s.push_back(extended(f1));
  s.push_back(key(0x1B));
  s.push_back(extended(alt_f));
  s.push_back(key('y'));
  s.push_back(extended(alt_h));
  s.push_back(key('Y'));
  s.push_back(mouse(Event::Kind::left_click));
  s.push_back(motion(-200));
  s.push_back(key(0x1B));
  return s;
}

struct DocumentRow {
  const char* name;
  const std::vector<uint8_t>* document;
};

std::vector<DocumentRow> limit_documents() {
  const Documents& d = documents();
  return {{"no lines", &d.empty},          {"one line", &d.one_line},
          {"6,143 lines", &d.lines_6143},  {"6,144 lines", &d.lines_6144},
          {"32,767 lines", &d.lines_32767}, {"254-byte records", &d.long_records},
          {"full expansions", &d.full_expansions}};
}

TEST(LimitDocuments, WalksInEveryModeKeepTheRules) {
  struct Mode {
    std::string tail;
    session::Adapter adapter;
    bool redirect;
  };
  const Mode modes[] = {{"", session::Adapter::ega_colour, false},
                        {" /c", session::Adapter::ega_colour, false},
                        {" /s", session::Adapter::ega_colour, true},
                        {" /s", session::Adapter::hercules, false},
                        {"", session::Adapter::hercules, false},
                        {"", session::Adapter::cga, false}};
  std::vector<Case> cases;
  for (const DocumentRow& row : limit_documents()) {
    for (const Mode& m : modes) {
      Case run;
      run.document = row.document;
      run.tail = m.tail;
      run.adapter = m.adapter;
      run.redirect_stdout = m.redirect;
      run.stream = walk();
      cases.push_back(run);
    }
    // Pause mode to its end: one event a page, and more than enough of them.
    Case pause;
    pause.document = row.document;
    pause.tail = " /p";
    pause.redirect_stdout = true;
    pause.stream = Stream(1400, key(' '));
    cases.push_back(pause);
    // The hard copy, answered yes.
    Case hard;
    hard.document = row.document;
    hard.tail = " /h";
    hard.stream = {key('y')};
    cases.push_back(hard);
  }
  expect_rules_kept(cases);
}

TEST(LimitDocuments, EndShowsTheLastPageAndPauseModeReachesIt) {
  for (int lines : {1, 24, 25, 6143, 6144, 32767}) {
    SCOPED_TRACE(lines);
    const std::vector<uint8_t> doc =
        lines == 6143    ? documents().lines_6143
        : lines == 6144  ? documents().lines_6144
        : lines == 32767 ? documents().lines_32767
                         : numbered_document(lines);
    Case run;
    run.document = &doc;
    run.stream = {extended(end)};
    Outcome o = run_case(run);
    ASSERT_FALSE(broken_rule(o).has_value()) << *broken_rule(o);
    const int top = lines > 24 ? lines - 24 : 0;
    EXPECT_EQ(shown(o.screen, 0), "line " + std::to_string(top));
    EXPECT_EQ(shown(o.screen, lines - 1 - top),
              "line " + std::to_string(lines - 1));

    // Pause mode: the first page, then one page an event; the event after
    // the last page ends it.
    const int pages = (lines + 23) / 24;
    run.tail = " /p";
    run.redirect_stdout = true;
    run.stream = Stream(size_t(pages - 1), key(' '));
    EXPECT_EQ(run_case(run).end, host::RunEnd::input_exhausted);
    run.stream.push_back(key(' '));
    o = run_case(run);
    EXPECT_EQ(o.end, host::RunEnd::terminated);
    EXPECT_NE(o.stdout_bytes.find("line " + std::to_string(lines - 1) + "\r\n"),
              std::string::npos);
  }
}

TEST(LimitDocuments, CopiesCarryEveryLine) {
  for (const DocumentRow& row : limit_documents()) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> records = records_of(*row.document);
    std::string stored, expansion;
    for (const std::string& r : records) {
      stored += r + "\r\n";
      expansion += expanded(r) + "\r\n";
    }

    Case hard;
    hard.document = row.document;
    hard.tail = " /h";
    hard.stream = {key('y')};
    Outcome o = run_case(hard);
    EXPECT_TRUE(o.printer_bytes == stored + "\x0C\x0C")
        << o.printer_bytes.size() << " bytes printed, " << stored.size() + 2
        << " expected";

    if (row.document == &documents().long_records) continue;  // past 128
    Case copies;
    copies.document = row.document;
    copies.stream = {extended(alt_f), key('y'), extended(alt_h), key('y')};
    o = run_case(copies);
    ASSERT_EQ(o.files.size(), 1u);
    EXPECT_EQ(o.files[0].first, "QOR23.TXT");
    EXPECT_TRUE(o.files[0].second == expansion)
        << o.files[0].second.size() << " bytes copied, " << expansion.size()
        << " expected";
    EXPECT_TRUE(o.printer_bytes == expansion)
        << o.printer_bytes.size() << " bytes printed, " << expansion.size()
        << " expected";
  }
}

}  // namespace
}  // namespace robustness
