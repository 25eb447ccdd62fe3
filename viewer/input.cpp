// Reads keys and mouse events by polling, and edits the prompt fields. The
// wait never blocks in a keyboard read: a key is read only after the status
// call has reported one, so the mouse is polled between keys.
#include "input.h"

#include "lifecycle.h"
#include "pc.h"
#include "screen.h"

namespace {
constexpr uint16_t mouse_present = 0xFFFF;
constexpr uint16_t left_button = 0, right_button = 1;
constexpr int16_t motion_threshold = 10;
}  // namespace

void init_mouse() {
  // The reset is issued only where a driver is installed; the first motion
  // read drops what was moved before the program started.
  if (mouse_driver_installed() && mouse_reset() == mouse_present) {
    viewer_state.has_mouse = 1;
    mouse_vertical_motion();
  }
}

KeyCode read_input_event() {
  for (;;) {
    if (dos_key_waiting()) {
      uint8_t ch = dos_read_key();
      if (ch != 0) return key::ordinary_high | ch;
      return dos_read_key();  // extended key: its scan code, high byte 00h
    }
    if (viewer_state.has_mouse != 1) continue;
    uint16_t buttons_down;
    if (mouse_button_presses(left_button, &buttons_down) != 0) {
      return (buttons_down & 1) ? key::up : key::page_down;
    }
    if (mouse_button_presses(right_button, &buttons_down) != 0) {
      return key::esc;
    }
    int16_t motion = mouse_vertical_motion();
    if (motion > motion_threshold) return key::down;
    if (motion < -motion_threshold) return key::up;
  }
}

FieldResult read_field_record(FieldHeader& field, uint8_t* buffer,
                              const FieldBounds& bounds) {
  uint8_t free = field.max_length;
  FieldResult result;
  for (;;) {
    uint8_t ch = dos_read_key_checked();
    if (ch == key::backspace) {
      if (free != field.max_length) {
        ++free;
        // Erase the last character on screen: one column left (not past
        // column 0), a blank that keeps the cell's attribute, cursor left on
        // that cell for the next character.
        uint16_t position = bios_read_cursor_position();
        uint8_t column = static_cast<uint8_t>(position);
        if (column != 0) --column;
        set_cursor(static_cast<uint8_t>(position >> 8), column);
        bios_write_char(' ');
      }
      continue;
    }
    if (ch == key::esc) {
      result = FieldResult::cancelled;
      break;
    }
    if (ch == key::enter) {
      result = FieldResult::completed;
      break;
    }
    if (ch == 0) {
      dos_read_key_checked();  // an extended key is dropped whole
      continue;
    }
    if (static_cast<int8_t>(ch) < static_cast<int8_t>(bounds.lowest) ||
        ch > bounds.highest) {
      continue;
    }
    buffer[field.max_length - free] = ch;
    dos_display_char(ch);
    if (--free == 0) {
      result = FieldResult::completed;
      break;
    }
  }
  field.length = field.max_length - free;
  return result;
}
