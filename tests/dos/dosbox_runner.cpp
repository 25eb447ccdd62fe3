// The host side of the DOSBox runs. Layout of one launch folder, mounted as
// drive C:
//   HARNESS.COM, DOSBOX.CNF, PROG\<programs>, Rnnn\H$RUN.BIN (one per run),
//   and the resident program when there is one
// The autoexec changes into each Rnnn in turn and runs the harness there, so
// the files a program creates land in its own run folder.
#include "dosbox_runner.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <thread>

namespace dosbox {
namespace fs = std::filesystem;
using session::Adapter;
using session::End;
using session::Result;
using session::Run;
using session::Step;

namespace {

// Must agree with the harness's record layouts.
constexpr size_t snapshot_size = 4005;
enum HarnessStep : uint8_t {
  step_keys = 0, step_left_press, step_left_release, step_right_press,
  step_right_release, step_motion, step_snapshot, step_left_click,
  step_right_click, step_both_click,
};
constexpr uint8_t harness_end_terminated = 0, harness_end_script_ended = 1,
                  harness_end_broken = 2, harness_end_exec_failed = 3,
                  harness_end_stalled = 4;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string day_program(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "QOR%02d.EXE", day);
  return name;
}

std::string clone_name(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "QOR%02d.TXT", day);
  return name;
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string config_text(Adapter adapter, const fs::path& mount) {
  std::string text;
  text += "[sdl]\noutput=surface\n";
  text += "[dosbox]\nmachine=";
  text += machine_name(adapter);
  text += "\nmemsize=4\n";
  text += "[cpu]\ncore=normal\ncycles=max\n";
  text += "[mixer]\nnosound=true\n";
  text += "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n";
  text += "[sblaster]\nsbtype=none\n";
  text += "[gus]\ngus=false\n";
  text += "[midi]\nmpu401=none\n";
  text += "[joystick]\njoysticktype=none\n";
  text += "[dos]\nxms=false\nems=false\numb=false\n";
  // The runs go in a batch file on drive C: the autoexec has room for only
  // a few KB of lines, and DOSBox drops the whole of an autoexec that is
  // longer.
  text += "[autoexec]\n";
  text += "mount c \"" + mount.string() + "\"\n";
  text += "c:\n";
  text += "RUNS.BAT\n";
  text += "exit\n";
  return text;
}

// The harness's command tail names the resident program, if any.
std::string batch_text(const std::vector<std::string>& run_dirs,
                       const std::string& resident) {
  std::string text = "@echo off\r\n";
  for (const std::string& dir : run_dirs) {
    text += "cd \\" + dir + "\r\n";
    text += "C:\\HARNESS.COM";
    if (!resident.empty()) text += " C:\\" + resident;
    text += "\r\n";
  }
  text += "exit\r\n";
  return text;
}

// Starts DOSBox on the folder's configuration and waits for it; kills it
// when the time-out passes. True when it ended by itself.
bool launch(const fs::path& folder, int timeout_seconds) {
  const fs::path config = folder / "DOSBOX.CNF";
  const fs::path log = folder / "dosbox.log";
  std::fflush(nullptr);  // nothing buffered is written again by the child
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "r", stdin) ||
        !freopen(log.c_str(), "w", stdout) ||
        !freopen(log.c_str(), "a", stderr)) {
      _exit(126);
    }
    execlp("dosbox", "dosbox", "-conf", config.c_str(), "-noconsole",
           "-exit", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        throw std::runtime_error("dosbox could not be started");
      }
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Result read_result(const fs::path& dir, const std::string& program) {
  Result result;
  const std::string snaps = read_file(dir / "H$SNAP.BIN");
  for (size_t at = 0; at + snapshot_size <= snaps.size(); at += snapshot_size) {
    session::Snapshot snap;
    const auto* bytes = reinterpret_cast<const uint8_t*>(snaps.data() + at);
    std::copy(bytes, bytes + 4000, snap.cells);
    snap.cursor_row = bytes[4000];
    snap.cursor_column = bytes[4001];
    snap.cursor_start = bytes[4002];
    snap.cursor_end = bytes[4003];
    snap.border = bytes[4004];
    result.snapshots.push_back(snap);
  }
  result.stdout_bytes = read_file(dir / "H$OUT.BIN");
  result.printer_bytes = read_file(dir / "H$PRN.BIN");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.rfind("H$", 0) == 0) continue;
    result.files[upper(name)] = read_file(entry.path());
  }
  if (!fs::exists(dir / "H$END.BIN")) {
    result.end = End::timed_out;
    return result;
  }
  const std::string end = read_file(dir / "H$END.BIN");
  if (end.size() < 3) throw std::runtime_error("short end record in " + dir.string());
  switch (static_cast<uint8_t>(end[0])) {
    case harness_end_terminated: result.end = End::terminated; break;
    case harness_end_script_ended: result.end = End::script_ended; break;
    case harness_end_broken: result.end = End::broken; break;
    // Waiting for a key while only mouse counts wait: the program would
    // hang, as the host model also reports.
    case harness_end_stalled: result.end = End::timed_out; break;
    case harness_end_exec_failed:
      throw std::runtime_error("the harness could not start " + program);
    default:
      throw std::runtime_error("unknown end record in " + dir.string());
  }
  result.return_code = static_cast<uint8_t>(end[1]);
  return result;
}

}  // namespace

