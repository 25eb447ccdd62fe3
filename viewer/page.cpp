// The page drawers. Both advance top_line past every line drawn. Direct
// drawing expands tabs and acts on the attribute marks itself; a line wider
// than 80 cells runs on into the next row, and cells past the last cell of
// row 23 are dropped so the status line is never written over.
#include "page.h"

#include <stddef.h>

#include "document.h"
#include "find.h"
#include "lifecycle.h"
#include "pc.h"
#include "screen.h"
#include "status_line.h"

const char crlf[2] = {'\r', '\n'};

namespace {
constexpr uint8_t max_stdout_line_with_crlf = 79;

// Lines on the page drawn from top_line: 24, or what is left of the document.
uint16_t page_line_count() {
  uint16_t line_count = document_header().line_count;
  uint16_t top = viewer_state.top_line;
  if (static_cast<uint16_t>(top + 24) > line_count) return line_count - top;
  return 24;
}
}  // namespace

void clear_text_area() {
  if (viewer_state.direct_video != 0) {
    if (viewer_state.no_retrace_wait == 0) wait_retrace();
    text_memory_fill(viewer_state.screen_segment, 0,
                     make_cell(0x00, document_header().normal_attribute),
                     text_area_cells);
  } else {
    bios_clear_window(viewer_state.current_attribute, 0, 0, status_row - 1,
                      screen_columns - 1);
  }
}

uint8_t draw_line_direct(const uint8_t* record, uint16_t offset,
                         uint8_t attribute) {
  const DocumentHeader& header = document_header();
  // The three (attribute, mark character) pairs stand side by side.
  const uint8_t* const mark_pairs =
      reinterpret_cast<const uint8_t*>(&header) +
      offsetof(DocumentHeader, mark1_attribute);
  const uint16_t segment = viewer_state.screen_segment;
  uint8_t length = *record++;
  for (; length != 0; --length) {
    uint8_t byte = *record++;
    uint8_t cells = 1;
    if (byte == tab_char) {
      byte = ' ';
      cells = tab_width;
    } else {
      const uint8_t* pair = mark_pairs;
      for (; pair != mark_pairs + 6; pair += 2) {
        if (byte == pair[1]) break;
      }
      if (pair != mark_pairs + 6) {
        // A mark takes no cell; a second mark of a pair (or a mark whose
        // attribute is already in force) goes back to the normal attribute.
        attribute = attribute == pair[0] ? header.normal_attribute : pair[0];
        continue;
      }
      if (viewer_state.no_retrace_wait == 0) wait_retrace();
    }
    do {
      if (offset < text_area_bytes) {
        text_memory_write_cell(segment, offset, make_cell(byte, attribute));
      }
      offset += 2;
    } while (--cells != 0);
  }
  return attribute;
}

void draw_page_direct() {
  clear_text_area();
  uint16_t lines = page_line_count();
  if (lines == 0) return;
  const uint8_t* record = locate_line(viewer_state.top_line + 1);
  uint8_t attribute = viewer_state.current_attribute;
  uint16_t offset = 0;
  do {
    attribute = draw_line_direct(record, offset, attribute);
    record += static_cast<uint8_t>(*record + 1);
    offset += row_bytes;
    ++viewer_state.top_line;
  } while (--lines != 0);
}

void draw_page_stdout() {
  clear_text_area();
  refresh_status_line();
  set_cursor(0, 0);
  uint16_t lines = page_line_count();
  if (lines != 0) {
    const uint8_t* record = locate_line(viewer_state.top_line + 1);
    do {
      uint8_t length = *record;
      if (length == 0) {
        write_stdout(crlf, 2);
        ++record;
      } else {
        Expansion line = expand_tabs(record + 1, length);
        write_stdout(line.bytes, line.length);
        // The record's own length decides: a record of 80 bytes or more
        // fills the row, and the next line follows directly behind it.
        if (length <= max_stdout_line_with_crlf) write_stdout(crlf, 2);
        record = line.next;
      }
      ++viewer_state.top_line;
    } while (--lines != 0);
  }
  set_cursor(find_state.match_row, find_state.match_offset);
}
