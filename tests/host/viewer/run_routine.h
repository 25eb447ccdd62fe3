// Runs a few viewer routines on a Machine without the whole viewer: the body
// is called inside a run of the machine (so the PC services reach it), with
// the viewer's records at their load-time values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "host_session.h"
#include "lifecycle.h"
#include "machine.h"

namespace routine {

inline std::function<void()>& body() {
  static std::function<void()> f;
  return f;
}

inline void trampoline() { body()(); }

// The run ends when the body returns or when a routine ends the program.
inline host::RunEnd run(host::Machine& machine, std::function<void()> f) {
  host_session::reset_viewer_records();
  body() = std::move(f);
  host::RunEnd end = machine.run_program(&trampoline);
  body() = nullptr;
  return end;
}

// A line routine's answer on a document of `lines` empty lines with the
// page on screen drawn from `saved`.
inline uint16_t line_for(int lines, uint16_t saved,
                         const std::function<uint16_t()>& line_routine) {
  host::Machine machine;
  machine.load_document(
      fixtures::document(std::vector<std::string>(size_t(lines))));
  uint16_t got = 0xAAAA;
  run(machine, [&] {
    viewer_state.saved_top_line = saved;
    got = line_routine();
  });
  return got;
}

}  // namespace routine
