// Runs a few viewer routines on a Machine without the whole viewer: the body
// is called inside a run of the machine (so the PC services reach it), with
// the viewer's records at their load-time values.
#pragma once

#include <functional>

#include "host_session.h"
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

}  // namespace routine