const char* machine_name(Adapter adapter) {
  switch (adapter) {
    case Adapter::ega_colour: return "svga_s3";
    case Adapter::cga: return "cga";
    case Adapter::hercules: return "hercules";
  }
  return "svga_s3";
}

std::string encode_run(const std::string& dos_program_path, const Run& run,
                       bool mouse_vector_at_iret) {
  const bool mono = run.adapter == Adapter::hercules;
  if (run.tail.size() > 126) throw std::runtime_error("command tail too long");
  if (dos_program_path.size() > 127) throw std::runtime_error("path too long");
  std::string bytes;
  auto put = [&bytes](unsigned value) { bytes.push_back(static_cast<char>(value)); };
  put(mono ? 0x07 : 0x03);                       // video mode
  const uint16_t shape = mono ? 0x0B0C : 0x0607;  // the cursor it starts with
  put(shape & 0xFF);
  put(shape >> 8);
  put(!run.mouse_driver ? (mouse_vector_at_iret ? 3 : 0) : run.mouse_present ? 2 : 1);
  put(run.redirect_stdout);
  put(run.printer_fails ? 1 : run.printer_short_writes ? 2 : 0);  // printer mode
  put(static_cast<unsigned>(dos_program_path.size() + 1));
  bytes += dos_program_path;
  put(0);
  put(static_cast<unsigned>(run.tail.size()));
  bytes += run.tail;
  for (const Step& step : run.script) {
    switch (step.kind) {
      case Step::Kind::keys: {
        // A long key string becomes several key steps of at most 255 bytes
        // (the harness's queue holds 255); each comes in as the queue runs
        // empty, which a program reading keys cannot tell from one step.
        size_t at = 0;
        do {
          size_t n = std::min<size_t>(255, step.bytes.size() - at);
          put(step_keys);
          put(static_cast<unsigned>(n));
          bytes.append(step.bytes, at, n);
          at += n;
        } while (at < step.bytes.size());
        break;
      }
      case Step::Kind::motion:
        put(step_motion);
        put(static_cast<uint16_t>(step.dy) & 0xFF);
        put(static_cast<uint16_t>(step.dy) >> 8);
        break;
      case Step::Kind::left_press: put(step_left_press); break;
      case Step::Kind::left_release: put(step_left_release); break;
      case Step::Kind::right_press: put(step_right_press); break;
      case Step::Kind::right_release: put(step_right_release); break;
      case Step::Kind::snapshot: put(step_snapshot); break;
      case Step::Kind::left_click: put(step_left_click); break;
      case Step::Kind::right_click: put(step_right_click); break;
      case Step::Kind::left_and_right_click: put(step_both_click); break;
      default:
        throw std::runtime_error("a script step the harness does not know");
    }
  }
  if (bytes.size() > 16384) throw std::runtime_error("script too long for the harness");
  return bytes;
}

