// One page of the document on rows 0 to 23: straight into text memory
// (direct-video mode) or through the standard output (standard-output mode).
#pragma once

#include <stdint.h>

void clear_text_area();
void draw_page_direct();
void draw_page_stdout();
// Draws one record from text-memory offset `offset` in `attribute`; returns
// the attribute in force after its last byte.
uint8_t draw_line_direct(const uint8_t* record, uint16_t offset,
                         uint8_t attribute);

extern const char crlf[2];
