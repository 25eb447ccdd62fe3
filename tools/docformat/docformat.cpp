// The document format, the day-document conventions and the bytes that the
// binder writes. Every check reports the first fault it meets, by line.
#include "docformat.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "document.h"

namespace docformat {

namespace {

std::string located(const std::string& file, std::size_t line,
                    const std::string& message) {
  if (line == 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

std::string hex_byte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

void put16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A number of one to three digits without a leading zero, filling `text`.
bool is_number(std::string_view text) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

enum class Shape { dated, blank, heading, verse, continuation };

// The shape of one record, or an error sentence when it has none.
struct Classified {
  Shape shape;
  std::string fault;
};

// Text that follows the opening of a verse or continuation line: printable
// ASCII, starting and ending with a non-blank.
std::string text_fault(std::string_view text, std::size_t column) {
  if (text.empty()) return "the line has no text after its opening";
  if (text.front() == ' ') {
    return "the text has a blank too many at column " +
           std::to_string(column + 1);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c > 0x7E) {
      return "byte " + hex_byte(c) + " at column " +
             std::to_string(column + i + 1) + " is outside 20h-7Eh";
    }
  }
  if (text.back() == ' ') return "the line ends in a blank";
  return {};
}

bool dated_heading_shape(std::string_view r, int* day) {
  if (r.substr(0, 4) != "\t\t\t\t") return false;
  std::size_t at = 4;
  while (at < r.size() && r[at] == ' ') ++at;
  std::size_t blanks = at - 4;
  if (blanks < 1 || blanks > 3) return false;
  std::string_view rest = r.substr(at);
  if (rest.substr(0, 9) != "December ") return false;
  std::string_view digits = rest.substr(9);
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return false;
  int value = 0;
  for (char c : digits) {
    if (!is_digit(c)) return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 31) return false;
  *day = value;
  return true;
}

Classified classify(std::string_view r) {
  int day = 0;
  if (r.empty()) {
    return {Shape::blank, "the line is empty; a blank line holds one blank"};
  }
  if (r == " ") return {Shape::blank, {}};
  if (r[0] == ' ') return {Shape::blank, "a blank line holds exactly one blank"};
  if (r[0] != '\t') {
    return {Shape::verse, "the line does not open with a tab"};
  }
  if (r.substr(0, 4) == "\t\t\t\t") {
    if (dated_heading_shape(r, &day)) return {Shape::dated, {}};
    return {Shape::dated,
            "the dated heading is not four tabs, one to three blanks and "
            "\"December\" with a day from 1 to 31"};
  }
  if (r.substr(0, 3) == std::string_view("\t \0", 3)) {
    // Name: letters, optionally behind a digit and a full stop; then the
    // chapter number right-aligned in four columns.
    std::string_view rest = r.substr(3);
    Classified bad{Shape::heading,
                   "the chapter heading is not a tab, a blank, 00h, a book "
                   "name and a chapter number in four columns"};
    if (rest.size() < 5) return bad;
    std::string_view name = rest.substr(0, rest.size() - 4);
    std::string_view number = rest.substr(rest.size() - 4);
    std::size_t start = 0;
    if (name.size() > 2 && is_digit(name[0]) && name[1] == '.') start = 2;
    if (start == name.size()) return bad;
    for (std::size_t i = start; i < name.size(); ++i) {
      if (!is_letter(name[i])) return bad;
    }
    std::size_t blanks = number.find_first_not_of(' ');
    if (blanks == 0 || blanks == std::string_view::npos ||
        !is_number(number.substr(blanks))) {
      return bad;
    }
    return {Shape::heading, {}};
  }
  if (r.substr(0, 4) == "\t   ") {
    std::size_t dot = r.find('.', 4);
    if (dot == std::string_view::npos || !is_number(r.substr(4, dot - 4)) ||
        dot + 1 >= r.size() || r[dot + 1] != ' ') {
      return {Shape::verse,
              "the verse line is not a tab, three blanks, a verse number, a "
              "full stop and a blank before its text"};
    }
    return {Shape::verse, text_fault(r.substr(dot + 2), dot + 2)};
  }
  if (r.substr(0, 3) == "\t  ") {
    return {Shape::continuation, text_fault(r.substr(3), 3)};
  }
  return {Shape::verse,
          "the line is no dated heading, blank line, chapter heading, verse "
          "line or continuation line"};
}

}  // namespace

Error::Error(std::string file, std::size_t line, std::string message)
    : std::runtime_error(located(file, line, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

std::vector<Record> parse_reading(std::string_view bytes,
                                  const std::string& file) {
  std::vector<Record> records;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t line = records.size() + 1;
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      throw Error(file, line, "the last line does not end with LF");
    }
    std::string_view text = bytes.substr(at, end - at);
    if (std::size_t cr = text.find('\r'); cr != std::string_view::npos) {
      throw Error(file, line,
                  "the line holds a CR (0Dh) at column " +
                      std::to_string(cr + 1) + "; lines end with LF alone");
    }
    if (text.size() > max_record_length) {
      throw Error(file, line,
                  "the line has " + std::to_string(text.size()) +
                      " bytes; a line holds at most " +
                      std::to_string(max_record_length));
    }
    std::size_t tabs = 0;
    for (char c : text) tabs += c == '\t';
    std::size_t expanded = text.size() + (tab_width - 1) * tabs;
    if (expanded > expansion_buffer_size) {
      throw Error(file, line,
                  "the line takes " + std::to_string(expanded) +
                      " bytes with its tabs expanded; at most " +
                      std::to_string(expansion_buffer_size) + " fit");
    }
    if (line > max_line_count) {
      throw Error(file, line,
                  "the document has more than " +
                      std::to_string(max_line_count) + " lines");
    }
    records.emplace_back(text);
    at = end + 1;
  }
  return records;
}

std::vector<Record> read_reading(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path, 0, "cannot open the file");
  std::string bytes{std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>()};
  if (in.bad()) throw Error(path, 0, "cannot read the file");
  return parse_reading(bytes, path);
}

void check_conventions(const std::vector<Record>& records,
                       const std::string& file, int day) {
  if (records.empty()) {
    throw Error(file, 0, "the document is empty; a day document opens with "
                         "its dated heading");
  }
  std::vector<Shape> shapes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    Classified c = classify(records[i]);
    if (!c.fault.empty()) throw Error(file, i + 1, c.fault);
    std::size_t tabs = 0;
    for (char ch : records[i]) tabs += ch == '\t';
    std::size_t columns = records[i].size() + (tab_width - 1) * tabs;
    if (columns > 79) {
      throw Error(file, i + 1,
                  "the line takes " + std::to_string(columns) +
                      " columns; a line must fit one row with room for CR LF "
                      "(79 columns)");
    }
    shapes.push_back(c.shape);
  }
  auto is = [&](std::size_t i, Shape s) {
    return i < shapes.size() && shapes[i] == s;
  };
  if (!is(0, Shape::dated)) {
    throw Error(file, 1, "the document does not open with its dated heading");
  }
  if (day != 0) {
    int named = 0;
    dated_heading_shape(records[0], &named);
    if (named != day) {
      throw Error(file, 1,
                  "the dated heading names December " + std::to_string(named) +
                      ", not December " + std::to_string(day));
    }
  }
  if (records.size() < 6) {
    throw Error(file, 0, "the document is too short for a day document");
  }
  for (std::size_t i = 1; i <= 3; ++i) {
    if (!is(i, Shape::blank)) {
      throw Error(file, i + 1, "lines 2 to 4 must be blank lines");
    }
  }
  if (!is(4, Shape::heading)) {
    throw Error(file, 5, "line 5 must be the first chapter heading");
  }
  std::size_t last = shapes.size() - 1;
  if (!is(last, Shape::blank)) {
    throw Error(file, last + 1, "the last line must be a blank line");
  }
  std::size_t headings = 0;
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    switch (shapes[i]) {
      case Shape::dated:
        throw Error(file, i + 1, "a dated heading belongs in line 1 only");
      case Shape::heading:
        ++headings;
        if (!is(i - 1, Shape::blank) || !is(i + 1, Shape::blank)) {
          throw Error(file, i + 1,
                      "a chapter heading needs a blank line directly before "
                      "and after it");
        }
        break;
      case Shape::blank:
        if (i > 3 && i != last && !is(i - 1, Shape::heading) &&
            !is(i + 1, Shape::heading)) {
          throw Error(file, i + 1,
                      "a blank line stands only in lines 2 to 4, around a "
                      "chapter heading and at the end");
        }
        break;
      case Shape::verse:
        if (!is(i - 1, Shape::blank) && !is(i - 1, Shape::verse) &&
            !is(i - 1, Shape::continuation)) {
          throw Error(file, i + 1,
                      "a verse line must follow a blank line, a verse line or "
                      "a continuation line");
        }
        break;
      case Shape::continuation:
        if (!is(i - 1, Shape::verse) && !is(i - 1, Shape::continuation)) {
          throw Error(file, i + 1,
                      "a continuation line must follow a verse line or "
                      "another continuation line");
        }
        break;
    }
  }
  if (headings < 2 || headings > 5) {
    throw Error(file, 0,
                "a day document has 2 to 5 chapter headings; this one has " +
                    std::to_string(headings));
  }
}