namespace {

std::string program_name(const ProgramRun& pr) {
  return upper(pr.program.empty() ? day_program(pr.run.day) : pr.program);
}

// One DOSBox launch over `members` (indexes into runs, one adapter). Fills
// their results and returns how many runs it got through: all of them, or
// up to the one that was still running when the launch was killed.
size_t launch_batch(const Options& options, const std::vector<ProgramRun>& runs,
                    const std::vector<size_t>& members, Adapter adapter,
                    const std::string& folder_name, std::vector<Result>& results) {
  const fs::path folder = fs::path(options.work_dir) / folder_name;
  fs::remove_all(folder);
  fs::create_directories(folder / "PROG");
  fs::copy_file(options.harness, folder / "HARNESS.COM");
  std::string resident;
  if (!options.resident.empty()) {
    resident = upper(fs::path(options.resident).filename().string());
    fs::copy_file(options.resident, folder / resident);
  }

  std::vector<std::string> run_dirs;
  for (size_t k = 0; k < members.size(); ++k) {
    const ProgramRun& pr = runs[members[k]];
    const std::string program = program_name(pr);
    const fs::path copy = folder / "PROG" / program;
    if (!fs::exists(copy)) {
      fs::copy_file(pr.program_file.empty() ? fs::path(options.programs_dir) / program
                                            : fs::path(pr.program_file),
                    copy);
    }
    char dir[24];
    std::snprintf(dir, sizeof dir, "R%03u", static_cast<unsigned>(k));
    run_dirs.push_back(dir);
    fs::create_directories(folder / dir);
    write_file(folder / dir / "H$RUN.BIN",
               encode_run("C:\\PROG\\" + program, pr.run, pr.mouse_vector_at_iret));
    if (pr.run.clone_create_fails) {
      fs::create_directories(folder / dir / clone_name(pr.run.day));
    }
  }
  write_file(folder / "DOSBOX.CNF", config_text(adapter, folder));
  write_file(folder / "RUNS.BAT", batch_text(run_dirs, resident));
  const bool finished = launch(folder, options.timeout_seconds);
  if (finished) {
    // DOSBox ended by itself: every run must have left its end record, or
    // the batch never got to it.
    for (const std::string& dir : run_dirs) {
      if (!fs::exists(folder / dir / "H$END.BIN") &&
          !fs::exists(folder / dir / "H$SNAP.BIN")) {
        throw std::runtime_error("DOSBox ended without running the harness in " +
                                 (folder / dir).string() + "; see " +
                                 (folder / "dosbox.log").string());
      }
    }
  }
  size_t done = 0;
  for (size_t k = 0; k < members.size(); ++k) {
    results[members[k]] = read_result(folder / run_dirs[k], program_name(runs[members[k]]));
    if (results[members[k]].end == End::timed_out && !finished) {
      if (!fs::exists(folder / run_dirs[k] / "H$SNAP.BIN")) {
        throw std::runtime_error("DOSBox was killed before the harness ran in " +
                                 (folder / run_dirs[k]).string());
      }
      done = k + 1;
      break;
    }
    done = k + 1;
  }
  // A launch that had to be killed stays for a look at its runs and log.
  if (finished && !options.keep_work) fs::remove_all(folder);
  return done;
}

}  // namespace

std::vector<Result> run_programs(const Options& options,
                                 const std::vector<ProgramRun>& runs) {
  std::vector<Result> results(runs.size());
  std::map<Adapter, std::vector<size_t>> batches;
  for (size_t i = 0; i < runs.size(); ++i) batches[runs[i].run.adapter].push_back(i);
  fs::create_directories(options.work_dir);
  for (const auto& [adapter, members] : batches) {
    // A run that hangs costs its launch: it ends timed_out, and the runs
    // behind it go to a fresh launch.
    std::vector<size_t> pending = members;
    for (int attempt = 0; !pending.empty(); ++attempt) {
      if (pending.size() > 1000) throw std::runtime_error("over 1000 runs in a batch");
      const std::string folder = std::string("launch-") + machine_name(adapter) +
                                 "-" + std::to_string(attempt);
      const size_t done = launch_batch(options, runs, pending, adapter, folder, results);
      pending.erase(pending.begin(), pending.begin() + static_cast<long>(done));
    }
  }
  return results;
}

std::vector<Result> run_sessions(const Options& options, const std::vector<Run>& runs) {
  std::vector<ProgramRun> programs;
  programs.reserve(runs.size());
  for (const Run& run : runs) programs.push_back({"", run});
  return run_programs(options, programs);
}

}  // namespace dosbox
