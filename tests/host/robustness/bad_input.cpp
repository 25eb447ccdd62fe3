// Runs of the viewer on bad input and the rules each run must keep.
#include "bad_input.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "docformat.h"
#include "host_session.h"
#include "lifecycle.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QOR_ADDRESS_SANITIZER)
#define QOR_ADDRESS_SANITIZER 1
#endif
#ifdef QOR_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

#ifndef QOR_READINGS_DIR
#error "QOR_READINGS_DIR must name the folder of the day readings"
#endif

namespace robustness {

using Kind = Event::Kind;

namespace {
// Bytes the 16 KB fill writes beyond the displayed 4,000.
constexpr uint32_t fill_off_screen = 16384 - host::visible_bytes;
constexpr uint32_t fill_bytes = 16384;

void apply(const Event& e, host::Machine& m) {
  switch (e.kind) {
    case Kind::keys: m.push_keys(e.bytes); break;
    case Kind::left_press: m.mouse_press(0); break;
    case Kind::left_release: m.mouse_release(0); break;
    case Kind::right_press: m.mouse_press(1); break;
    case Kind::right_release: m.mouse_release(1); break;
    case Kind::left_click:
      m.mouse_press(0);
      m.mouse_release(0);
      break;
    case Kind::right_click:
      m.mouse_press(1);
      m.mouse_release(1);
      break;
    case Kind::motion: m.mouse_move(e.dy); break;
    case Kind::ctrl_break: m.press_ctrl_break(); break;
  }
}

const char* adapter_name(session::Adapter a) {
  switch (a) {
    case session::Adapter::ega_colour: return "ega";
    case session::Adapter::cga: return "cga";
    case session::Adapter::hercules: return "hercules";
  }
  return "?";
}

const char* end_name(host::RunEnd end) {
  switch (end) {
    case host::RunEnd::terminated: return "terminated";
    case host::RunEnd::input_exhausted: return "input exhausted";
    case host::RunEnd::broken: return "broken";
    case host::RunEnd::stalled: return "stalled";
  }
  return "?";
}

std::string hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// ---- the hang watchdog: one thread, started on first use
struct Watchdog {
  std::mutex lock;
  unsigned limit = 0;
  const Case* running = nullptr;
  std::chrono::steady_clock::time_point started;
  bool thread_started = false;