std::array<std::uint8_t, header_size> document_header(
    int day, std::uint16_t line_count) {
  if (day < 1 || day > 31) {
    throw std::invalid_argument("day " + std::to_string(day) +
                                " is not from 1 to 31");
  }
  std::array<std::uint8_t, header_size> bytes{};
  static_assert(sizeof(DocumentHeader) == header_size);
  auto at = [&](std::size_t field) {
    return bytes.data() + field;
  };
  put16(at(offsetof(DocumentHeader, line_count)), line_count);
  *at(offsetof(DocumentHeader, normal_attribute)) = 0x1F;
  *at(offsetof(DocumentHeader, status_attribute)) = 0x4E;
  *at(offsetof(DocumentHeader, mark1_attribute)) = 0x20;
  *at(offsetof(DocumentHeader, mark1_char)) = 0xE0;
  *at(offsetof(DocumentHeader, mark2_attribute)) = 0x50;
  *at(offsetof(DocumentHeader, mark2_char)) = 0xE1;
  *at(offsetof(DocumentHeader, mark3_attribute)) = 0x07;
  *at(offsetof(DocumentHeader, mark3_char)) = 0xE2;
  char name[10];
  std::snprintf(name, sizeof name, "QOR%02d.TXT", day);
  for (std::size_t i = 0; i < sizeof DocumentHeader::clone_file_name; ++i) {
    *at(offsetof(DocumentHeader, clone_file_name) + i) =
        static_cast<std::uint8_t>(name[i]);
  }
  put16(at(offsetof(DocumentHeader, clone_name_end)), 0);
  return bytes;
}

