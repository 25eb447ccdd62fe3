// Whole runs of the viewer through the session runner and the viewer driver,
// on a small document, and the comparison of two results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_session.h"
#include "session.h"
#include "viewer_driver.h"

namespace host_session {
namespace {

using namespace session;

// A header as the build writes it, then one record per line.
std::vector<uint8_t> small_document(const std::vector<std::string>& lines) {
  std::vector<uint8_t> doc(39, 0);
  doc[0] = uint8_t(lines.size());
  doc[1] = uint8_t(lines.size() >> 8);
  const uint8_t attributes[] = {0x1F, 0x4E, 0x20, 0xE0, 0x50, 0xE1, 0x07, 0xE2};
  std::copy(std::begin(attributes), std::end(attributes), doc.begin() + 2);
  const std::string name = "QOR23.TXT";
  std::copy(name.begin(), name.end(), doc.begin() + 28);
  for (const std::string& line : lines) {
    doc.push_back(uint8_t(line.size()));
    doc.insert(doc.end(), line.begin(), line.end());
  }
  return doc;
}

const std::vector<std::string> lines = {"\t    December 23", " ", "\tfirst line",
                                        "\tsecond line"};

TEST(RunOnHost, OpensAndQuitsOnEveryAdapter) {
  const struct {
    Adapter adapter;
    uint8_t start, end;
  } cases[] = {{Adapter::ega_colour, 0x06, 0x07},
               {Adapter::cga, 0x06, 0x07},
               {Adapter::hercules, 0x0B, 0x0C}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.adapter));
    session::Run run;
    run.adapter = c.adapter;
    run.script = {snapshot(), key(0x1B)};
    Result r = run_on_host(run, small_document(lines));
    EXPECT_EQ(r.end, End::terminated);
    EXPECT_EQ(r.return_code, 0);
    ASSERT_EQ(r.snapshots.size(), 2u);
    const Snapshot& open = r.snapshots[0];
    EXPECT_EQ(open.row_text(2).substr(8, 10), "first line");
    EXPECT_EQ(open.cursor_start & 0x20, 0x20);  // hidden while it runs
    const Snapshot& after = r.snapshots[1];
    for (int row : {0, 2, 24}) {
      EXPECT_EQ(after.row_text(row), std::string(80, ' '));
      EXPECT_EQ(after.attribute(row, 10), 0x07);
    }
    EXPECT_EQ(after.cursor_start, c.start);
    EXPECT_EQ(after.cursor_end, c.end);
    EXPECT_EQ(after.border, 0);
  }
}

TEST(RunOnHost, ScriptEndAndStandardOutputAndFiles) {
  session::Run run;
  run.tail = " /x";  // no switch of ours: the usage text, then the end
  Result usage = run_on_host(run, small_document(lines));
  EXPECT_EQ(usage.end, End::terminated);
  EXPECT_EQ(usage.snapshots.size(), 1u);
  // CR LF, 146 bytes over rows 1 and 2, CR LF, then the message.
  EXPECT_EQ(usage.snapshots[0].row_text(1).substr(0, 8), "Com File");
  EXPECT_EQ(usage.snapshots[0].row_text(3).substr(0, 19), "Unknown Parameter. ");
  EXPECT_EQ(usage.snapshots[0].cursor_row, 3);
  EXPECT_EQ(usage.snapshots[0].cursor_column, 18);

  run.tail = "";
  run.redirect_stdout = true;
  run.script = {extended(scan::alt_f), key('y')};
  Result copy = run_on_host(run, small_document(lines));
  EXPECT_EQ(copy.end, End::script_ended);
  ASSERT_EQ(copy.files.count("QOR23.TXT"), 1u);
  EXPECT_EQ(copy.files.at("QOR23.TXT").substr(0, 17), "            Decem");
  EXPECT_NE(copy.stdout_bytes.find("Do you wish to continue?"), std::string::npos);
}

