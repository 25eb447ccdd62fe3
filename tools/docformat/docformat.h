// Reading files and the bytes built from them: the records of a day
// document, the checks of the document format and of the day-document
// conventions, the 39-byte document header, the host document image and the
// MZ deliverable that binds a viewer image to a document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace docformat {

// A fault in an input: the file, the 1-based line (0 when the fault is in no
// one line) and one sentence saying what is wrong. what() gives
// "file:line: sentence" (or "file: sentence").
class Error : public std::runtime_error {
 public:
  Error(std::string file, std::size_t line, std::string message);
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  std::size_t line_;
  std::string message_;
};

// One line of a document: its text bytes without the line end.
using Record = std::string;

// Splits the bytes of a reading file into records, one per LF-ended line,
// and checks the format limits: no CR, a final LF, at most 254 bytes a line,
// at most 128 once each tab is expanded to 8 blanks, at most 32,767 lines.
// `file` names the file in errors.
std::vector<Record> parse_reading(std::string_view bytes,
                                  const std::string& file);

// Reads and parses a reading file.
std::vector<Record> read_reading(const std::string& path);

// Checks the conventions of a day document: the dated heading as line 1
// and nowhere else, one-blank lines where (and only where) they belong,
// two to five chapter headings, verse and continuation lines, the byte
// ranges, no trailing blank, every line within one 80-column row.
// With `day` from 1 to 31 the dated heading must name that day.
void check_conventions(const std::vector<Record>& records,
                       const std::string& file, int day = 0);

constexpr std::size_t header_size = 39;
constexpr std::size_t mz_header_size = 64;

// The DocumentHeader bytes of day `day` (1 to 31) for `line_count` lines.
std::array<std::uint8_t, header_size> document_header(int day,
                                                      std::uint16_t line_count);

// The records as the viewer walks them: each a length byte and its text.
std::vector<std::uint8_t> record_bytes(const std::vector<Record>& records);

// The document image of the host programs: the header, then the records.
std::vector<std::uint8_t> document_image(int day,
                                         const std::vector<Record>& records);

// The 64-byte MZ header of a single-segment program whose image (everything
// loaded at offset 100h) has `image_size` bytes.
std::array<std::uint8_t, mz_header_size> mz_header(std::size_t image_size);

// The largest image that leaves room for the 256-byte program segment
// prefix below it and a 2 KB stack above it in one 64 KB segment.
constexpr std::size_t max_image_size = 0x10000 - 0x100 - 0x800;

// The deliverable: the MZ header, the viewer image with the document header
// written into its offsets 3 to 41 (which must hold zeros), then the records.
// `image_file` and `reading_file` name the inputs in errors.
std::vector<std::uint8_t> deliverable(const std::vector<std::uint8_t>& viewer,
                                      int day,
                                      const std::vector<Record>& records,
                                      const std::string& image_file,
                                      const std::string& reading_file);

}  // namespace docformat
