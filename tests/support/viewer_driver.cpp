// The viewer test driver and the golden screen dumps.
#include "viewer_driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef QOR_GOLDEN_DIR
#error "QOR_GOLDEN_DIR must name the folder of the golden screen dumps"
#endif

namespace host_session {

ViewerDriver::ViewerDriver(const host::MachineConfig& config)
    : machine_(std::make_unique<host::Machine>(config)) {
  show_blank_screen(*machine_);
  machine_->set_input(&input_);
}

ViewerDriver& ViewerDriver::document(const std::vector<uint8_t>& bytes) {
  machine_->load_document(bytes);
  return *this;
}

ViewerDriver& ViewerDriver::tail(const std::string& typed) {
  machine_->set_command_tail(typed);
  return *this;
}

ViewerDriver& ViewerDriver::script(session::Script steps) {
  script_ = std::move(steps);
  return *this;
}

host::RunEnd ViewerDriver::run() {
  reset_viewer_records();
  return machine_->run();
}

uint8_t ViewerDriver::character(int row, int column) const {
  return machine_->screen()[(row * 80 + column) * 2];
}

uint8_t ViewerDriver::attribute(int row, int column) const {
  return machine_->screen()[(row * 80 + column) * 2 + 1];
}

std::string ViewerDriver::row_text(int row) const {
  std::string text(80, ' ');
  for (int c = 0; c < 80; ++c) text[size_t(c)] = char(character(row, c));
  return text;
}

std::optional<std::string> ViewerDriver::file(const std::string& name) const {
  for (const auto& [n, contents] : machine_->files()) {
    if (n == name) return contents;
  }
  return std::nullopt;
}

namespace {
std::string dump_cells(const uint8_t* cells, int cursor_row, int cursor_column,
                       int start, int end, int border) {
  std::ostringstream out;
  char buf[64];
  std::snprintf(buf, sizeof buf, "cursor %d,%d shape %02X%02X border %d\n",
                cursor_row, cursor_column, start, end, border);
  out << buf;
  for (int r = 0; r < 25; ++r) {
    std::snprintf(buf, sizeof buf, "%02d |", r);
    out << buf;
    for (int c = 0; c < 80; ++c) {
      uint8_t ch = cells[(r * 80 + c) * 2];
      if (ch == '\\') {
        out << "\\\\";
      } else if (ch >= 0x20 && ch < 0x7F) {
        out << char(ch);
      } else {
        std::snprintf(buf, sizeof buf, "\\x%02X", ch);
        out << buf;
      }
    }
    out << "|\n   ";
    for (int c = 0; c < 80;) {
      uint8_t attr = cells[(r * 80 + c) * 2 + 1];
      int run = 1;
      while (c + run < 80 && cells[(r * 80 + c + run) * 2 + 1] == attr) ++run;
      if (run > 1) {
        std::snprintf(buf, sizeof buf, " %02X*%d", attr, run);
      } else {
        std::snprintf(buf, sizeof buf, " %02X", attr);
      }
      out << buf;
      c += run;
    }
    out << "\n";
  }
  return out.str();
}

std::string first_differing_line(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (int line = 1;; ++line) {
    bool gx = bool(std::getline(x, lx)), gy = bool(std::getline(y, ly));
    if (!gx && !gy) return "no line differs";
    if (!gx || !gy || lx != ly) {
      return "line " + std::to_string(line) + ":\n  expected: " +
             (gx ? lx : "<end>") + "\n  actual:   " + (gy ? ly : "<end>");
    }
  }
}
}  // namespace

std::string screen_dump(const host::Machine& m) {
  return dump_cells(m.screen(), m.cursor_row(), m.cursor_column(),
                    m.cursor_start(), m.cursor_end(), m.border());
}

std::string screen_dump(const session::Snapshot& s) {
  return dump_cells(s.cells, s.cursor_row, s.cursor_column, s.cursor_start,
                    s.cursor_end, s.border);
}

::testing::AssertionResult matches_golden(const std::string& dump,
                                          const std::string& name) {
  const std::string path = std::string(QOR_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("QOR_UPDATE_GOLDEN");
  const bool may_update = update != nullptr && std::string(update) == "1";
  std::ifstream in(path, std::ios::binary);
  std::string expected;
  if (in) {
    std::ostringstream s;
    s << in.rdbuf();
    expected = s.str();
    if (expected == dump) return ::testing::AssertionSuccess();
  }
  if (may_update) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dump;
    if (out) return ::testing::AssertionSuccess() << "rewrote " << path;
    return ::testing::AssertionFailure() << "cannot write " << path;
  }
  if (!in) {
    return ::testing::AssertionFailure()
           << "no golden file " << path
           << " (run with QOR_UPDATE_GOLDEN=1 to write it)";
  }
  return ::testing::AssertionFailure()
         << "screen differs from " << path << ", "
         << first_differing_line(expected, dump);
}

}  // namespace host_session
