// The PC services of viewer/pc.h on the model: each forwards to the current
// Machine. DOS terminate, a break and input that runs out end the run with a
// long jump back into Machine::run_program.
#include "pc.h"

#include <cstdio>
#include <cstdlib>

#include "document.h"
#include "machine.h"

namespace {
host::Machine& machine() {
  host::Machine* m = host::Machine::current();
  if (m == nullptr) {
    std::fputs("a PC service was called outside a run of the machine\n", stderr);
    std::abort();
  }
  return *m;
}

// The machine for a service that changes the screen other than through
// console output: the front end opens its full-screen view on the first.
host::Machine& screen_machine() {
  host::Machine& m = machine();
  if (m.on_screen_write) m.on_screen_write();
  return m;
}
}  // namespace

void dos_display_char(uint8_t ch) { machine().dos_display_char(ch); }
uint8_t dos_read_key() { return machine().dos_read_key(); }
uint8_t dos_read_key_checked() { return machine().dos_read_key_checked(); }
bool dos_key_waiting() { return machine().dos_key_waiting(); }

bool dos_create_file(const char* name, uint16_t attribute, uint16_t* handle) {
  host::DosResult r = machine().dos_files().create(name, attribute);
  if (!r.carry) *handle = r.ax;
  return !r.carry;
}

void dos_close_handle(uint16_t handle) { machine().dos_files().close(handle); }

bool dos_write_handle(uint16_t handle, const void* data, uint16_t count,
                      uint16_t* written) {
  host::DosResult r = machine().dos_files().write(
      handle, static_cast<const uint8_t*>(data), count);
  if (!r.carry) *written = r.ax;
  return !r.carry;
}

void dos_terminate(uint8_t return_code) { machine().dos_terminate(return_code); }

void bios_set_cursor_shape(uint8_t start, uint8_t end) {
  machine().video().set_cursor_shape(start, end);
}
void bios_set_cursor_position(uint8_t row, uint8_t column) {
  machine().video().set_cursor_position(row, column);
}
uint16_t bios_read_cursor_shape() { return machine().video().cursor_shape(); }
uint16_t bios_read_cursor_position() { return machine().video().cursor_position(); }
void bios_clear_window(uint8_t attribute, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right) {
  screen_machine().video().clear_window(attribute, top, left, bottom, right);
}
void bios_write_char_attr(uint8_t ch, uint8_t attribute) {
  screen_machine().video().write_char_attr(ch, attribute);
}
void bios_write_char(uint8_t ch) { screen_machine().video().write_char(ch); }
void bios_set_border(uint8_t colour) { machine().video().set_border(colour); }
uint16_t bios_ega_information() { return machine().video().ega_information(); }
uint16_t bios_equipment_list() { return machine().video().equipment_word(); }

bool mouse_driver_installed() { return machine().mouse().installed(); }
uint16_t mouse_reset() { return machine().mouse().reset(); }
uint16_t mouse_button_presses(uint16_t button, uint16_t* buttons_down) {
  return machine().mouse().button_presses(button, buttons_down);
}
int16_t mouse_vertical_motion() { return machine().mouse().vertical_motion(); }

uint8_t port_read(uint16_t port) { return machine().ports().read(port); }
void port_write(uint16_t port, uint8_t value) { machine().ports().write(port, value); }

void text_memory_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
  screen_machine().text().write(segment, offset, value);
}
void text_memory_write_cell(uint16_t segment, uint16_t offset, uint16_t cell) {
  host::TextMemory& text = screen_machine().text();
  text.write(segment, offset, uint8_t(cell));
  text.write(segment, uint16_t(offset + 1), uint8_t(cell >> 8));
}
void text_memory_fill(uint16_t segment, uint16_t offset, uint16_t cell,
                      uint16_t count) {
  host::TextMemory& text = screen_machine().text();
  for (uint16_t i = 0; i < count; ++i, offset = uint16_t(offset + 2)) {
    text.write(segment, offset, uint8_t(cell));
    text.write(segment, uint16_t(offset + 1), uint8_t(cell >> 8));
  }
}

uint8_t* program_tail_area() { return machine().program_segment().tail_area(); }

const DocumentHeader& document_header() {
  return *reinterpret_cast<const DocumentHeader*>(machine().document().header());
}
const uint8_t* document_first_record() {
  return machine().document().first_record();
}
