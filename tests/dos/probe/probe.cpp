// A DOS program that calls each service of platform/dos once or a few times
// and reports what came back as "name=value" lines on the standard output
// (hex values), for the DOSBox tests to compare with what the BIOS, DOS and
// the harness's mouse driver promise. Screen effects are read from the
// harness's final snapshot. Return code 2Ah.
//
// Command tail " W": echo mode instead. Writes "W>" to the standard output,
// then reads keys with 08h and writes each one back, forever: the harness
// ends it (script used up, or Ctrl-C). Tail " H": hangs without asking for
// input, for the runner's time-out.
#include <stdint.h>

#include "pc.h"

namespace {

void write_stdout(const void* text, uint16_t length) {
  uint16_t written;
  dos_write_handle(1, text, length, &written);
}

void put_text(const char* text) {
  uint16_t length = 0;
  while (text[length] != 0) ++length;
  write_stdout(text, length);
}

void put_hex(uint16_t value, int digits) {
  char text[4];
  for (int i = digits - 1; i >= 0; --i) {
    text[i] = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  }
  write_stdout(text, static_cast<uint16_t>(digits));
}

void report(const char* name, uint16_t value, int digits = 4) {
  put_text(name);
  put_text("=");
  put_hex(value, digits);
  put_text("\r\n");
}

void report_bytes(const char* name, const uint8_t* bytes, uint16_t count) {
  put_text(name);
  put_text("=");
  for (uint16_t i = 0; i < count; ++i) put_hex(bytes[i], 2);
  put_text("\r\n");
}

// The border colour as the VGA attribute controller holds it (register
// 11h, overscan); only where an EGA-class BIOS answered.
uint8_t read_overscan_register() {
  port_read(0x3DA);            // the controller's flip-flop to "index"
  port_write(0x3C0, 0x11 | 0x20);  // keep the palette source on
  uint8_t value = port_read(0x3C1);
  port_read(0x3DA);
  return value;
}

// gcc's code relies on ES = DS = SS everywhere.
bool segments_kept() {
  uint16_t ds, es, ss;
  asm volatile("movw %%ds, %0\n\tmovw %%es, %1\n\tmovw %%ss, %2"
               : "=r"(ds), "=r"(es), "=r"(ss));
  return ds == es && ds == ss;
}

[[noreturn]] void echo_mode() {
  write_stdout("W>", 2);
  for (;;) {
    uint8_t ch = dos_read_key_checked();
    write_stdout(&ch, 1);
  }
}

}  // namespace

[[noreturn]] void viewer_main() {
  uint8_t* tail = program_tail_area();
  if (tail[0] == 2 && tail[1] == ' ' && tail[2] == 'W') echo_mode();
  if (tail[0] == 2 && tail[1] == ' ' && tail[2] == 'H') {
    for (;;) port_read(0x3DA);
  }
  report_bytes("tail", tail, static_cast<uint16_t>(tail[0] + 2));

  const uint16_t ega = bios_ega_information();
  const uint16_t equipment = bios_equipment_list();
  report("ega", ega);
  report("equipment", equipment);

  const uint16_t shape = bios_read_cursor_shape();
  report("shape", shape);
  bios_set_cursor_shape(0x20, 0x00);
  report("shape_hidden", bios_read_cursor_shape());
  bios_set_cursor_shape(static_cast<uint8_t>(shape >> 8),
                        static_cast<uint8_t>(shape));
  report("shape_back", bios_read_cursor_shape());
  bios_set_cursor_position(5, 10);
  report("position", bios_read_cursor_position());

  // Screen: a window cleared in 1Eh, a character with and one without its
  // attribute inside it, then direct cells, a byte and a fill.
  const uint16_t segment = (equipment & 0x30) == 0x30 ? 0xB000 : 0xB800;
  bios_clear_window(0x1E, 2, 3, 4, 7);
  report("after_06", bios_read_cursor_position());
  bios_set_cursor_position(3, 4);
  bios_write_char_attr('A', 0x4F);
  report("after_09", bios_read_cursor_position());
  bios_set_cursor_position(3, 5);
  bios_write_char('B');
  report("after_0A", bios_read_cursor_position());
  text_memory_write_cell(segment, 10 * 160, 0x2A43);
  text_memory_write_byte(segment, 10 * 160 + 2, 'D');
  text_memory_fill(segment, 11 * 160, 0x1345, 80);
  text_memory_fill(segment, 12 * 160, 0x1346, 0);
  report("segments_after_fill", segments_kept(), 1);

  bios_set_border(5);
  if (ega != 0x0010) report("overscan", read_overscan_register(), 2);

  // Port 3DAh: bit 3 comes and goes on a colour adapter.
  uint16_t set = 0, clear = 0;
  for (uint16_t i = 0; i < 30000 && (set == 0 || clear == 0); ++i) {
    if (port_read(0x3DA) & 0x08) {
      ++set;
    } else {
      ++clear;
    }
  }
  report("retrace_seen", set != 0 && clear != 0, 1);
  port_write(0x3D8, 0x09);

  // Mouse: the script gives a left press, its release with motion -25, a
  // right press and its release, then the keys "a", F1, "q".
  const bool installed = mouse_driver_installed();
  report("mouse_installed", installed, 1);
  uint16_t reset = installed ? mouse_reset() : 0;
  if (installed) report("reset", reset);
  if (reset == 0xFFFF) {
    mouse_vertical_motion();
    uint16_t down;
    report("key_waiting_1", dos_key_waiting(), 1);
    report("left_presses", mouse_button_presses(0, &down));
    report("left_down", down);
    report("key_waiting_2", dos_key_waiting(), 1);
    report("left_presses", mouse_button_presses(0, &down));
    report("left_down", down);
    report("motion", static_cast<uint16_t>(mouse_vertical_motion()));
    report("key_waiting_3", dos_key_waiting(), 1);
    report("right_presses", mouse_button_presses(1, &down));
    report("right_down", down);
  }
  report("key_waiting", dos_key_waiting(), 1);
  uint8_t keys[4];
  keys[0] = dos_read_key();
  keys[1] = dos_read_key();
  keys[2] = dos_read_key();
  keys[3] = dos_read_key_checked();
  report_bytes("keys", keys, 4);
  dos_display_char('Z');
  put_text("\r\n");

  // Handles: the printer, a created file, names that cannot be created.
  uint16_t written = 0;
  bool ok = dos_write_handle(4, "PRINTER\r\n", 9, &written);
  report("printer_ok", ok, 1);
  if (ok) report("printer_written", written);
  uint16_t handle = 0;
  ok = dos_create_file("PROBE.TXT", 0, &handle);
  report("create_ok", ok, 1);
  if (ok) {
    written = 0;
    report("file_ok", dos_write_handle(handle, "FILE DATA", 9, &written), 1);
    report("file_written", written);
    dos_close_handle(handle);
  }
  report("create_in_missing_folder", dos_create_file("NODIR\\X.TXT", 0, &handle), 1);
  ok = dos_create_file("QOR23.TXT", 0, &handle);
  report("create_clone", ok, 1);
  if (ok) {
    dos_write_handle(handle, "x", 1, &written);
    dos_close_handle(handle);
  }
  report("segments_at_end", segments_kept(), 1);
  dos_terminate(0x2A);
}
