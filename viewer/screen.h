// The text screen: 80 x 25 cells of character and attribute, 160 bytes a
// row; the choice of text segment; the retrace wait; the whole-memory fill;
// the BIOS clear; the cursor; counted writes to the standard output.
#pragma once

#include <stdint.h>

constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
constexpr uint16_t screen_columns = 80;
constexpr uint16_t row_bytes = 160;
constexpr uint8_t status_row = 24;
constexpr uint16_t text_area_cells = 24 * 80;
constexpr uint16_t text_area_bytes = text_area_cells * 2;

void wait_retrace();
bool has_ega(uint8_t* colour_or_monochrome);
void detect_screen_segment();
void clear_video_memory();
void clear_screen();
// The cursor position as the BIOS takes it: row high, column low. One
// out-of-line setter serves every caller, which passes a single word.
void set_cursor_position(uint16_t position);
inline void set_cursor(uint8_t row, uint8_t column) {
  set_cursor_position(static_cast<uint16_t>(row << 8 | column));
}
void hide_cursor();
void restore_cursor_shape();
void write_stdout(const void* text, uint16_t length);

// A cell as text memory holds it: character low, attribute high.
inline uint16_t make_cell(uint8_t ch, uint8_t attribute) {
  return static_cast<uint16_t>(attribute << 8 | ch);
}
