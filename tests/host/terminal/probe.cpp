// A stand-in for the viewer that shows on its screen what the front end
// hands the PC: every key byte in hex, the mouse driver's press counts,
// motion count and button state, and the results of a few services picked
// by key (cursor, bell, printer, standard output, disk file); row 2 shows the
// command tail in hex (its length byte, then up to 25 of its bytes). With the
// tail " line" it stays off the screen: a question on the console, one key
// read, the answer in hex.
#include "front_end.h"
#include "pc.h"

extern const unsigned char qor_document_image[];
extern const unsigned int qor_document_image_size;

namespace {

uint16_t segment = 0xB800;
int key_column = 0, key_row = 5;

void put(int row, int column, const char* text, uint8_t attribute) {
  for (; *text; ++text, ++column)
    text_memory_write_cell(segment, uint16_t((row * 80 + column) * 2),
                           uint16_t(uint8_t(*text) | attribute << 8));
}

void put_bytes(int row, int column, const uint8_t* bytes, int count, uint8_t attribute) {
  for (int i = 0; i < count; ++i, ++column)
    text_memory_write_cell(segment, uint16_t((row * 80 + column) * 2),
                           uint16_t(bytes[i] | attribute << 8));
}

void hex(char* out, uint8_t byte) {
  const char digits[] = "0123456789ABCDEF";
  out[0] = digits[byte >> 4];
  out[1] = digits[byte & 15];
}

void number(char*& out, long value) {
  char digits[12];
  int n = 0;
  if (value < 0) { *out++ = '-'; value = -value; }
  do { digits[n++] = char('0' + value % 10); value /= 10; } while (value);
  while (n) *out++ = digits[--n];
}

void write_stdout(const char* text, uint16_t count) {
  uint16_t written;
  dos_write_handle(1, text, count, &written);
}

void show_key(uint8_t byte) {
  char text[4] = "   ";
  hex(text, byte);
  put(key_row, key_column, text, 0x07);
  key_column += 3;
  if (key_column > 77) { key_column = 0; ++key_row; }
}

uint8_t read_key() {
  while (!dos_key_waiting()) {}
  return dos_read_key();
}

[[noreturn]] void line_probe() {
  const char question[] = "Q? \xB3\x18\x19 <y/n>: ";
  write_stdout(question, sizeof question - 1);
  char answer[] = "got ..\r\n";
  hex(answer + 4, read_key());
  write_stdout(answer, sizeof answer - 1);
  dos_terminate(0);
}

void service_key(uint8_t byte) {
  uint16_t written = 0;
  switch (byte) {
    case 'Q': dos_terminate(0);
    case 'H': bios_set_cursor_shape(0x20, 0x00); break;
    case 'S': bios_set_cursor_shape(0x06, 0x07); break;
    case 'B': dos_display_char(0x07); break;
    case 'O': write_stdout("OUT\r\n", 5); break;
    case 'P':
      put(21, 0, dos_write_handle(4, "PRN\r\n", 5, &written) ? "P:ok  " : "P:fail", 0x07);
      break;
    case 'D': {
      uint16_t handle;
      if (dos_create_file("PROBE.TXT", 0, &handle)) {
        dos_write_handle(handle, "disk\r\n", 6, &written);
        dos_close_handle(handle);
        put(21, 10, "D:ok", 0x07);
      }
      break;
    }
    default: break;
  }
}

void probe_program() {
  const uint8_t* tail = program_tail_area();
  if (tail[0] >= 5 && tail[2] == 'l' && tail[3] == 'i') line_probe();

  const uint16_t ega = bios_ega_information();
  if (ega != 0x0010) segment = (ega >> 8) == 0 ? 0xB800 : 0xB000;
  else segment = ((bios_equipment_list() >> 4) & 3) == 3 ? 0xB000 : 0xB800;
  const bool mouse = mouse_driver_installed() && mouse_reset() == 0xFFFF;
  if (mouse) mouse_vertical_motion();

  text_memory_fill(segment, 0, 0x0720, 2000);
  text_memory_fill(segment, 0, 0x1F20, 80);
  put(0, 1, "PROBE", 0x1F);
  const uint8_t glyphs[] = {'[', 0x00, 0x01, 0x18, 0x19, 0xB3, 0xC4, 0xDA, 0xBF,
                            0xC0, 0xD9, 0xC9, 0x7F, 0xE0, 0x82, 0xFF, ']'};
  put_bytes(1, 0, glyphs, sizeof glyphs, 0x07);
  {
    char text[80] = {};
    const int shown = tail[0] < 25 ? tail[0] : 25;
    for (int i = 0; i <= shown; ++i) {
      hex(text + 3 * i, tail[i]);
      text[3 * i + 2] = ' ';
    }
    text[3 * shown + 2] = '\0';
    put(2, 0, text, 0x07);
  }
  put(3, 0, "W", 0x0F);  // bright white on black
  put(3, 1, "Y", 0x4E);  // yellow on red
  put(3, 2, "K", 0xF0);  // black on bright white: blinking is off
  put(3, 3, "b", 0x01);  // blue on black
  bios_set_cursor_position(22, 10);
  bios_set_cursor_shape(0x06, 0x07);

  long left = 0, right = 0, motion = 0;
  uint16_t state = 0, shown_state = 0;
  bool scan_code_next = false;  // the byte after a 00h is a scan code
  for (;;) {
    if (dos_key_waiting()) {
      const uint8_t byte = dos_read_key();
      show_key(byte);
      if (!scan_code_next) service_key(byte);
      scan_code_next = !scan_code_next && byte == 0x00;
      continue;
    }
    if (!mouse) continue;
    const long before = left + right + motion;
    left += mouse_button_presses(0, &state);
    right += mouse_button_presses(1, &state);
    motion += mouse_vertical_motion();
    if (left + right + motion == before && state == shown_state) continue;
    shown_state = state;
    char text[64] = "M:L=";
    char* p = text + 4;
    number(p, left);
    *p++ = ' '; *p++ = 'R'; *p++ = '=';
    number(p, right);
    *p++ = ' '; *p++ = 'Y'; *p++ = '=';
    number(p, motion);
    *p++ = ' '; *p++ = 'S'; *p++ = '=';
    number(p, state);
    for (int i = 0; i < 6; ++i) *p++ = ' ';
    *p = '\0';
    put(20, 0, text, 0x07);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return host::terminal::run_day_program(argc, argv, qor_document_image,
                                         qor_document_image_size, &probe_program);
}