std::vector<std::uint8_t> record_bytes(const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  for (const Record& record : records) {
    bytes.push_back(static_cast<std::uint8_t>(record.size()));
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::uint8_t> document_image(int day,
                                         const std::vector<Record>& records) {
  auto header =
      document_header(day, static_cast<std::uint16_t>(records.size()));
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  std::vector<std::uint8_t> body = record_bytes(records);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::array<std::uint8_t, mz_header_size> mz_header(std::size_t image_size) {
  std::array<std::uint8_t, mz_header_size> h{};
  std::size_t file_size = mz_header_size + image_size;
  std::size_t paragraphs = (image_size + 15) / 16;
  h[0] = 'M';
  h[1] = 'Z';
  put16(&h[0x02], static_cast<unsigned>(file_size % 512));
  put16(&h[0x04], static_cast<unsigned>((file_size + 511) / 512));
  put16(&h[0x06], 0);
  put16(&h[0x08], mz_header_size / 16);
  put16(&h[0x0A], static_cast<unsigned>(0x1000 - paragraphs));
  put16(&h[0x0C], 0xFFFF);
  put16(&h[0x0E], 0xFFF0);
  put16(&h[0x10], 0xFFFE);
  put16(&h[0x12], 0);
  put16(&h[0x14], 0x0100);
  put16(&h[0x16], 0xFFF0);
  put16(&h[0x18], mz_header_size);
  put16(&h[0x1A], 0);
  return h;
}

std::vector<std::uint8_t> deliverable(const std::vector<std::uint8_t>& viewer,
                                      int day,
                                      const std::vector<Record>& records,
                                      const std::string& image_file,
                                      const std::string& reading_file) {
  constexpr std::size_t header_end = document_header_offset + header_size;
  if (viewer.size() < header_end) {
    throw Error(image_file, 0,
                "the viewer image has " + std::to_string(viewer.size()) +
                    " bytes, too few to hold the document header at offsets "
                    "3 to 41");
  }
  for (std::size_t i = document_header_offset; i < header_end; ++i) {
    if (viewer[i] != 0) {
      throw Error(image_file, 0,
                  "the viewer image holds " + hex_byte(viewer[i]) +
                      " at offset " + std::to_string(i) +
                      " where its header placeholder must be zero");
    }
  }
  std::vector<std::uint8_t> body = record_bytes(records);
  std::size_t image_size = viewer.size() + body.size();
  if (image_size > max_image_size) {
    throw Error(reading_file, 0,
                "the viewer image and the document take " +
                    std::to_string(image_size) + " bytes; at most " +
                    std::to_string(max_image_size) +
                    " fit the 64 KB segment beside the program segment "
                    "prefix and a 2 KB stack");
  }
  auto mz = mz_header(image_size);
  std::vector<std::uint8_t> file;
  file.reserve(mz_header_size + image_size);
  file.insert(file.end(), mz.begin(), mz.end());
  file.insert(file.end(), viewer.begin(), viewer.end());
  auto header =
      document_header(day, static_cast<std::uint16_t>(records.size()));
  std::copy(header.begin(), header.end(),
            file.begin() + mz_header_size + document_header_offset);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace docformat
