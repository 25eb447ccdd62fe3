// The box text is built at compile time from its rows (39 characters and
// CR LF each, CP437 single-line box characters) and placed first in the
// program image, right behind the document header.
#include "help.h"

#include "document.h"
#include "keys.h"
#include "lifecycle.h"
#include "input.h"
#include "pc.h"
#include "screen.h"

namespace {
constexpr uint8_t box_width = 39;
constexpr uint8_t horizontal = 0xC4, vertical = 0xB3;

struct BoxWriter {
  HelpBox box{};
  uint16_t at = 0;
  constexpr void put(uint8_t byte, uint8_t count = 1) {
    while (count-- != 0) box.bytes[at++] = byte;
  }
  constexpr void put(const char* text) {
    while (*text != 0) box.bytes[at++] = static_cast<uint8_t>(*text++);
  }
  constexpr void end_row() { put("\r\n"); }
  // A key entry: blank, the label in 6 columns, ":", two blanks, the
  // description, blanks to 37 characters, between two vertical lines.
  constexpr void entry(const char* label, const char* description) {
    uint16_t row_start = at;
    put(vertical);
    put(' ');
    uint8_t label_length = 0;
    for (const char* c = label; *c != 0; ++c) ++label_length;
    put(label);
    put(' ', 6 - label_length);
    put(":  ");
    put(description);
    put(' ', static_cast<uint8_t>(box_width - 1 - (at - row_start)));
    put(vertical);
    end_row();
  }
};

constexpr HelpBox make_help_box() {
  BoxWriter w;
  w.put(0xDA);
  w.put(horizontal, 13);
  w.put(" ESC: Return ");
  w.put(horizontal, 11);
  w.put(0xBF);
  w.end_row();
  w.put(vertical);
  w.put("    Help for Versalune               ");
  w.put(vertical);
  w.end_row();
  w.put(0xC3);
  w.put(horizontal, 37);
  w.put(0xB4);
  w.end_row();
  w.entry("F1", "Help       (This Screen )");
  w.entry("F2", "Other Chapters");
  w.entry("F3-F6", "Not Used");
  w.entry("F, F7", "Find String");
  w.entry("R, F8", "Repeat Find");
  w.entry("PgUp", "Up a Screen");
  w.entry("PgDn", "Down a Screen");
  w.entry("UpKey", "Up a Line");
  w.entry("DnKey", "Down a Line");
  w.entry("Alt-F", "Send Scriptures to Disk");
  w.entry("Alt-H", "Send Scriptures to Printer");
  w.entry("(0-9)", "Jump to Page #");
  w.put(0xC0);
  w.put(horizontal, 37);
  w.put(0xD9);
  w.end_row();
  return w.box;
}

constexpr HelpBox built_help_box = make_help_box();
static_assert(built_help_box.bytes[help_box_size - 1] == '\n');
static_assert(built_help_box.bytes[41 + 39] == '\r');  // row 1 is 39 wide
}  // namespace

__attribute__((section(".help_box"))) constinit const HelpBox help_box =
    built_help_box;

void show_help() {
  // The console write sets characters only, so the box shows in the
  // attribute the window is cleared in.
  uint8_t attribute = viewer_state.screen_segment == colour_segment
                          ? document_header().mark3_attribute
                          : 0x0F;
  bios_clear_window(attribute, 0, 0, 16, 40);
  set_cursor(0, 0);
  write_stdout(help_box.bytes, help_box_size);
  while (!key::is_esc(read_input_event())) {
  }
  viewer_state.keep_position = 1;
}
