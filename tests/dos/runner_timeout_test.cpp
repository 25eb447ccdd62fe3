// The runner when a program hangs: the launch is killed at the time-out, the
// hung run ends timed_out, and the runs behind it still run in a new launch.
#include <gtest/gtest.h>

#include "dosbox_runner.h"

TEST(DosboxRunner, HungRunTimesOutAndTheRestStillRun) {
  session::Run hang;
  hang.tail = " H";
  session::Run echo;
  echo.tail = " W";
  echo.redirect_stdout = true;
  session::Step keys;
  keys.bytes = "ok";
  echo.script = {keys};

  dosbox::Options options;
  options.programs_dir = QOR_DOS_PROBE_DIR;
  options.harness = QOR_DOS_HARNESS;
  options.work_dir = QOR_DOS_WORK_DIR "/timeout";
  options.timeout_seconds = 5;
  const auto results =
      dosbox::run_programs(options, {{"PROBE.COM", echo}, {"PROBE.COM", hang},
                                     {"PROBE.COM", echo}});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].end, session::End::script_ended);
  EXPECT_EQ(results[0].stdout_bytes, "W>ok");
  EXPECT_EQ(results[1].end, session::End::timed_out);
  EXPECT_EQ(results[2].end, session::End::script_ended);
  EXPECT_EQ(results[2].stdout_bytes, "W>ok");
}
