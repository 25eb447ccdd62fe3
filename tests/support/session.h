// A scripted session: what a test feeds a day program (keys and mouse
// actions) and what it reads back (screen snapshots, output streams, files,
// how the program ended). The host model and the DOSBox harness both run
// sessions of this form, so their results can be compared field by field.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace session {

// One step of a script. Steps are applied only while the program waits for
// input with nothing left to read: when it asks DOS for a key (0Bh, 07h, 08h)
// and the keyboard queue is empty, and (once the program has reset a present
// mouse) no press count or motion count is waiting to be read. A button that
// is already down cannot go down again: its press (and the press of a click)
// changes nothing, and a click leaves the button up.
struct Step {
  enum class Kind : uint8_t {
    keys,          // bytes into the keyboard queue (extended key: 00h, scan)
    left_press,    // left button goes down: press count + 1
    left_release,  // left button goes up
    right_press,   // right button goes down: press count + 1
    right_release,
    motion,        // vertical mickeys added to the motion counter
    snapshot,      // record the screen now
    // Press and release together, before the program looks: the press count
    // goes up, the button is up again when the program reads it.
    left_click,
    right_click,
    left_and_right_click,  // both clicks land before the program polls
  };
  Kind kind = Kind::keys;
  std::string bytes;  // keys
  int16_t dy = 0;     // motion
};

using Script = std::vector<Step>;

// Builders for readable scripts.
Step keys(std::string bytes);
Step key(uint8_t ch);
Step extended(uint8_t scan_code);  // 00h then the scan code
Step left_click();    // press and release before the program looks
Step left_press();
Step left_release();
Step right_click();
Step motion(int16_t dy);
Step snapshot();
// A left click and a right click that both land before the program polls.
std::vector<Step> left_and_right_click();

// Scan codes of the extended keys the viewer knows.
namespace scan {
constexpr uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f7 = 0x41,
                  f8 = 0x42, alt_f = 0x21, alt_h = 0x23, home = 0x47,
                  up = 0x48, page_up = 0x49, left = 0x4B, right = 0x4D,
                  end = 0x4F, down = 0x50, page_down = 0x51,
                  shift_f6 = 0x59, alt_2 = 0x79;
}

// The screen as the program left it at one moment.
struct Snapshot {
  uint8_t cells[4000] = {};  // page 0: character, attribute, 80 x 25
  uint8_t cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 0, cursor_end = 0;  // shape, as INT 10h 03h gives
  uint8_t border = 0;                        // last colour set by 10h/0Bh
  uint8_t character(int row, int column) const {
    return cells[(row * 80 + column) * 2];
  }
  uint8_t attribute(int row, int column) const {
    return cells[(row * 80 + column) * 2 + 1];
  }
  std::string row_text(int row) const;  // the 80 characters of a row
};

enum class Adapter : uint8_t {
  ega_colour,  // EGA-class BIOS answering colour (DOSBox svga_s3)
  cga,         // colour, no EGA answer (DOSBox cga)
  hercules,    // monochrome, no EGA answer (DOSBox hercules)
};

// Everything about one run that both machines can be asked for.
struct Run {
  int day = 23;                      // which day program
  std::string tail;                  // the command tail, as typed after the name
  Script script;
  Adapter adapter = Adapter::ega_colour;
  bool mouse_driver = true;          // a driver is installed
  bool mouse_present = true;         // the driver reports a mouse at reset
  bool redirect_stdout = false;      // handle 1 to a file instead of the console
  bool printer_fails = false;        // writes to handle 4 fail (carry set)
  bool printer_short_writes = false; // a write to handle 4 takes one byte
  bool clone_create_fails = false;   // a directory stands under the copy's name
};

enum class End : uint8_t {
  terminated,     // INT 21h 4Ch
  script_ended,   // waiting for input with the script used up
  broken,         // Ctrl-C / Ctrl-Break acted on by DOS
  timed_out,      // the run did not finish in time
};

struct Result {
  End end = End::terminated;
  uint8_t return_code = 0;
  std::vector<Snapshot> snapshots;  // one per snapshot step, then the final
  std::string stdout_bytes;         // what went to handle 1 when redirected
  std::string printer_bytes;        // what went to handle 4
  std::map<std::string, std::string> files;  // files the program created
};

// The first difference between two results, or nothing when they agree.
std::optional<std::string> first_difference(const Result& a, const Result& b);

}  // namespace session
