// The search works on the document in place: the pattern is folded once when
// typed (A-Z only), each text byte while it is compared. A match lies wholly
// within one line; line 0 and the start line are never examined.
#include "find.h"

#include "document.h"
#include "lifecycle.h"
#include "page_jump.h"
#include "pc.h"
#include "screen.h"
#include "status_line.h"

constinit FindState find_state;

namespace {
constexpr char find_prompt[] = " Find:              ";
static_assert(sizeof(find_prompt) - 1 == 20);
constexpr uint8_t bell = 0x07;

uint8_t fold(uint8_t byte) {
  return static_cast<uint8_t>(byte - 'A') < 26 ? (byte | 0x20) : byte;
}

// Whether the pattern matches the text at `text`.
bool matches_at(const uint8_t* text) {
  const InputField<12>& pattern = find_state.find_field;
  for (uint8_t i = 0; i != pattern.length; ++i) {
    if (fold(text[i]) != pattern.buffer[i]) return false;
  }
  return true;
}

// One pass over the lines after search_start and before search_end. On a
// match returns true with *line and *offset set.
bool search_pass(uint16_t* line, uint8_t* offset) {
  FindState& find = find_state;
  uint16_t number = find.search_start + 1;
  if (number >= find.search_end) return false;
  const uint16_t pattern_length = find.find_field.length;
  const uint8_t* record = locate_line(number + 1);
  for (; number < find.search_end; ++number) {
    const uint8_t* text;
    uint16_t length = record_length(record, &text);
    if (pattern_length != 0 && length >= pattern_length) {
      for (uint16_t p = 0; p <= length - pattern_length; ++p) {
        if (matches_at(text + p)) {
          *line = number;
          *offset = static_cast<uint8_t>(p);
          return true;
        }
      }
    }
    record = text + length;
  }
  return false;
}
}  // namespace

uint8_t highlight_attribute() {
  if (viewer_state.screen_segment == colour_segment) {
    return document_header().status_attribute | 0x08;
  }
  return 0xF0;
}

void lowercase_pattern(InputField<12>& field) {
  for (uint8_t i = 0; i != field.length; ++i) {
    field.buffer[i] = fold(field.buffer[i]);
  }
}

void set_search_range(uint16_t start) {
  FindState& find = find_state;
  find.search_end = document_header().line_count;
  find.search_start = start;
  find.wrap_end = start;
  if (start != 0) find.wrap_pending = 1;  // never cleared here
}

CommandOutcome start_find() {
  set_cursor(status_row, 34);
  write_stdout(find_prompt, sizeof(find_prompt) - 1);
  restore_cursor_shape();
  set_cursor(status_row, 40);
  read_field(find_state.find_field);  // Esc searches what was typed as well
  hide_cursor();
  refresh_status_line();
  if (find_state.find_field.length == 0) return CommandOutcome::command_done;
  lowercase_pattern(find_state.find_field);
  set_search_range(viewer_state.saved_top_line);
  return CommandOutcome::search_due;
}

// The start line is the line below the marked match, or the second line on
// screen when nothing is marked; the search examines the lines after it.
void start_mark_search(uint8_t mark) {
  FindState& find = find_state;
  find.find_field.length = 1;
  find.find_field.buffer[0] = mark;
  uint16_t start = viewer_state.saved_top_line + find.match_row + 1;
  if (start >= document_header().line_count) start = 0;
  set_search_range(start);
}

uint16_t find_next() {
  FindState& find = find_state;
  uint16_t line;
  uint8_t offset;
  for (;;) {
    if (search_pass(&line, &offset)) {
      find.match_offset = offset;
      find.search_start = line;
      uint16_t top = page_to_line(line / viewer_state.lines_per_page + 1);
      find.match_row = static_cast<uint8_t>(line - top);
      set_cursor(find.match_row, find.match_offset);
      find.highlight_on = 1;
      return top;
    }
    if (find.wrap_pending != 1) break;
    find.search_start = 0;
    find.wrap_pending = 0;
    find.search_end = find.wrap_end;
  }
  // Nothing found: the page that was on screen is drawn again.
  dos_display_char(bell);
  clear_find_mark();
  return viewer_state.saved_top_line;
}

// The range and a pending wrap stay, so a repeat after other keys goes on
// as it would have without them.
void clear_find_mark() {
  find_state.match_row = 0;
  find_state.match_offset = 0;
  find_state.highlight_on = 0;
}

uint16_t match_row_offset() { return find_state.match_row * row_bytes; }

void match_column() {
  const DocumentHeader& header = document_header();
  const uint8_t* text;
  record_length(locate_line(find_state.search_start + 1), &text);
  uint8_t column = find_state.match_offset;
  for (uint8_t i = 0; i != find_state.match_offset; ++i) {
    uint8_t byte = text[i];
    if (byte == tab_char) {
      column += tab_width - 1;
    } else if (byte == header.mark3_char || byte == header.mark1_char ||
               byte == header.mark2_char) {
      --column;  // a mark takes no cell
    }
  }
  find_state.match_screen_column = column;
}

void highlight_match() {
  if (find_state.highlight_on != 1) return;
  match_column();
  uint16_t offset = match_row_offset() + 2 * find_state.match_screen_column;
  const uint8_t attribute = highlight_attribute();
  for (uint8_t i = 0; i != find_state.find_field.length; ++i, offset += 2) {
    if (offset >= text_area_bytes) break;  // never past row 23
    text_memory_write_byte(viewer_state.screen_segment, offset + 1, attribute);
  }
}
