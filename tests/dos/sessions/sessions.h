// Running tables of sessions twice, on the real day programs in DOSBox and
// on the viewer over the PC model, and the pieces the DOSBox tests share:
// the day documents as the readings give them, a readable form of a run for
// failure messages, and the comparison of the two results of one run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session.h"

namespace dos_sessions {

// A run with the name a failure message shows. With `records` the program
// is the viewer bound to those records under day `run.day`'s header instead
// of that day's reading.
struct NamedRun {
  std::string name;
  session::Run run;
  std::shared_ptr<const std::vector<std::string>> records = nullptr;
};

// The three DOSBox machines, in a fixed order.
extern const session::Adapter all_adapters[3];

// "svga_s3", "cga" or "hercules": the DOSBox machine the adapter stands for.
std::string adapter_name(session::Adapter adapter);

// The run, its switches and its script in one line:
//   day 23 " /s" cga stdout>file | PgDn snap "god\r" click rclick
std::string describe(const session::Run& run);

// The records of day `day` as readings/decNN.txt holds them.
const std::vector<std::string>& day_records(int day);

// The document of day `day` as the host model takes it: the 39 header bytes
// the binder writes, then the records.
const std::vector<uint8_t>& day_document(int day);

// Record `line` of day `day` with every tab as 8 blanks.
std::string expanded_line(int day, size_t line);

// Lines `first` up to `end` (all of them by default) of day `day`, each
// expanded and followed by CR LF: the whole is the disk copy and the Alt-H
// printout, and a page in standard-output mode.
std::string expanded_copy(int day, size_t first = 0, size_t end = size_t(-1));

// The /h hard copy of day `day`: each record as stored, CR LF, then 0Ch 0Ch.
std::string hard_copy(int day);

// Both results of every run of a table.
struct Outcomes {
  std::vector<session::Result> dos;
  std::vector<session::Result> host;
};

// Runs the whole table in DOSBox under QOR_DOS_WORK_DIR/<work_name> (one
// launch per machine for up to 120 of its runs), and each run on the host
// model with its day's document, or its own records. When the environment's
// QOR_DOS_RESIDENT names a resident DOS program (the register-clobbering one
// of the tests), the harness starts it before each DOSBox run, and the work
// folder is <work_name>-resident.
Outcomes run_on_both(const std::vector<NamedRun>& table, const std::string& work_name);

// The first difference between the DOSBox result and the host model's, with
// the run that caused it, or an empty string when they agree. A run that
// timed out in DOSBox is reported even when the model stalled as well.
std::string disagreement(const NamedRun& named, const session::Result& dos,
                         const session::Result& host);

}  // namespace dos_sessions
