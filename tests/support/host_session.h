// Sessions on the host model: a script as the machine's input source, the
// machine set-up per adapter, snapshots, and whole runs that give a
// session::Result comparable with a run on the DOS machine.
#pragma once

#include <cstdint>
#include <vector>

#include "machine.h"
#include "session.h"

namespace host_session {

// Feeds a script by the delivery rule of session.h: steps are applied only
// while the program waits for a key with the keyboard queue empty and, once
// it has reset a present mouse, no press or motion count waiting. Snapshot
// steps record the screen into `snapshots`. A wait for a key (07h/08h) while
// only mouse counts wait can never be served: the run stalls.
class ScriptInput : public host::InputSource {
 public:
  ScriptInput(const session::Script& script,
              std::vector<session::Snapshot>* snapshots)
      : script_(script), snapshots_(snapshots) {}
  bool wait(host::Machine& machine) override;
  bool used_up() const { return next_ == script_.size(); }
  size_t steps_applied() const { return next_; }

 private:
  void apply(const session::Step& step, host::Machine& machine);

  const session::Script& script_;
  std::vector<session::Snapshot>* snapshots_;
  size_t next_ = 0;
};

// The screen as it is now: 4000 bytes of the displayed segment, the cursor,
// its shape and the border.
session::Snapshot take_snapshot(const host::Machine& machine);

// The machine for an adapter: EGA answer, equipment word, displayed segment,
// cursor shape and whether port 3DAh shows retrace.
host::MachineConfig adapter_config(session::Adapter adapter);

// The screen as a mode set leaves it: 2000 blanks in 07h on the displayed
// segment; the write counters start again from 0.
void show_blank_screen(host::Machine& machine);

// Starts the viewer's records from their load-time values.
void reset_viewer_records();

host::MachineConfig config_for(const session::Run& run);

// One whole run of the viewer on the host model with the given document
// (the 39-byte header and the records).
session::Result run_on_host(const session::Run& run,
                            const std::vector<uint8_t>& document);

session::End end_of(host::RunEnd end);

}  // namespace host_session
