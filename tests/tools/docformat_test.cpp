// The document format library: the MZ header at page and paragraph edges,
// the document header bytes, every error the checks report, and what two
// deliverables of different days may differ in.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "docformat.h"

using docformat::Error;
using docformat::Record;

namespace {

unsigned word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

// A viewer image of `size` bytes: an entry jump, the zero placeholder for
// the document header, then filler that is not zero.
std::vector<std::uint8_t> viewer_image(std::size_t size) {
  std::vector<std::uint8_t> image(size, 0x90);
  image[0] = 0xE9;
  for (std::size_t i = 3; i < 42 && i < size; ++i) image[i] = 0;
  return image;
}

// A small day document of the right shape: two chapters.
std::vector<Record> day_document() {
  return {
      "\t\t\t\t   December 5",          // 1
      " ",                               // 2
      " ",                               // 3
      " ",                               // 4
      std::string("\t \0Jude   1", 11),  // 5
      " ",                               // 6
      "\t   1. Jude, the servant",       // 7
      "\t  of Jesus Christ.",            // 8
      "\t   2. Mercy unto you.",         // 9
      " ",                               // 10
      std::string("\t \0" "3.John   1", 13),  // 11
      " ",                               // 12
      "\t   1. The elder.",              // 13
      " ",                               // 14
  };
}

// Runs `f` and returns the error it throws; fails the test if none.
template <typename F>
Error error_of(F f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return Error("", 0, "");
}

TEST(MzHeader, SizeFieldsAtPageAndParagraphEdges) {
  struct Case {
    std::size_t image_size;
    unsigned last_page_bytes;
    unsigned pages;
    unsigned min_extra;
  };
  const Case cases[] = {
      {511 - 64, 511, 1, 0x1000 - 28},   // file one byte short of a page
      {512 - 64, 0, 1, 0x1000 - 28},     // file exactly one page
      {513 - 64, 1, 2, 0x1000 - 29},     // one byte into the second page
      {0x7F0, (0x7F0 + 64) % 512, 5, 0x1000 - 0x7F},  // whole paragraphs
      {0x7F1, (0x7F1 + 64) % 512, 5, 0x1000 - 0x80},  // one byte more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image_size);
    auto file = docformat::deliverable(viewer_image(c.image_size), 1, {},
                                       "viewer.img", "dec01.txt");
    ASSERT_EQ(file.size(), 64 + c.image_size);
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_EQ(word(file, 0x02), c.last_page_bytes);
    EXPECT_EQ(word(file, 0x04), c.pages);
    EXPECT_EQ(word(file, 0x06), 0u);       // relocations
    EXPECT_EQ(word(file, 0x08), 4u);       // header paragraphs
    EXPECT_EQ(word(file, 0x0A), c.min_extra);
    EXPECT_EQ(word(file, 0x0C), 0xFFFFu);
    EXPECT_EQ(word(file, 0x0E), 0xFFF0u);  // SS
    EXPECT_EQ(word(file, 0x10), 0xFFFEu);  // SP
    EXPECT_EQ(word(file, 0x12), 0u);       // checksum
    EXPECT_EQ(word(file, 0x14), 0x0100u);  // IP
    EXPECT_EQ(word(file, 0x16), 0xFFF0u);  // CS
    EXPECT_EQ(word(file, 0x18), 0x40u);    // relocation table
    EXPECT_EQ(word(file, 0x1A), 0u);       // overlay
    for (std::size_t i = 0x1C; i < 0x40; ++i) EXPECT_EQ(file[i], 0) << i;
  }
}

TEST(DocumentHeader, BytesOfADay) {
  auto h = docformat::document_header(7, 0x0123);
  const std::uint8_t expected[39] = {
      0x23, 0x01, 0x1F, 0x4E, 0x20, 0xE0, 0x50, 0xE1, 0x07, 0xE2,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      'Q', 'O', 'R', '0', '7', '.', 'T', 'X', 'T', 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(h.begin(), h.end()),
            std::vector<std::uint8_t>(expected, expected + 39));
  auto late = docformat::document_header(31, 1);
  EXPECT_EQ(late[0x22 - 3], '3');
  EXPECT_EQ(late[0x23 - 3], '1');
}

TEST(Records, ImageIsHeaderThenLengthPrefixedRecords) {
  std::vector<Record> records = {"ab", "", std::string("\t\0", 2)};
  auto image = docformat::document_image(2, records);
  const std::vector<std::uint8_t> body = {2, 'a', 'b', 0, 2, '\t', 0};
  ASSERT_EQ(image.size(), 39 + body.size());
  EXPECT_EQ(word(image, 0), 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 39, image.end()), body);
}

