// do_command_key: letters are compared only for ordinary characters and scan
// codes only for extended keys, so A, B, ;, <, =, ! and # are no commands
// although their codes equal the scan codes of F7, F8, F1, F2, F3, Alt-F and
// Alt-H.
#include "command_keys.h"

#include "document.h"
#include "find.h"
#include "help.h"
#include "lifecycle.h"
#include "output.h"

CommandOutcome do_command_key(KeyCode code) {
  if (viewer_state.pause_mode == 1) return CommandOutcome::not_command;
  uint8_t low = key::low(code);
  if (key::is_ordinary(code)) {
    if (low >= 'a' && low <= 'z') low -= 0x20;
    if (low == 'R') return CommandOutcome::search_due;
    if (low == 'F') return start_find();
    return CommandOutcome::not_command;
  }
  switch (low) {
    case key::f7:
      return start_find();
    case key::f8:
      return CommandOutcome::search_due;
    case key::f2:
      start_mark_search(chapter_mark);
      return CommandOutcome::search_due;
    case key::f3:
      start_mark_search(0xFF);
      return CommandOutcome::search_due;
    case key::alt_f:
      clone_text_copy();
      return CommandOutcome::command_done;
    case key::alt_h:
      print_document();
      return CommandOutcome::command_done;
    case key::f1:
      show_help();
      return CommandOutcome::command_done;
  }
  return CommandOutcome::not_command;
}
