// Bad input on the host model: streams of keys and mouse steps, command
// tails and documents at the format limits, run on the viewer with the rules
// every run must keep checked afterwards. Shared by the robustness tests and
// the fuzz target, so it uses no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"
#include "session.h"

namespace robustness {

// One thing the user does. Unlike a session step it can press Ctrl-Break.
struct Event {
  enum class Kind : uint8_t {
    keys,  // bytes into the keyboard queue (extended key: 00h, scan code)
    left_press,
    left_release,
    right_press,
    right_release,
    left_click,   // press and release before the program looks
    right_click,
    motion,       // vertical mickeys
    ctrl_break,
  };
  Kind kind = Kind::keys;
  std::string bytes;
  int16_t dy = 0;
};
using Stream = std::vector<Event>;

Event key(uint8_t ch);
Event extended(uint8_t scan_code);
Event motion(int16_t dy);
Event mouse(Event::Kind kind);

// Feeds a stream the way a user who keeps going would: while the program
// polls, the next events go in as soon as nothing waits for it; while it
// waits for a key (an edit field) and mouse counts wait unread, mouse events
// pile up in the driver and the stream runs on to its next key. So the run
// ends only by the program itself or with the stream used up.
class StreamInput : public host::InputSource {
 public:
  explicit StreamInput(const Stream& stream) : stream_(stream) {}
  bool wait(host::Machine& machine) override;
  bool used_up() const { return next_ == stream_.size(); }
  size_t events_used() const { return next_; }

 private:
  const Stream& stream_;
  size_t next_ = 0;
};

// One run: the document (39-byte header and records), the command tail as
// typed after the program's name, the machine and the stream.
struct Case {
  const std::vector<uint8_t>* document = nullptr;
  std::string tail;
  session::Adapter adapter = session::Adapter::ega_colour;
  bool mouse_driver = true;
  bool mouse_present = true;
  bool redirect_stdout = false;
  bool printer_fails = false;
  bool create_fails = false;
  Stream stream;
};

// What a run left behind that the rules look at.
struct Outcome {
  host::RunEnd end = host::RunEnd::terminated;
  uint8_t return_code = 0;
  bool stream_used_up = false;
  size_t events_used = 0;
  uint32_t writes_outside_text_memory = 0;
  uint32_t writes_off_screen = 0;
  // The first byte of text memory outside the displayed segment's 16 KB that
  // is no longer 0, as an offset from B000:0000; -1 when there is none.
  long first_stray_byte = -1;
  std::string stdout_bytes;
  std::string printer_bytes;
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
  session::Snapshot screen;  // as the run left it
  uint8_t direct_video = 0, no_retrace_wait = 0, pause_mode = 0;
};

Outcome run_case(const Case& run);

// The rule a run broke, or nothing: it ends by the program's own exit with
// return code 0, by a Ctrl-C or Ctrl-Break, or waiting for input with its
// stream used up; it never stalls; it writes nothing outside the 64 KB of
// text memory, and nothing outside the displayed 4,000 bytes but the 16 KB
// fills (at most two, at start-up and exit), so nothing beyond the 16 KB at
// all.
std::optional<std::string> broken_rule(const Outcome& outcome);

// The case in a line or two, for a failure message.
std::string describe(const Case& run);

// A run of the case that must keep every rule: the broken rule with the
// case described, or nothing.
std::optional<std::string> check(const Case& run);

// Runs longer than this (seconds of wall time) end the process with the
// case described: the program hangs without asking for input. 0 disarms.
void set_hang_limit(unsigned seconds);

// ---- streams

// A random stream of `length` events, weighted toward the keys and mouse
// steps the viewer acts on, with every byte and scan code possible; quitting
// events (Esc, a right click) and breaks are rare so that runs get deep, and
// left out altogether unless `quits`.
Stream random_stream(std::mt19937& random, size_t length, bool quits = true);

// Bytes read as a stream, two bytes an event (the fuzz target's input):
// the first picks the kind, the second its argument.
Stream stream_from_bytes(const uint8_t* data, size_t size);

// ---- documents at the format limits (day 23's header)

std::vector<uint8_t> numbered_document(int lines);  // "line 0", "line 1", ...
// Records of 254 bytes holding every byte value, marks and tabs among them,
// between short and empty lines.
std::vector<uint8_t> long_records_document();
// Lines that fill the 128-byte expansion exactly (121 bytes and a tab, 128
// bytes, 16 tabs, 8 tabs and 64 bytes) between empty ones.
std::vector<uint8_t> full_expansions_document();
// The day's reading as its day program embeds it.
std::vector<uint8_t> day_document(int day);

}  // namespace robustness
