// Documents for the viewer tests: small ones built from records in the test,
// and the real day readings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "docformat.h"

namespace fixtures {

// A document of day 23's header with these records.
inline std::vector<uint8_t> document(const std::vector<std::string>& records) {
  return docformat::document_image(23, records);
}

// A document of `count` lines "line 0", "line 1", ...
inline std::vector<uint8_t> numbered_lines(int count) {
  std::vector<std::string> records;
  for (int i = 0; i < count; ++i) records.push_back("line " + std::to_string(i));
  return document(records);
}

// The day's reading as the day program embeds it.
inline std::vector<uint8_t> day(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "/dec%02d.txt", day);
  return docformat::document_image(
      day, docformat::read_reading(std::string(QOR_READINGS_DIR) + name));
}

// The header with one field changed: byte `offset` of the 39 (0 = line_count
// low byte; 2 normal_attribute, 3 status_attribute, 4..9 the mark pairs).
inline std::vector<uint8_t> with_header_byte(std::vector<uint8_t> image,
                                             size_t offset, uint8_t value) {
  image.at(offset) = value;
  return image;
}

}  // namespace fixtures
