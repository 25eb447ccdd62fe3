// The two status texts and their writer. Column 79 of row 24 is never
// written; the BIOS call shows 18h and 19h as arrows, not as control codes.
#include "status_line.h"

#include "document.h"
#include "lifecycle.h"
#include "pc.h"
#include "screen.h"

namespace {
constexpr uint8_t status_columns = 79;

constexpr char status_text[] =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19"
    "  PgDn   ";
constexpr char pause_status_text[] =
    " Press Any Key to Continue"
    "                                         "
    "ESC to Quit ";
static_assert(sizeof(status_text) - 1 == status_columns);
static_assert(sizeof(pause_status_text) - 1 == status_columns);
}  // namespace

void put_status_text(const char* text) {
  const uint8_t attribute = document_header().status_attribute;
  uint8_t column = 0;
  set_cursor(status_row, column);
  for (;;) {
    bios_write_char_attr(static_cast<uint8_t>(text[column]), attribute);
    if (column == status_columns - 1) break;
    set_cursor(status_row, ++column);
  }
}

// Kept out of line: a call from each of its callers is smaller than a
// copy of the choice of text in each.
[[gnu::noinline]] void draw_status_line() {
  put_status_text(viewer_state.pause_mode ? pause_status_text : status_text);
}

void refresh_status_line() {
  draw_status_line();
  set_cursor(status_row, 34);
}
