// Start-up in its fixed order, the polling main loop (draw when due, repaint
// the find highlight, read one command) and the quit sequence. Every end
// returns code 0.
#include "lifecycle.h"

#include "document.h"
#include "find.h"
#include "navigation.h"
#include "page.h"
#include "pc.h"
#include "screen.h"
#include "status_line.h"
#include "switches.h"

constinit ViewerState viewer_state;

void start_viewer() {
  hide_cursor();
  detect_screen_segment();
  parse_switches();  // may end the program; reads the tail before any expansion
  if (viewer_state.screen_segment == colour_segment) {
    viewer_state.current_attribute = document_header().normal_attribute;
    clear_video_memory();
  } else {
    clear_screen();  // monochrome: 07h for the whole run, border untouched
  }
  draw_status_line();
}

void viewer_main() {
  init_mouse();
  uint16_t shape = bios_read_cursor_shape();
  viewer_state.saved_cursor_start = static_cast<uint8_t>(shape >> 8);
  viewer_state.saved_cursor_end = static_cast<uint8_t>(shape);
  start_viewer();
  for (;;) {
    if (viewer_state.redraw_due == 1) {
      viewer_state.saved_top_line = viewer_state.top_line;
      if (viewer_state.direct_video != 0) {
        draw_page_direct();
      } else {
        draw_page_stdout();
      }
    }
    highlight_match();
    if (read_command() == CommandResult::quit) break;
  }
  clear_screen();
  refresh_status_line();
  exit_viewer();
}

void exit_viewer() {
  viewer_state.current_attribute = 0x07;
  clear_video_memory();
  terminate_program();
}

void terminate_program() {
  restore_cursor_shape();
  dos_terminate(0);
}