TEST(Format, AcceptsLinesAtTheLimits) {
  std::string bytes = std::string(128, 'x') + "\n" +    // 128, no tab
                      "\t" + std::string(120, 'x') + "\n" +  // 121 + one tab
                      std::string(16, '\t') + "\n" +   // 16 tabs: 128
                      "\n";                            // empty line
  auto records = docformat::parse_reading(bytes, "f.txt");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3], "");
  EXPECT_TRUE(docformat::parse_reading("", "f.txt").empty());
  std::string many;
  for (int i = 0; i < 32767; ++i) many += "a\n";
  EXPECT_EQ(docformat::parse_reading(many, "f.txt").size(), 32767u);
  EXPECT_NO_THROW(docformat::check_conventions(day_document(), "d.txt", 5));
}

TEST(Format, ErrorsNameFileLineAndFault) {
  std::string many;
  for (int i = 0; i < 32768; ++i) many += "a\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t line;
    const char* message;
  };
  const Case cases[] = {
      {"no final LF", "a\nb", 2, "does not end with LF"},
      {"CR", "a\nb\r\n", 2, "CR (0Dh) at column 2"},
      {"255 bytes", "a\n" + std::string(255, 'x') + "\n", 2, "at most 254"},
      {"129 bytes", std::string(129, 'x') + "\n", 1, "128"},
      {"tabs", "\t" + std::string(121, 'x') + "\n", 1, "129 bytes with its tabs"},
      {"32768 lines", many, 32768, "more than 32767 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Error e = error_of([&] { docformat::parse_reading(c.bytes, "r/f.txt"); });
    EXPECT_EQ(e.file(), "r/f.txt");
    EXPECT_EQ(e.line(), c.line);
    EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()),
              "r/f.txt:" + std::to_string(c.line) + ": " + e.message());
  }
}

