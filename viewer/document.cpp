// Line access over the embedded document: every walk starts at the first
// record and steps over length bytes; no index is kept. Tab expansion fills
// the command-tail area of the program segment, free once the switch is read.
#include "document.h"

#include "pc.h"

const uint8_t* locate_line(uint16_t line_number) {
  const uint8_t* record = document_first_record();
  for (uint16_t step = 1; step < line_number; ++step) {
    // The step is formed in 8 bits, as the format promises at most 254.
    record += static_cast<uint8_t>(*record + 1);
  }
  return record;
}

uint16_t record_length(const uint8_t* record, const uint8_t** text) {
  *text = record + 1;
  return *record;
}

Expansion expand_tabs(const uint8_t* text, uint16_t length) {
  uint8_t* buffer = program_tail_area();
  const uint8_t* next = text + length;
  uint16_t count = 0;
  while (text != next) {
    uint8_t byte = *text++;
    uint16_t repeat = 1;
    if (byte == tab_char) {
      byte = ' ';
      repeat = tab_width;
    }
    do {
      // A line past the format's 128 bytes is cut here rather than run over
      // the program image that follows the buffer.
      if (count == expansion_buffer_size) {
        return Expansion{buffer, count, next};
      }
      buffer[count++] = byte;
    } while (--repeat != 0);
  }
  return Expansion{buffer, count, next};
}
