// Feeds a script to the viewer like ScriptInput and notes at every snapshot
// step whether the page was drawn since the viewer last asked for input, and
// what top_line, saved_top_line and keep_position held then. To see a
// redraw that puts the same text back, the probe leaves a mark in the last
// cell of row 23 each time it has fed input; every page drawing clears rows
// 0 to 23, so the mark is gone from the next snapshot exactly when the page
// was drawn in between.
#pragma once

#include <string>
#include <vector>

#include "host_session.h"
#include "lifecycle.h"
#include "machine.h"
#include "session.h"

namespace probe {

struct View {
  session::Snapshot screen;
  bool drawn = false;  // rows 0 to 23 drawn since the input before
  uint16_t top_line = 0, saved_top_line = 0;
  uint8_t keep_position = 0;

  // The number N of "line N" on row `row`, or -1 when the row holds none.
  int line_on_row(int row) const {
    std::string text = screen.row_text(row);
    if (text.compare(0, 5, "line ") != 0) return -1;
    return std::stoi(text.substr(5));
  }
  int first_line() const { return line_on_row(0); }
  // Rows from the top that hold a numbered line.
  int lines_shown() const {
    int rows = 0;
    while (rows < 24 && line_on_row(rows) >= 0) ++rows;
    return rows;
  }
};

class ViewProbe : public host::InputSource {
 public:
  explicit ViewProbe(session::Script script)
      : script_(std::move(script)), inner_(script_, &snapshots_) {}

  // Takes the machine's input in place of the driver's own script.
  void attach(host::Machine& machine) { machine.set_input(this); }

  bool wait(host::Machine& machine) override {
    size_t before = snapshots_.size();
    bool fed = inner_.wait(machine);
    for (size_t i = before; i < snapshots_.size(); ++i) {
      View v;
      v.screen = snapshots_[i];
      v.drawn = v.screen.character(23, 79) != mark_char ||
                v.screen.attribute(23, 79) != mark_attribute;
      v.top_line = viewer_state.top_line;
      v.saved_top_line = viewer_state.saved_top_line;
      v.keep_position = viewer_state.keep_position;
      views_.push_back(v);
    }
    host::TextMemory& text = machine.text();
    const uint16_t cell = (23 * 80 + 79) * 2;
    text.write(text.displayed_segment(), cell, mark_char);
    text.write(text.displayed_segment(), cell + 1, mark_attribute);
    return fed;
  }

  const std::vector<View>& views() const { return views_; }
  bool used_up() const { return inner_.used_up(); }

 private:
  static constexpr uint8_t mark_char = 0xB1, mark_attribute = 0x5A;

  session::Script script_;
  std::vector<session::Snapshot> snapshots_;
  host_session::ScriptInput inner_;
  std::vector<View> views_;
};

}  // namespace probe