TEST(RunOnHost, EveryRunStartsFromFreshRecords) {
  // A repeat find with nothing found before stays on page one. After a run
  // that paged on and found a text, the same script must give the same
  // result: no top line and no find text carried over.
  std::vector<std::string> many(60, "\tline");
  many[30] = "\tneedle";
  const std::vector<uint8_t> doc = small_document(many);
  session::Run repeat;
  repeat.script = {extended(scan::f8), snapshot()};
  session::Run find;
  find.script = {extended(scan::page_down), keys("fneedle\r"), snapshot()};

  Result before = run_on_host(repeat, doc);
  Result found = run_on_host(find, doc);
  Result after = run_on_host(repeat, doc);
  EXPECT_EQ(found.snapshots[0].row_text(6).substr(8, 6), "needle");
  EXPECT_EQ(after.snapshots[0].row_text(6).substr(8, 4), "line");
  EXPECT_FALSE(first_difference(before, after));
}

TEST(ViewerDriver, ReadsBackTheRunAndKeepsWritesInTextMemory) {
  ViewerDriver v;
  v.document(small_document(lines)).script({key(0x1B)});
  EXPECT_EQ(v.run(), host::RunEnd::terminated);
  EXPECT_TRUE(v.script_used_up());
  EXPECT_EQ(v.machine().writes_outside_text_memory(), 0u);
  EXPECT_EQ(v.mode_control_writes(), (std::vector<uint8_t>{0x09, 0x09}));
  EXPECT_EQ(v.cursor_shape(), 0x0607);
  EXPECT_EQ(v.row_text(0), std::string(80, ' '));
  EXPECT_FALSE(v.file("QOR23.TXT"));
}

TEST(ScreenDump, IsExactAndReadable) {
  Snapshot s;
  for (int i = 0; i < 2000; ++i) {
    s.cells[i * 2] = ' ';
    s.cells[i * 2 + 1] = 0x1F;
  }
  s.cells[0] = 'A';
  s.cells[2] = '\\';
  s.cells[4] = 0x18;
  s.cells[7] = 0x4E;
  s.cursor_row = 24;
  s.cursor_column = 34;
  s.cursor_start = 0x20;
  s.border = 1;
  std::string dump = screen_dump(s);
  EXPECT_EQ(dump.substr(0, 32), "cursor 24,34 shape 2000 border 1");
  EXPECT_NE(dump.find("\n00 |A\\\\\\x18 "), std::string::npos);
  EXPECT_NE(dump.find("\n    1F*3 4E 1F*76\n"), std::string::npos);
  EXPECT_TRUE(matches_golden(dump, "screen-dump-format"));
}

TEST(FirstDifference, NamesTheFirstFieldThatDiffers) {
  Result base;
  base.snapshots.resize(2);
  base.stdout_bytes = "abc";
  base.printer_bytes = "p";
  base.files["QOR23.TXT"] = "text";
  EXPECT_FALSE(first_difference(base, base));

  const struct {
    const char* expect;
    void (*change)(Result&);
  } cases[] = {
      {"end: terminated vs broken", [](Result& r) { r.end = End::broken; }},
      {"return code", [](Result& r) { r.return_code = 1; }},
      {"snapshots: 2 vs 1", [](Result& r) { r.snapshots.pop_back(); }},
      {"snapshot 1: row 3 column 5 attribute 00h vs 07h",
       [](Result& r) { r.snapshots[1].cells[(3 * 80 + 5) * 2 + 1] = 7; }},
      {"snapshot 0: cursor 0,0 vs 24,34",
       [](Result& r) {
         r.snapshots[0].cursor_row = 24;
         r.snapshots[0].cursor_column = 34;
       }},
      {"snapshot 0: cursor shape", [](Result& r) { r.snapshots[0].cursor_start = 0x20; }},
      {"snapshot 1: border 0 vs 1", [](Result& r) { r.snapshots[1].border = 1; }},
      {"standard output differs at byte 1", [](Result& r) { r.stdout_bytes = "aXc"; }},
      {"standard output differs at byte 3", [](Result& r) { r.stdout_bytes += "d"; }},
      {"printer differs at byte 0", [](Result& r) { r.printer_bytes = ""; }},
      {"file QOR23.TXT differs at byte 2", [](Result& r) { r.files["QOR23.TXT"] = "tent"; }},
      {"file QOR23.TXT only in the first", [](Result& r) { r.files.clear(); }},
      {"file X only in the second", [](Result& r) { r.files["X"] = ""; }},
  };
  for (const auto& c : cases) {
    Result other = base;
    c.change(other);
    auto d = first_difference(base, other);
    ASSERT_TRUE(d) << c.expect;
    EXPECT_EQ(d->rfind(c.expect, 0), 0u) << *d;
  }
}

}  // namespace
}  // namespace host_session
