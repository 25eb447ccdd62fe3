// read_command and the navigation routines. Line numbers are compared as
// signed 16-bit values, so a document holds at most 32,767 lines.
#include "navigation.h"

#include "command_keys.h"
#include "document.h"
#include "find.h"
#include "input.h"
#include "lifecycle.h"
#include "page_jump.h"
#include "pc.h"

namespace {
uint16_t line_count() { return document_header().line_count; }

// A code that is no command, or a command that ran no search: the page
// comes back after a dialog; otherwise nothing is drawn.
uint16_t no_command() {
  if (viewer_state.keep_position == 1) {
    viewer_state.keep_position = 0;
  } else {
    viewer_state.redraw_due = 0;
  }
  return viewer_state.saved_top_line;
}

uint16_t navigate(KeyCode code) {
  switch (key::low(code)) {
    case key::page_down:
      return page_down();
    case key::page_up:
      return page_up();
    case key::up:
      return line_up();
    case key::down:
      return line_down();
    case key::home:
      return 0;
    case key::end:
      return clamp_top_line(line_count() - 24);
  }
  return no_command();
}

// Steps for a key that no command key took and that does not quit.
uint16_t line_for_key(KeyCode code) {
  if (viewer_state.pause_mode == 1) {
    if (viewer_state.top_line >= line_count()) exit_viewer();
    return page_down();
  }
  if (key::is_ordinary(code)) {
    if (viewer_state.keep_position == 1) {
      viewer_state.keep_position = 0;
      return viewer_state.saved_top_line;
    }
    viewer_state.redraw_due = 0;
    return jump_to_page(code);
  }
  return navigate(code);
}
}  // namespace

uint16_t clamp_top_line(uint16_t request) {
  int16_t line = static_cast<int16_t>(request);
  if (line >= static_cast<int16_t>(line_count())) {
    return viewer_state.saved_top_line;
  }
  if (line < 0) return 0;
  return request;
}

uint16_t page_down() { return clamp_top_line(viewer_state.top_line); }

uint16_t page_up() {
  if (static_cast<int16_t>(viewer_state.top_line - 24) <= 0) return 0;
  return clamp_top_line(viewer_state.top_line - 48);
}

uint16_t line_up() { return clamp_top_line(viewer_state.saved_top_line - 1); }

uint16_t line_down() { return clamp_top_line(viewer_state.top_line - 23); }

CommandResult read_command() {
  viewer_state.redraw_due = 1;
  KeyCode code = read_input_event();
  CommandOutcome outcome = do_command_key(code);
  uint16_t line;
  if (outcome == CommandOutcome::search_due) {
    line = find_next();
  } else {
    clear_find_mark();
    if (outcome == CommandOutcome::command_done) {
      line = no_command();
    } else if (key::is_esc(code)) {
      return CommandResult::quit;  // top_line keeps its value
    } else {
      line = line_for_key(code);
    }
  }
  if (line == 0xFFFF) line = 0;
  viewer_state.top_line = line;
  return CommandResult::go_on;
}
