// Script builders and the comparison of two session results.
#include "session.h"

#include <cstdio>

namespace session {

namespace {
Step of(Step::Kind kind) {
  Step s;
  s.kind = kind;
  return s;
}

std::string hex(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", value);
  return buf;
}

// The offset of the first byte where two streams differ, or nothing.
std::optional<size_t> first_byte_difference(const std::string& a,
                                            const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return i;
  }
  if (a.size() != b.size()) return n;
  return std::nullopt;
}

std::optional<std::string> stream_difference(const char* what,
                                             const std::string& a,
                                             const std::string& b) {
  auto at = first_byte_difference(a, b);
  if (!at) return std::nullopt;
  auto byte = [](const std::string& s, size_t i) {
    return i < s.size() ? hex(uint8_t(s[i])) : std::string("end");
  };
  return std::string(what) + " differs at byte " + std::to_string(*at) +
         ": " + byte(a, *at) + " vs " + byte(b, *at) + " (sizes " +
         std::to_string(a.size()) + " and " + std::to_string(b.size()) + ")";
}

const char* end_name(End e) {
  switch (e) {
    case End::terminated: return "terminated";
    case End::script_ended: return "script ended";
    case End::broken: return "broken";
    case End::timed_out: return "timed out";
  }
  return "?";
}
}  // namespace

Step keys(std::string bytes) {
  Step s = of(Step::Kind::keys);
  s.bytes = std::move(bytes);
  return s;
}
Step key(uint8_t ch) { return keys(std::string(1, char(ch))); }
Step extended(uint8_t scan_code) {
  return keys(std::string{'\0', char(scan_code)});
}
Step left_click() { return of(Step::Kind::left_click); }
Step left_press() { return of(Step::Kind::left_press); }
Step left_release() { return of(Step::Kind::left_release); }
Step right_click() { return of(Step::Kind::right_click); }
Step motion(int16_t dy) {
  Step s = of(Step::Kind::motion);
  s.dy = dy;
  return s;
}
Step snapshot() { return of(Step::Kind::snapshot); }
std::vector<Step> left_and_right_click() {
  return {of(Step::Kind::left_and_right_click)};
}

std::string Snapshot::row_text(int row) const {
  std::string text(80, ' ');
  for (int c = 0; c < 80; ++c) text[size_t(c)] = char(character(row, c));
  return text;
}

std::optional<std::string> first_difference(const Result& a, const Result& b) {
  if (a.end != b.end) {
    return std::string("end: ") + end_name(a.end) + " vs " + end_name(b.end);
  }
  if (a.return_code != b.return_code) {
    return "return code: " + std::to_string(a.return_code) + " vs " +
           std::to_string(b.return_code);
  }
  if (a.snapshots.size() != b.snapshots.size()) {
    return "snapshots: " + std::to_string(a.snapshots.size()) + " vs " +
           std::to_string(b.snapshots.size());
  }
  for (size_t i = 0; i < a.snapshots.size(); ++i) {
    const Snapshot& x = a.snapshots[i];
    const Snapshot& y = b.snapshots[i];
    std::string where = "snapshot " + std::to_string(i) + ": ";
    for (int cell = 0; cell < 2000; ++cell) {
      for (int part = 0; part < 2; ++part) {
        uint8_t u = x.cells[cell * 2 + part], v = y.cells[cell * 2 + part];
        if (u == v) continue;
        return where + "row " + std::to_string(cell / 80) + " column " +
               std::to_string(cell % 80) +
               (part == 0 ? " character " : " attribute ") + hex(u) + " vs " +
               hex(v) + "\n  " + x.row_text(cell / 80) + "\n  " +
               y.row_text(cell / 80);
      }
    }
    if (x.cursor_row != y.cursor_row || x.cursor_column != y.cursor_column) {
      return where + "cursor " + std::to_string(x.cursor_row) + "," +
             std::to_string(x.cursor_column) + " vs " +
             std::to_string(y.cursor_row) + "," +
             std::to_string(y.cursor_column);
    }
    if (x.cursor_start != y.cursor_start || x.cursor_end != y.cursor_end) {
      return where + "cursor shape " + hex(x.cursor_start) + hex(x.cursor_end) +
             " vs " + hex(y.cursor_start) + hex(y.cursor_end);
    }
    if (x.border != y.border) {
      return where + "border " + std::to_string(x.border) + " vs " +
             std::to_string(y.border);
    }
  }
  if (auto d = stream_difference("standard output", a.stdout_bytes,
                                 b.stdout_bytes)) {
    return d;
  }
  if (auto d = stream_difference("printer", a.printer_bytes, b.printer_bytes)) {
    return d;
  }
  for (const auto& [name, contents] : a.files) {
    auto other = b.files.find(name);
    if (other == b.files.end()) return "file " + name + " only in the first";
    if (auto d = stream_difference(("file " + name).c_str(), contents,
                                   other->second)) {
      return d;
    }
  }
  for (const auto& entry : b.files) {
    if (a.files.count(entry.first) == 0) {
      return "file " + entry.first + " only in the second";
    }
  }
  return std::nullopt;
}

}  // namespace session
