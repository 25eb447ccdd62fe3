// read_command and the navigation routines. Every move starts from the first
// line on screen (saved_top_line), whatever the command before it left in
// top_line; a document holds at most 32,767 lines.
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
    // top_line is the line after the last one drawn.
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

// Requests are formed in int, wide enough that S + 24 near the end of the
// longest document, and a line before the first, keep their sign.
uint16_t clamp_top_line(int request) {
  if (request >= line_count()) return viewer_state.saved_top_line;
  if (request < 0) return 0;
  return static_cast<uint16_t>(request);
}

uint16_t page_down() { return clamp_top_line(viewer_state.saved_top_line + 24); }

uint16_t page_up() { return clamp_top_line(viewer_state.saved_top_line - 24); }

uint16_t line_up() { return clamp_top_line(viewer_state.saved_top_line - 1); }

// One line on while a page of at least 23 lines stays below; never up.
uint16_t line_down() {
  const uint16_t first = viewer_state.saved_top_line;
  return first + 24 <= line_count() ? first + 1 : first;
}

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
