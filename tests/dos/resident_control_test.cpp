// The control of the runs with the resident program (CLOBBER.COM, which
// changes the upper halves of the registers behind every INT 10h, 21h and
// 33h): BARE23.EXE is day 23 built with one wrapper left bare (the console
// output of INT 21h 02h, which echoes each character typed into the find
// prompt, goes without the register-keeping routine). Without the resident
// program a find must run as on the host model, so the build itself is
// sound; with it, the run must differ, on every machine.
// The day programs pass the same sessions with the resident program loaded
// (dos_sessions_resident, dos_generated_sessions_resident).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dosbox_runner.h"
#include "host_session.h"
#include "sessions.h"

namespace {

using namespace session;
using dos_sessions::NamedRun;

std::vector<NamedRun> control_runs() {
  std::vector<NamedRun> runs;
  for (Adapter adapter : dos_sessions::all_adapters) {
    Run run;
    run.day = 23;
    run.adapter = adapter;
    run.script = {extended(scan::f7), keys("God\r"), snapshot(), key(0x1B)};
    runs.push_back({"BARE23 finds God [" + dos_sessions::adapter_name(adapter) + "]", run});
  }
  return runs;
}

std::vector<Result> run_control(const std::vector<NamedRun>& runs, bool resident) {
  dosbox::Options options;
  options.programs_dir = QOR_DOS_CONTROL_DIR;
  options.harness = QOR_DOS_HARNESS;
  options.work_dir = std::string(QOR_DOS_WORK_DIR) + (resident ? "/control-resident" : "/control");
  options.timeout_seconds = 120;
  if (resident) options.resident = QOR_DOS_CLOBBER;
  std::vector<dosbox::ProgramRun> programs;
  for (const NamedRun& named : runs) programs.push_back({"BARE23.EXE", named.run});
  return dosbox::run_programs(options, programs);
}

TEST(ResidentProgram, BreaksTheBuildWithOneBareWrapper) {
  const std::vector<NamedRun> runs = control_runs();
  const std::vector<Result> plain = run_control(runs, false);
  const std::vector<Result> clobbered = run_control(runs, true);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].name);
    const Result host =
        host_session::run_on_host(runs[i].run, dos_sessions::day_document(23));
    EXPECT_EQ(dos_sessions::disagreement(runs[i], plain[i], host), "");
    const std::string caught = dos_sessions::disagreement(runs[i], clobbered[i], host);
    EXPECT_NE(caught, "") << "the resident program changed nothing";
    std::printf("with the resident program: %s\n", caught.c_str());
  }
}

}  // namespace