TEST(Conventions, ErrorsNameTheLineAndTheRule) {
  // Each case edits the good document: line `at` (1-based) is replaced by
  // `with`, or, with `insert`, `with` goes in before it.
  struct Case {
    const char* what;
    std::size_t at;
    std::string with;
    bool insert;
    std::size_t line;
    const char* message;
  };
  const std::string heading("\t \0Jude   1", 11);
  const Case cases[] = {
      {"empty record", 2, "", false, 2, "empty"},
      {"two blanks", 10, "  ", false, 10, "exactly one blank"},
      {"no dated heading", 1, "\t   1. In the beginning", false, 1,
       "does not open with its dated heading"},
      {"bad dated heading", 1, "\t\t\t\t   December 32", false, 1,
       "dated heading is not"},
      {"second dated heading", 9, "\t\t\t\t  December 12", false, 9,
       "line 1 only"},
      {"line 3 not blank", 3, "\t   1. Text", false, 3, "lines 2 to 4"},
      {"first heading late", 5, " ", false, 5, "first chapter heading"},
      {"last line not blank", 14, "\t   2. More.", false, 14,
       "last line must be a blank"},
      {"blank between verses", 8, " ", true, 8, "a blank line stands only"},
      {"no blank after heading", 6, "\t   1. Text", false, 5,
       "blank line directly before and after"},
      {"bad heading", 11, std::string("\t \0" "3 John   1", 13), false, 11,
       "chapter heading is not"},
      {"unaligned chapter", 11, std::string("\t \0" "John 1", 9), false, 11,
       "chapter heading is not"},
      {"verse shape", 9, "\t   2 Mercy", false, 9, "verse line is not"},
      {"continuation after blank", 13, "\t  The elder.", false, 13,
       "continuation line must follow"},
      {"control byte", 9, "\t   2. Me\x01rcy", false, 9,
       "byte 01h at column 10 is outside 20h-7Eh"},
      {"chapter mark in text", 8, std::string("\t  of\0", 6), false, 8,
       "byte 00h at column 6"},
      {"high byte", 8, "\t  of \xE0", false, 8, "byte E0h"},
      {"trailing blank", 8, "\t  of Jesus ", false, 8, "ends in a blank"},
      {"double blank", 8, "\t   of Jesus", false, 8, "verse line is not"},
      {"no opening tab", 8, "of Jesus", false, 8, "does not open with a tab"},
      {"too wide", 8, "\t  " + std::string(77, 'x'), false, 8, "79 columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> records = day_document();
    if (c.insert) {
      records.insert(records.begin() + (c.at - 1), c.with);
    } else {
      records[c.at - 1] = c.with;
    }
    Error e = error_of([&] { docformat::check_conventions(records, "d.txt"); });
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
  }

  Error wrong_day = error_of(
      [&] { docformat::check_conventions(day_document(), "d.txt", 6); });
  EXPECT_STREQ(wrong_day.what(),
               "d.txt:1: the dated heading names December 5, not December 6");

  // One chapter is too few; six too many.
  const std::vector<Record> good = day_document();
  std::vector<Record> one(good.begin(), good.begin() + 10);
  std::vector<Record> six = day_document();
  for (int i = 0; i < 4; ++i) {
    six.insert(six.end() - 1, {" ", heading, " ", "\t   1. Amen."});
  }
  for (const auto& c : {std::pair{one, "has 1"}, std::pair{six, "has 6"}}) {
    Error e = error_of([&] { docformat::check_conventions(c.first, "d.txt"); });
    EXPECT_EQ(e.line(), 0u);
    EXPECT_NE(e.message().find(c.second), std::string::npos) << e.what();
  }
  EXPECT_EQ(
      error_of([] { docformat::check_conventions({}, "d.txt"); }).line(), 0u);
}

TEST(Deliverable, RefusesImagesThatDoNotFit) {
  const std::vector<Record> five = {"abcd"};  // 5 bytes as a record
  EXPECT_NO_THROW(docformat::deliverable(
      viewer_image(docformat::max_image_size - 5), 1, five, "v.img", "d.txt"));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> viewer;
    const char* file;
    const char* message;
  };
  std::vector<std::uint8_t> bound = viewer_image(100);
  bound[41] = 0x01;
  const Case cases[] = {
      {"too big", viewer_image(docformat::max_image_size - 4), "d.txt",
       "2 KB stack"},
      {"too short", viewer_image(41), "v.img", "too few"},
      {"placeholder used", bound, "v.img", "01h at offset 41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Error e = error_of(
        [&] { docformat::deliverable(c.viewer, 1, five, "v.img", "d.txt"); });
    EXPECT_EQ(e.file(), c.file);
    EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
  }
}

TEST(Deliverable, DaysDifferOnlyInSizesCountDigitsAndRecords) {
  const std::size_t viewer_size = 0xFD3;
  std::vector<std::uint8_t> viewer = viewer_image(viewer_size);
  std::vector<Record> a = day_document();
  std::vector<Record> b = day_document();
  b[0] = "\t\t\t\t  December 23";
  b.insert(b.end() - 1, 300, "\t  " + std::string(60, 'y'));
  auto one = docformat::deliverable(viewer, 5, a, "v.img", "a.txt");
  auto two = docformat::deliverable(viewer, 23, b, "v.img", "b.txt");

  const std::size_t allowed[] = {0x02, 0x03, 0x04, 0x05, 0x0A, 0x0B,  // MZ
                                 0x40 + 3, 0x40 + 4,          // line_count
                                 0x40 + 0x22, 0x40 + 0x23};   // day digits
  const std::size_t records_at = 0x40 + viewer_size;
  for (std::size_t i = 0; i < records_at; ++i) {
    bool may_differ = std::find(std::begin(allowed), std::end(allowed), i) !=
                      std::end(allowed);
    if (!may_differ) {
      EXPECT_EQ(one[i], two[i]) << "offset " << i;
    }
  }
  EXPECT_NE(word(one, 0x04), word(two, 0x04));
  EXPECT_EQ(word(one, 0x43), a.size());
  EXPECT_EQ(word(two, 0x43), b.size());
  EXPECT_EQ(std::string(one.begin() + 0x5F, one.begin() + 0x68), "QOR05.TXT");
  EXPECT_EQ(std::string(two.begin() + 0x5F, two.begin() + 0x68), "QOR23.TXT");
  EXPECT_EQ(std::vector<std::uint8_t>(one.begin() + records_at, one.end()),
            docformat::record_bytes(a));
  EXPECT_EQ(std::vector<std::uint8_t>(two.begin() + records_at, two.end()),
            docformat::record_bytes(b));
}

}  // namespace
