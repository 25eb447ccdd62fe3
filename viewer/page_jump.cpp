// jump_to_page and the page arithmetic it shares with find: page p begins
// at line (p - 1) x 24, for every page of the longest document.
#include "page_jump.h"

#include "input.h"
#include "lifecycle.h"
#include "navigation.h"
#include "pc.h"
#include "screen.h"
#include "status_line.h"
#include "stored_text.h"

namespace {
constexpr StoredText<11, uint8_t> page_prompt(" Page:     ");

// "0" to "9" pass (not below 30h unsigned, below 3Ah signed), and so does
// every byte 80h-FFh, being negative as a signed byte.
bool opens_page_prompt(uint8_t ch) {
  return ch >= '0' && static_cast<int8_t>(ch) < 0x3A;
}
}  // namespace

void show_page_prompt() {
  set_cursor(status_row, 44);
  write_stdout(page_prompt.text, page_prompt.length);
  set_cursor(status_row, 51);
}

uint16_t parse_page_number() {
  uint16_t weight = 1;
  uint16_t page = 0;
  const InputField<3>& field = viewer_state.page_field;
  for (uint8_t i = field.length; i != 0; --i) {
    page += (field.buffer[i - 1] & 0x0F) * weight;
    weight *= 10;
  }
  return page_to_line(page);
}

// Page 0, or a page at or past the end, keeps the view where it is.
uint16_t page_to_line(uint16_t page) {
  if (page == 0) return viewer_state.saved_top_line;
  return clamp_top_line((page - 1) * 24);
}

uint16_t jump_to_page(KeyCode code) {
  ViewerState& state = viewer_state;
  if (opens_page_prompt(key::low(code))) {
    restore_cursor_shape();
    show_page_prompt();
    if (read_field(state.page_field) != FieldResult::cancelled &&
        state.page_field.length != 0) {
      state.top_line = parse_page_number();
      refresh_status_line();
      hide_cursor();
      state.redraw_due = 1;
      return state.top_line;
    }
  }
  // No page named: the view stays on the page on screen, nothing drawn.
  state.top_line = state.saved_top_line;
  refresh_status_line();
  hide_cursor();
  return state.top_line;
}
