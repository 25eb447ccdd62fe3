// Runs sessions on the real DOS programs in headless DOSBox: writes one run
// description per session for the DOS-side harness (tests/dos/harness),
// starts one DOSBox launch per adapter with a batch that runs the harness
// once per session, and reads the snapshots, streams, created files and the
// end of each run back as session::Result values.
#pragma once

#include <string>
#include <vector>

#include "session.h"

namespace dosbox {

struct Options {
  std::string programs_dir;  // holds QORnn.EXE (and any other program named)
  std::string harness;       // path of HARNESS.COM
  std::string work_dir;      // scratch, one per caller that may run at the
                             // same time; a fresh folder per launch below it
  int timeout_seconds = 60;  // per launch; the launch is killed after it
  bool keep_work = false;    // leave the launch folders behind
  std::string resident;      // a resident program (path of a COM file) the
                             // harness starts before each program, or empty
};

// A session on a named program of programs_dir; an empty name means the day
// program QORnn.EXE of run.day.
struct ProgramRun {
  std::string program;
  session::Run run;
  // Without a driver, INT 33h points at an IRET byte instead of 0000:0000,
  // as some BIOSes leave unused vectors.
  bool mouse_vector_at_iret = false;
  // Where the program is on the host, when not in programs_dir.
  std::string program_file = "";
};

// One result per run, in the order given. A run that did not finish before
// its launch was killed ends timed_out. Throws std::runtime_error when
// DOSBox cannot be started, a run description cannot be written, or the
// harness could not start the program.
std::vector<session::Result> run_programs(const Options& options,
                                          const std::vector<ProgramRun>& runs);

std::vector<session::Result> run_sessions(const Options& options,
                                          const std::vector<session::Run>& runs);

// The bytes of the harness's run description for one run (exposed for the
// tests of the encoding).
std::string encode_run(const std::string& dos_program_path,
                       const session::Run& run, bool mouse_vector_at_iret = false);

// The DOSBox machine= value for an adapter.
const char* machine_name(session::Adapter adapter);

}  // namespace dosbox
