// Line access over the embedded document: the walk of locate_line over
// records of every length, and tab expansion into the buffer that shares the
// command-tail bytes of the program segment.
#include <gtest/gtest.h>

#include <string>

#include "document.h"
#include "fixtures.h"
#include "machine.h"
#include "run_routine.h"

namespace {

std::string bytes(const uint8_t* p, size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

TEST(LocateLine, StepsOverLongestEmptyAndShortRecords) {
  const std::string longest(254, 'L');
  host::Machine m;
  m.load_document(fixtures::document({longest, "", "x", "", "last"}));
  const uint8_t* first = m.document().first_record();
  const uint8_t* image_end = m.document().header() + m.document().size();
  const uint8_t* found[6] = {};
  routine::run(m, [&] {
    for (uint16_t n = 1; n <= 5; ++n) found[n] = locate_line(n);
  });
  EXPECT_EQ(found[1], first);
  EXPECT_EQ(found[2], first + 255);  // over the 254-byte record
  EXPECT_EQ(found[3], first + 256);  // an empty record is one byte
  EXPECT_EQ(found[4], first + 258);
  EXPECT_EQ(found[5], first + 259);
  // The last record's last text byte is the last byte of the image.
  EXPECT_EQ(found[5] + 1 + *found[5], image_end);

  const uint8_t* text = nullptr;
  uint16_t length = 0;
  routine::run(m, [&] { length = record_length(found[1], &text); });
  EXPECT_EQ(length, 254);
  EXPECT_EQ(text, first + 1);
}

TEST(LocateLine, FirstLineOfEmptyDocumentReadsNothing) {
  host::Machine m;
  m.load_document(fixtures::numbered_lines(0));
  const uint8_t* found = nullptr;
  // The document block ends at the header: reading a byte would be caught
  // by the address sanitizer.
  routine::run(m, [&] { found = locate_line(1); });
  EXPECT_EQ(found, m.document().first_record());
}

struct ExpandCase {
  const char* name;
  std::string line;
  std::string expanded;
};

TEST(ExpandTabs, TableOfLines) {
  const std::string eight(8, ' ');
  const ExpandCase cases[] = {
      {"tab mid-line", "ab\tc", "ab" + eight + "c"},
      {"tab alone", "\t", eight},
      {"dated heading", "\t\t\t\t  December 23",
       eight + eight + eight + eight + "  December 23"},
      {"chapter and attribute marks pass", std::string("\0\xE0\xE1\xE2", 4),
       std::string("\0\xE0\xE1\xE2", 4)},
      {"empty record", "", ""},
      {"121 bytes with one tab fill the buffer",
       std::string(60, 'a') + "\t" + std::string(60, 'b'),
       std::string(60, 'a') + eight + std::string(60, 'b')},
      {"128 bytes fill the buffer", std::string(128, 'z'), std::string(128, 'z')},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::Machine m;
    m.load_document(fixtures::document({c.line, "next"}));
    const uint8_t* first = m.document().first_record();
    Expansion e{};
    routine::run(m, [&] {
      e = expand_tabs(first + 1, static_cast<uint16_t>(c.line.size()));
    });
    EXPECT_EQ(e.bytes, m.program_segment().tail_area());
    EXPECT_EQ(bytes(e.bytes, e.length), c.expanded);
    EXPECT_EQ(e.next, first + 1 + c.line.size());  // the next length byte
  }
}

TEST(ExpandTabs, LinePastTheFormatStopsAt128Bytes) {
  // Outside the format; the viewer cuts the line rather than write past the
  // buffer into the program image (the sanitizer sees any write past it).
  const std::string lines[] = {std::string(254, 'x'), std::string(20, '\t')};
  for (const std::string& line : lines) {
    host::Machine m;
    m.load_document(fixtures::document({line}));
    const uint8_t* first = m.document().first_record();
    Expansion e{};
    routine::run(m, [&] {
      e = expand_tabs(first + 1, static_cast<uint16_t>(line.size()));
    });
    EXPECT_EQ(e.length, 128);
    EXPECT_EQ(e.next, first + 1 + line.size());
  }
}

TEST(ExpandTabs, ShorterSecondExpansionLeavesTheRestBehind) {
  host::Machine m;
  m.load_document(fixtures::document({"abcdefghijkl", "xy"}));
  const uint8_t* first = m.document().first_record();
  Expansion a{}, b{};
  routine::run(m, [&] {
    a = expand_tabs(first + 1, 12);
    b = expand_tabs(a.next + 1, 2);
  });
  EXPECT_EQ(b.bytes, a.bytes);
  EXPECT_EQ(b.length, 2);
  EXPECT_EQ(b.next, first + 16);
  // Overwritten from the start; the rest of the first line stays behind.
  EXPECT_EQ(bytes(b.bytes, 12), "xycdefghijkl");
}

}  // namespace
