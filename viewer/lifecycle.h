// The viewer's spine: the run's state record, the program entry with its
// start-up, the main loop, and the two routines every orderly end passes.
#pragma once

#include <stdint.h>

#include "input.h"

struct ViewerState {
  uint8_t no_retrace_wait = 1;  // 0 under /c: page text waits for retrace
  uint8_t direct_video = 1;     // 0 under /s and /p: page text via stdout
  uint16_t screen_segment = 0;  // B800h colour, B000h monochrome
  uint8_t pause_mode = 0;       // 1 under /p
  uint8_t has_mouse = 0;
  uint8_t redraw_due = 1;       // 1 at load: the first pass draws page one
  uint8_t keep_position = 0;    // a dialog covered the page
  uint16_t top_line = 0;        // the line the next page is drawn from
  uint16_t saved_top_line = 0;  // the first line of the page on screen
  uint16_t lines_per_page = 24;
  uint8_t current_attribute = 0x07;
  InputField<3> page_field{'0', '9'};  // lowest, highest
  uint8_t saved_cursor_start = 0;
  uint8_t saved_cursor_end = 0;
  // Set once a retrace wait has run out: the adapter shows no retrace bit,
  // so later waits return at once instead of each running out again.
  uint8_t retrace_absent = 0;
};

extern ViewerState viewer_state;

[[noreturn]] void viewer_main();
void start_viewer();
[[noreturn]] void exit_viewer();
[[noreturn]] void terminate_program();
