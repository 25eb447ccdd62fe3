// Screen services shared by the drawers, prompts and dialogs. The text
// segment is chosen once at start-up; every direct write goes there.
#include "screen.h"

#include "lifecycle.h"
#include "pc.h"

namespace {
constexpr uint16_t status_port = 0x3DA;   // colour adapter status
constexpr uint16_t mode_port = 0x3D8;     // colour adapter mode control
constexpr uint8_t vertical_retrace = 0x08;
constexpr uint8_t text_80x25_video_on = 0x09;  // blinking off
constexpr uint16_t fill_cells = 8192;          // 16 KB
constexpr uint16_t no_ega_answer = 0x0010;     // BX as preset for the call
}  // namespace

void wait_retrace() {
  // Bounded: an adapter whose bit 3 never reads 1 (a monochrome card has no
  // such port) must not hang the viewer. 65,535 reads outlast several frames
  // on any adapter that has the bit; after one wait runs out the viewer stops
  // waiting for the rest of the run.
  if (viewer_state.retrace_absent != 0) return;
  uint16_t reads = 0xFFFF;
  do {
    if (port_read(status_port) & vertical_retrace) return;
  } while (--reads != 0);
  viewer_state.retrace_absent = 1;
}

bool has_ega(uint8_t* colour_or_monochrome) {
  uint16_t answer = bios_ega_information();
  if (answer == no_ega_answer) return false;
  *colour_or_monochrome = static_cast<uint8_t>(answer >> 8);
  return true;
}

void detect_screen_segment() {
  uint16_t segment = colour_segment;
  uint8_t ega_mode;
  if (has_ega(&ega_mode)) {
    if (ega_mode != 0) segment = monochrome_segment;
  } else if (((bios_equipment_list() >> 4) & 3) == 3) {
    segment = monochrome_segment;
  }
  viewer_state.screen_segment = segment;
}

void clear_video_memory() {
  wait_retrace();
  uint8_t attribute = viewer_state.current_attribute;
  text_memory_fill(viewer_state.screen_segment, 0, make_cell(' ', attribute),
                   fill_cells);
  bios_set_border(attribute >> 4);
  port_write(mode_port, text_80x25_video_on);
}

// Kept out of line: its five constants are loaded once, not in each caller.
[[gnu::noinline]] void clear_screen() {
  bios_clear_window(viewer_state.current_attribute, 0, 0, status_row,
                    screen_columns - 1);
}

// Kept out of line, so that each caller passes one word.
[[gnu::noinline]] void set_cursor_position(uint16_t position) {
  bios_set_cursor_position(static_cast<uint8_t>(position >> 8),
                           static_cast<uint8_t>(position));
}

void hide_cursor() { bios_set_cursor_shape(0x20, 0x00); }

void restore_cursor_shape() {
  bios_set_cursor_shape(viewer_state.saved_cursor_start,
                        viewer_state.saved_cursor_end);
}

void write_stdout(const void* text, uint16_t length) {
  uint16_t written;
  dos_write_handle(1, text, length, &written);
}
