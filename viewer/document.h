// The embedded document: the header the build writes behind the entry jump,
// the line records that follow the viewer image, and the three ways the rest
// of the viewer reaches a line (locate, length, tab expansion).
#pragma once

#include <stddef.h>
#include <stdint.h>

// 39 bytes at image offset 03h. Only line_count and the two day digits of
// clone_file_name differ between the day programs.
struct __attribute__((packed)) DocumentHeader {
  uint16_t line_count;
  uint8_t normal_attribute;
  uint8_t status_attribute;
  uint8_t mark1_attribute;
  uint8_t mark1_char;
  uint8_t mark2_attribute;
  uint8_t mark2_char;
  uint8_t mark3_attribute;
  uint8_t mark3_char;
  uint8_t reserved[18];
  char clone_file_name[9];   // 8.3 name, no terminator inside the field
  uint16_t clone_name_end;   // 0000h: its first byte ends the name
};
static_assert(sizeof(DocumentHeader) == 39);
static_assert(offsetof(DocumentHeader, line_count) == 0x03 - 3);
static_assert(offsetof(DocumentHeader, normal_attribute) == 0x05 - 3);
static_assert(offsetof(DocumentHeader, status_attribute) == 0x06 - 3);
static_assert(offsetof(DocumentHeader, mark1_attribute) == 0x07 - 3);
static_assert(offsetof(DocumentHeader, mark3_char) == 0x0C - 3);
static_assert(offsetof(DocumentHeader, reserved) == 0x0D - 3);
static_assert(offsetof(DocumentHeader, clone_file_name) == 0x1F - 3);
static_assert(offsetof(DocumentHeader, clone_name_end) == 0x28 - 3);

// Image offset of the header: right behind the 3-byte entry jump.
constexpr uint16_t document_header_offset = 3;

// The byte before the title of every chapter heading; F2 searches for it.
constexpr uint8_t chapter_mark = 0x00;

constexpr uint8_t tab_char = 0x09;
constexpr uint16_t tab_width = 8;

// A record holds at most this many bytes (255 could not be stepped over)...
constexpr uint16_t max_record_length = 254;
// ...and must fit the expansion buffer once its tabs are expanded.
constexpr uint16_t expansion_buffer_size = 128;
constexpr uint16_t max_line_count = 32767;

// The record (its length byte) of line `line_number`, counted from 1.
const uint8_t* locate_line(uint16_t line_number);

// The length of the record at `record` (0 to 254); *text gets the place of
// its first text byte.
uint16_t record_length(const uint8_t* record, const uint8_t** text);

// One expanded line in the expansion buffer.
struct Expansion {
  const uint8_t* bytes;  // the expansion buffer
  uint16_t length;       // expanded length, 0 to 128
  const uint8_t* next;   // the byte past the text: the next record
};

// Copies `length` bytes of text into the expansion buffer (the command-tail
// area of the program segment), each tab as 8 blanks.
Expansion expand_tabs(const uint8_t* text, uint16_t length);
