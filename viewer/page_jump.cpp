// jump_to_page and the page arithmetic it shares with find. The page's
// first line is formed from the low byte of page - 1, so pages wrap at 256.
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

uint16_t page_to_line(uint16_t page) {
  uint16_t line = static_cast<uint8_t>(page - 1) * 24;
  return clamp_top_line(line);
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
  // No page named: back to the first line on screen (after a full page),
  // nothing drawn.
  int16_t line = static_cast<int16_t>(state.top_line - 24);
  state.top_line = line < 0 ? 0 : static_cast<uint16_t>(line);
  refresh_status_line();
  hide_cursor();
  return state.top_line;
}
