// Find and the match highlight: the find prompt, the search range, the
// chapter jump (a one-byte search for a mark), the line-by-line search with
// at most one wrap, and the painting of the matched cells.
#pragma once

#include <stdint.h>

#include "command_keys.h"
#include "input.h"

struct FindState {
  uint16_t search_start = 0;  // a pass examines the lines after this one
  uint16_t search_end = 0;    // ... and before this one
  uint16_t wrap_end = 0;      // the start line: the end of the wrap pass
  uint8_t wrap_pending = 0;
  InputField<12> find_field{0x20, 0x80};  // lowest, highest
  uint8_t match_offset = 0;   // byte offset of the match in its line
  uint8_t match_row = 0;      // screen row of the match line
  uint8_t highlight_on = 0;
  uint8_t match_screen_column = 0;
};

extern FindState find_state;

uint8_t highlight_attribute();
CommandOutcome start_find();
void lowercase_pattern(InputField<12>& field);
void set_search_range(uint16_t start);
void start_mark_search(uint8_t mark);
uint16_t find_next();
void clear_find_mark();
uint16_t match_row_offset();
void match_column();
void highlight_match();
