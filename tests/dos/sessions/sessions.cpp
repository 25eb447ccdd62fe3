// Tables of sessions on both machines: DOSBox through the runner, the host
// model through run_on_host, and the messages that name a failing run.
#include "sessions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "docformat.h"
#include "dosbox_runner.h"
#include "host_session.h"

namespace dos_sessions {

namespace fs = std::filesystem;

using session::Adapter;
using session::Step;

const Adapter all_adapters[3] = {Adapter::ega_colour, Adapter::cga, Adapter::hercules};

std::string adapter_name(Adapter adapter) { return dosbox::machine_name(adapter); }

namespace {

std::string extended_name(uint8_t scan) {
  namespace s = session::scan;
  switch (scan) {
    case s::f1: return "F1";
    case s::f2: return "F2";
    case s::f3: return "F3";
    case s::f4: return "F4";
    case s::f7: return "F7";
    case s::f8: return "F8";
    case s::alt_f: return "Alt-F";
    case s::alt_h: return "Alt-H";
    case s::home: return "Home";
    case s::up: return "Up";
    case s::page_up: return "PgUp";
    case s::left: return "Left";
    case s::right: return "Right";
    case s::end: return "End";
    case s::down: return "Down";
    case s::page_down: return "PgDn";
    case s::shift_f6: return "Shift-F6";
    case s::alt_2: return "Alt-2";
  }
  char name[16];
  std::snprintf(name, sizeof name, "ext(%02Xh)", scan);
  return name;
}

// Ordinary bytes in double quotes with C escapes; extended keys by name.
std::string key_text(const std::string& bytes) {
  std::string out, quoted;
  auto flush = [&] {
    if (quoted.empty()) return;
    if (!out.empty()) out += ' ';
    out += '"' + quoted + '"';
    quoted.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b == 0 && i + 1 < bytes.size()) {
      flush();
      if (!out.empty()) out += ' ';
      out += extended_name(static_cast<uint8_t>(bytes[++i]));
    } else if (b == 0x1B && bytes.size() == 1) {
      out += "Esc";
    } else if (b == '\r') {
      quoted += "\\r";
    } else if (b == '"' || b == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(b);
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      quoted += hex;
    } else {
      quoted += static_cast<char>(b);
    }
  }
  flush();
  return out;
}

std::string step_text(const Step& step) {
  using Kind = Step::Kind;
  switch (step.kind) {
    case Kind::keys: return key_text(step.bytes);
    case Kind::left_press: return "press";
    case Kind::left_release: return "release";
    case Kind::right_press: return "rpress";
    case Kind::right_release: return "rrelease";
    case Kind::motion: return "motion(" + std::to_string(step.dy) + ")";
    case Kind::snapshot: return "snap";
    case Kind::left_click: return "click";
    case Kind::right_click: return "rclick";
    case Kind::left_and_right_click: return "bothclick";
  }
  return "?";
}

// The viewer image bound to `records` as the deliverable of day `day`.
void write_program(const std::string& path, int day, const std::vector<std::string>& records) {
  std::ifstream in(QOR_DOS_VIEWER_IMAGE, std::ios::binary);
  const std::vector<uint8_t> viewer(std::istreambuf_iterator<char>(in), {});
  const std::vector<uint8_t> exe =
      docformat::deliverable(viewer, day, records, QOR_DOS_VIEWER_IMAGE, path);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(exe.data()), static_cast<std::streamsize>(exe.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string reading_path(int day) {
  char name[24];
  std::snprintf(name, sizeof name, "/dec%02d.txt", day);
  return std::string(QOR_READINGS_DIR) + name;
}

}  // namespace

std::string describe(const session::Run& run) {
  std::string text = "day " + std::to_string(run.day);
  if (!run.tail.empty()) text += " \"" + run.tail + "\"";
  text += " " + adapter_name(run.adapter);
  if (run.redirect_stdout) text += " stdout>file";
  if (!run.mouse_driver) text += " no-mouse-driver";
  else if (!run.mouse_present) text += " no-mouse";
  if (run.printer_fails) text += " printer-fails";
  if (run.printer_short_writes) text += " printer-writes-short";
  if (run.clone_create_fails) text += " copy-is-a-directory";
  text += " |";
  for (const Step& step : run.script) text += " " + step_text(step);
  return text;
}

const std::vector<std::string>& day_records(int day) {
  static std::map<int, std::vector<std::string>> records;
  auto found = records.find(day);
  if (found == records.end()) {
    found = records.emplace(day, docformat::read_reading(reading_path(day))).first;
  }
  return found->second;
}

const std::vector<uint8_t>& day_document(int day) {
  static std::map<int, std::vector<uint8_t>> documents;
  auto found = documents.find(day);
  if (found == documents.end()) {
    found = documents.emplace(day, docformat::document_image(day, day_records(day))).first;
  }
  return found->second;
}

std::string expanded_line(int day, size_t line) {
  std::string out;
  for (char c : day_records(day).at(line)) {
    if (c == '\t') out += std::string(8, ' ');
    else out += c;
  }
  return out;
}

std::string expanded_copy(int day, size_t first, size_t end) {
  std::string out;
  for (size_t line = first; line < end && line < day_records(day).size(); ++line) {
    out += expanded_line(day, line) + "\r\n";
  }
  return out;
}

std::string hard_copy(int day) {
  std::string out;
  for (const std::string& record : day_records(day)) out += record + "\r\n";
  return out + "\x0C\x0C";
}

Outcomes run_on_both(const std::vector<NamedRun>& table, const std::string& work_name) {
  dosbox::Options options;
  options.programs_dir = QOR_DOS_PROGRAMS_DIR;
  options.harness = QOR_DOS_HARNESS;
  options.work_dir = QOR_DOS_WORK_DIR "/" + work_name;
  if (const char* resident = std::getenv("QOR_DOS_RESIDENT"); resident && *resident) {
    options.resident = resident;
    options.work_dir += "-resident";
  }
  options.timeout_seconds = 120;  // a launch takes some 15 s; room for a loaded machine
  // A run on records of its own gets a program of its own: DOC<n>.EXE, one
  // for each set of records.
  const fs::path bound = fs::path(options.work_dir) / "bound";
  fs::create_directories(bound);
  std::map<const std::vector<std::string>*, std::string> programs;
  std::vector<dosbox::ProgramRun> runs;
  for (const NamedRun& named : table) {
    dosbox::ProgramRun run{"", named.run};
    if (named.records) {
      auto [at, added] = programs.try_emplace(named.records.get(),
                                              "DOC" + std::to_string(programs.size()) + ".EXE");
      run.program = at->second;
      run.program_file = (bound / run.program).string();
      if (added) write_program(run.program_file, named.run.day, *named.records);
    }
    runs.push_back(run);
  }
  Outcomes outcomes;
  outcomes.dos = dosbox::run_programs(options, runs);
  outcomes.host.reserve(table.size());
  for (const NamedRun& named : table) {
    outcomes.host.push_back(host_session::run_on_host(
        named.run, named.records ? docformat::document_image(named.run.day, *named.records)
                                 : day_document(named.run.day)));
  }
  return outcomes;
}

std::string disagreement(const NamedRun& named, const session::Result& dos,
                         const session::Result& host) {
  std::string what;
  if (dos.end == session::End::timed_out) {
    what = "the run did not end in DOSBox (timed out or stalled)";
  } else if (auto difference = session::first_difference(dos, host)) {
    what = "DOSBox vs host: " + *difference;
  } else {
    return "";
  }
  return named.name + "\n  session: " + describe(named.run) + "\n  " + what;
}

}  // namespace dos_sessions
