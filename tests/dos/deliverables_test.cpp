// The 31 built deliverables, byte for byte: the MZ header, the viewer image
// with its document header, and the records of the day's reading right
// behind the image. Before the first record every day program is the same
// viewer but for line_count and the two day digits of the copy's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docformat.h"

namespace {

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string day_file(const char* pattern, int day) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, day);
  return name;
}

TEST(Deliverables, AreTheViewerImageTheHeaderAndTheDaysRecords) {
  const std::vector<uint8_t> viewer = read_bytes(QOR_DOS_VIEWER_IMAGE);
  ASSERT_GT(viewer.size(), 42u);
  std::vector<uint8_t> first_day_image;
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::vector<uint8_t> exe = read_bytes(
        std::string(QOR_DOS_PROGRAMS_DIR) + day_file("/QOR%02d.EXE", day));
    const auto records = docformat::read_reading(
        std::string(QOR_READINGS_DIR) + day_file("/dec%02d.txt", day));
    const std::vector<uint8_t> record_bytes = docformat::record_bytes(records);
    ASSERT_EQ(exe.size(), 64 + viewer.size() + record_bytes.size());

    const auto mz = docformat::mz_header(exe.size() - 64);
    EXPECT_TRUE(std::equal(mz.begin(), mz.end(), exe.begin()));
    const std::vector<uint8_t> image(exe.begin() + 64, exe.end());
    EXPECT_EQ(image[0], 0xE9);  // the near jump over the header
    const auto header =
        docformat::document_header(day, static_cast<uint16_t>(records.size()));
    EXPECT_TRUE(std::equal(header.begin(), header.end(), image.begin() + 3));
    EXPECT_TRUE(std::equal(viewer.begin() + 42, viewer.end(), image.begin() + 42));
    EXPECT_TRUE(std::equal(record_bytes.begin(), record_bytes.end(),
                           image.begin() + viewer.size()));

    std::vector<uint8_t> before_records(image.begin(), image.begin() + viewer.size());
    if (first_day_image.empty()) {
      first_day_image = before_records;
      continue;
    }
    for (size_t offset = 0; offset < before_records.size(); ++offset) {
      const bool may_differ = offset == 3 || offset == 4 ||  // line_count
                              offset == 0x22 || offset == 0x23;  // day digits
      if (!may_differ) {
        ASSERT_EQ(before_records[offset], first_day_image[offset])
            << "image offset " << offset;
      }
    }
  }
}

}  // namespace