  void arm(const Case* run) {
    std::lock_guard<std::mutex> hold(lock);
    if (limit == 0) return;
    if (!thread_started) {
      thread_started = true;
      std::thread([this] { watch(); }).detach();
    }
    running = run;
    started = std::chrono::steady_clock::now();
  }
  void disarm() {
    std::lock_guard<std::mutex> hold(lock);
    running = nullptr;
  }
  [[noreturn]] void watch() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::lock_guard<std::mutex> hold(lock);
      if (running == nullptr || limit == 0) continue;
      if (std::chrono::steady_clock::now() - started >
          std::chrono::seconds(limit)) {
        std::fprintf(stderr, "\nhang: a run took more than %u s: %s\n", limit,
                     describe(*running).c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }
};
Watchdog& watchdog() {
  static Watchdog* dog = new Watchdog;  // outlives the detached thread
  return *dog;
}

// The case of the run in progress, for a report when a sanitizer ends the
// process in the middle of it.
const Case* current_case = nullptr;

#ifdef QOR_ADDRESS_SANITIZER
void name_the_case() {
  if (current_case != nullptr) {
    std::fprintf(stderr, "\nthe run that ended the process: %s\n",
                 describe(*current_case).c_str());
  }
}
const bool death_callback_set = [] {
  __sanitizer_set_death_callback(name_the_case);
  return true;
}();
#endif
}  // namespace

Event key(uint8_t ch) { return Event{Kind::keys, std::string(1, char(ch)), 0}; }
Event extended(uint8_t scan_code) {
  return Event{Kind::keys, std::string{'\0', char(scan_code)}, 0};
}
Event motion(int16_t dy) { return Event{Kind::motion, {}, dy}; }
Event mouse(Kind kind) { return Event{kind, {}, 0}; }

bool StreamInput::wait(host::Machine& machine) {
  // With mouse counts unread the machine asks only for a 07h/08h key wait:
  // the program will not look at the mouse before it has a key.
  const bool key_wanted = machine.mouse_input_waiting();
  bool applied = false;
  while (next_ < stream_.size()) {
    if (!key_wanted &&
        (machine.keys_waiting() || machine.mouse_input_waiting())) {
      break;
    }
    apply(stream_[next_++], machine);
    applied = true;
    if (key_wanted && machine.keys_waiting()) break;
  }
  return applied;
}

Outcome run_case(const Case& run) {
  session::Run r;
  r.adapter = run.adapter;
  r.mouse_driver = run.mouse_driver;
  r.mouse_present = run.mouse_present;
  host::Machine machine(host_session::config_for(r));
  machine.load_document(*run.document);
  machine.set_command_tail(run.tail);
  machine.redirect_stdout(run.redirect_stdout);
  machine.faults().printer_write_fails = run.printer_fails;
  machine.faults().create_fails = run.create_fails;
  host_session::show_blank_screen(machine);
  StreamInput input(run.stream);
  machine.set_input(&input);
  host_session::reset_viewer_records();

  watchdog().arm(&run);
  current_case = &run;
  Outcome out;
  out.end = machine.run();
  current_case = nullptr;
  watchdog().disarm();

  out.return_code = machine.return_code();
  out.stream_used_up = input.used_up();
  out.events_used = input.events_used();
  out.writes_outside_text_memory = machine.writes_outside_text_memory();
  out.writes_off_screen = machine.writes_off_screen();
  const uint8_t* memory = machine.text_memory();
  const uint32_t shown =
      uint32_t(machine.displayed_segment()) * 16 - host::TextMemory::base;
  for (uint32_t i = 0; i < host::TextMemory::size; ++i) {
    if (i >= shown && i < shown + fill_bytes) continue;
    if (memory[i] != 0) {
      out.first_stray_byte = long(i);
      break;
    }
  }
  out.stdout_bytes = machine.stdout_bytes();
  out.printer_bytes = machine.printer_bytes();
  out.files = machine.files();
  out.screen = host_session::take_snapshot(machine);
  out.direct_video = viewer_state.direct_video;
  out.no_retrace_wait = viewer_state.no_retrace_wait;
  out.pause_mode = viewer_state.pause_mode;
  return out;
}

std::optional<std::string> broken_rule(const Outcome& o) {
  switch (o.end) {
    case host::RunEnd::terminated:
      if (o.return_code != 0) {
        return "ended with return code " + std::to_string(o.return_code);
      }
      break;
    case host::RunEnd::broken: break;
    case host::RunEnd::input_exhausted:
      if (!o.stream_used_up) return std::string("stopped asking for input");
      break;
    case host::RunEnd::stalled:
      return std::string("waited for a key that the stream could never give");
  }
  if (o.writes_outside_text_memory != 0) {
    return std::to_string(o.writes_outside_text_memory) +
           " writes outside the 64 KB of text memory";
  }
  if (o.writes_off_screen % fill_off_screen != 0 ||
      o.writes_off_screen / fill_off_screen > 2) {
    return std::to_string(o.writes_off_screen) +
           " writes outside the displayed 4,000 bytes, which is no whole "
           "number of 16 KB fills (at most two, " +
           std::to_string(fill_off_screen) + " each)";
  }
  if (o.first_stray_byte >= 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf,
                  "text memory at B000:%04lX, outside the 16 KB of the screen, "
                  "was written",
                  o.first_stray_byte);
    return std::string(buf);
  }
  return std::nullopt;
}

std::string describe(const Case& run) {
  std::string out = "tail [" + hex(run.tail) + "] " + adapter_name(run.adapter);
  uint16_t lines = 0;
  if (run.document != nullptr && run.document->size() >= 2) {
    lines = uint16_t((*run.document)[0] | (*run.document)[1] << 8);
  }
  out += ", document of " + std::to_string(lines) + " lines";
  if (!run.mouse_driver) out += ", no mouse driver";
  if (run.mouse_driver && !run.mouse_present) out += ", no mouse";
  if (run.redirect_stdout) out += ", stdout redirected";
  if (run.printer_fails) out += ", printer fails";
  if (run.create_fails) out += ", create fails";
  out += ", stream:";
  size_t shown = 0;
  for (const Event& e : run.stream) {
    if (++shown > 400) {
      out += " ... (" + std::to_string(run.stream.size()) + " events)";
      break;
    }
    switch (e.kind) {
      case Kind::keys: out += " k" + hex(e.bytes); break;
      case Kind::left_press: out += " LP"; break;
      case Kind::left_release: out += " LR"; break;
      case Kind::right_press: out += " RP"; break;
      case Kind::right_release: out += " RR"; break;
      case Kind::left_click: out += " LC"; break;
      case Kind::right_click: out += " RC"; break;
      case Kind::motion: out += " m" + std::to_string(e.dy); break;
      case Kind::ctrl_break: out += " BRK"; break;
    }
  }
  return out;
}

std::optional<std::string> check(const Case& run) {
  Outcome o = run_case(run);
  if (auto rule = broken_rule(o)) {
    return *rule + " (run " + end_name(o.end) + "): " + describe(run);
  }
  return std::nullopt;
}

void set_hang_limit(unsigned seconds) {
  std::lock_guard<std::mutex> hold(watchdog().lock);
  watchdog().limit = seconds;
}

// ---- streams

namespace {
const uint8_t navigation_scans[] = {0x51, 0x49, 0x48, 0x50, 0x47, 0x4F};
// F1, F2, F3, F7, F8, Alt-F, Alt-H as extended keys; F and R as letters.
const uint8_t command_scans[] = {0x3B, 0x3C, 0x3D, 0x41, 0x42, 0x21, 0x23};
const char field_keys[] = "0123456789\r\x08yYnNtheLORD";

Event event_of(unsigned kind, unsigned arg, int16_t big) {
  switch (kind % 8) {
    case 0: return key(uint8_t(arg));
    case 1: return extended(uint8_t(arg));
    case 2: return extended(navigation_scans[arg % 6]);
    case 3:
      if (arg % 9 == 7) return key('f');
      if (arg % 9 == 8) return key('R');
      return extended(command_scans[arg % 9]);
    case 4: {
      static const Kind mice[] = {Kind::left_click,  Kind::left_press,
                                  Kind::left_release, Kind::right_press,
                                  Kind::right_release, Kind::left_click,
                                  Kind::right_click,  Kind::ctrl_break};
      return mouse(mice[arg % 8]);
    }
    case 5: return motion(int16_t(int8_t(arg)));
    case 6: return motion(big);
    default: return key(uint8_t(field_keys[arg % (sizeof field_keys - 1)]));
  }
}
}  // namespace

Stream random_stream(std::mt19937& random, size_t length, bool quits) {
  Stream s;
  s.reserve(length);
  // Parts of 10,000: a quit or a break about once in 1,000 events.
  std::uniform_int_distribution<int> share(0, 9999);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> small(-40, 40);
  std::uniform_int_distribution<int> any16(-32768, 32767);
  while (s.size() < length) {
    int p = share(random);
    unsigned arg = unsigned(byte(random));
    if (!quits && p < 9) continue;
    if (p < 4) {
      s.push_back(key(0x1B));
    } else if (p < 6) {
      s.push_back(mouse(Kind::right_click));
    } else if (p < 7) {
      s.push_back(mouse(Kind::right_press));
    } else if (p < 8) {
      s.push_back(key(0x03));
    } else if (p < 9) {
      s.push_back(mouse(Kind::ctrl_break));
    } else if (p < 3000) {
      s.push_back(event_of(2, arg, 0));
    } else if (p < 4000) {
      s.push_back(event_of(3, arg, 0));
    } else if (p < 5500) {
      s.push_back(event_of(7, arg, 0));
    } else if (p < 6800) {
      Event e = event_of(0, arg, 0);  // Esc and Ctrl-C stay rare
      if (arg == 0x1B || arg == 0x03) e = key('a');
      s.push_back(e);
    } else if (p < 7800) {
      // A scan code of 03h read by a checking call is a Ctrl-C to DOS; one
      // of 1Bh is Esc to the viewer.
      if (!quits && (arg == 0x03 || arg == 0x1B)) continue;
      s.push_back(event_of(1, arg, 0));
    } else if (p < 8800) {
      // A right press quits: rare, like Esc.
      static const Kind mice[] = {Kind::left_click, Kind::left_press,
                                  Kind::left_release, Kind::right_release};
      s.push_back(mouse(mice[arg % 4]));
    } else if (p < 9800) {
      s.push_back(motion(int16_t(small(random))));
    } else {
      s.push_back(motion(int16_t(any16(random))));
    }
  }
  return s;
}

Stream stream_from_bytes(const uint8_t* data, size_t size) {
  Stream s;
  for (size_t i = 0; i + 1 < size; i += 2) {
    int16_t big = int16_t(data[i + 1] << 8 | data[i]);
    s.push_back(event_of(data[i], data[i + 1], big));
  }
  return s;
}

// ---- documents

std::vector<uint8_t> numbered_document(int lines) {
  std::vector<std::string> records;
  records.reserve(size_t(lines));
  for (int i = 0; i < lines; ++i) records.push_back("line " + std::to_string(i));
  return docformat::document_image(23, records);
}

std::vector<uint8_t> long_records_document() {
  std::vector<std::string> records;
  for (int r = 0; r < 60; ++r) {
    std::string text(254, ' ');
    for (int i = 0; i < 254; ++i) text[size_t(i)] = char((r * 254 + i) & 0xFF);
    records.push_back(text);
    records.push_back(r % 3 == 0 ? "" : "short " + std::to_string(r));
  }
  records.push_back(std::string(254, '\t'));
  records.push_back(std::string(254, '\0'));
  records.push_back(std::string(254, char(0xE0)));
  return docformat::document_image(23, records);
}

std::vector<uint8_t> full_expansions_document() {
  std::vector<std::string> records;
  for (int r = 0; r < 50; ++r) {
    records.push_back(std::string(60, 'x') + '\t' + std::string(60, 'y'));
    records.push_back(std::string(128, char('A' + r % 26)));
    records.push_back(std::string(16, '\t'));
    records.push_back(std::string(8, '\t') + std::string(64, char(0xE1)));
    records.push_back("");
  }
  return docformat::document_image(23, records);
}

std::vector<uint8_t> day_document(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "/dec%02d.txt", day);
  return docformat::document_image(
      day, docformat::read_reading(std::string(QOR_READINGS_DIR) + name));
}

}  // namespace robustness
