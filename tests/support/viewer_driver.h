// A test driver for viewer tests: runs the viewer on a Machine with a
// document, a command tail and a script, then reads back cells, cursor,
// border, port writes, the output streams and files; and golden 80x25 screen
// dumps (characters, attributes, cursor) kept as text files in
// tests/host/golden/. With QOR_UPDATE_GOLDEN=1 in the environment a
// mismatching or missing golden file is written anew.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_session.h"
#include "machine.h"
#include "session.h"

namespace host_session {

class ViewerDriver {
 public:
  explicit ViewerDriver(const host::MachineConfig& config = {});
  explicit ViewerDriver(session::Adapter adapter)
      : ViewerDriver(adapter_config(adapter)) {}

  ViewerDriver& document(const std::vector<uint8_t>& header_and_records);
  ViewerDriver& tail(const std::string& typed);
  ViewerDriver& script(session::Script steps);

  // Runs the viewer from fresh records on a blank screen; may be called once.
  host::RunEnd run();

  host::Machine& machine() { return *machine_; }
  const std::vector<session::Snapshot>& snapshots() const { return snapshots_; }
  bool script_used_up() const { return input_.used_up(); }

  // The displayed screen.
  uint8_t character(int row, int column) const;
  uint8_t attribute(int row, int column) const;
  std::string row_text(int row) const;
  uint8_t cursor_row() const { return machine_->cursor_row(); }
  uint8_t cursor_column() const { return machine_->cursor_column(); }
  uint16_t cursor_shape() const {
    return uint16_t(machine_->cursor_start() << 8 | machine_->cursor_end());
  }
  uint8_t border() const { return machine_->border(); }
  const std::vector<uint8_t>& mode_control_writes() const {
    return machine_->mode_control_writes();
  }
  const std::string& stdout_bytes() const { return machine_->stdout_bytes(); }
  const std::string& printer_bytes() const { return machine_->printer_bytes(); }
  // The contents of a created file, or nothing when it was never created.
  std::optional<std::string> file(const std::string& name) const;

 private:
  std::unique_ptr<host::Machine> machine_;
  session::Script script_;
  std::vector<session::Snapshot> snapshots_;
  ScriptInput input_{script_, &snapshots_};
};

// The screen as text: the cursor line, then per row its characters (bytes
// 20h-7Eh as they are, a backslash doubled, others as \xNN) and its
// attributes run-length coded ("1F*79 70").
std::string screen_dump(const host::Machine& machine);
std::string screen_dump(const session::Snapshot& snapshot);

// Compares a dump with tests/host/golden/<name>.txt.
::testing::AssertionResult matches_golden(const std::string& dump,
                                          const std::string& name);

}  // namespace host_session
