// A coverage-guided fuzz target for the viewer's input: the first two bytes
// choose the document, the command tail, the adapter and the machine's
// faults; the rest, two bytes an event, are the keys and mouse steps of the
// run on the host model. A run that breaks a rule of every run (its end, its
// return code, text memory written outside the screen and its fills) aborts
// with the case described; the sanitizers catch the rest, and the fuzzer's
// -timeout a run that hangs.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bad_input.h"

namespace {

struct Documents {
  std::vector<uint8_t> day23 = robustness::day_document(23);
  std::vector<uint8_t> day01 = robustness::day_document(1);
  std::vector<uint8_t> empty = robustness::numbered_document(0);
  std::vector<uint8_t> one_line = robustness::numbered_document(1);
  std::vector<uint8_t> lines_6144 = robustness::numbered_document(6144);
  std::vector<uint8_t> long_records = robustness::long_records_document();
  std::vector<uint8_t> full_expansions =
      robustness::full_expansions_document();
};

const Documents& documents() {
  static const Documents* d = new Documents;
  return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Documents& d = documents();
  const std::vector<uint8_t>* docs[8] = {&d.day23,         &d.day23,
                                         &d.day01,         &d.empty,
                                         &d.one_line,      &d.lines_6144,
                                         &d.long_records,  &d.full_expansions};
  static const char* const tails[8] = {"",    "",     " /s", " /c",
                                       " /p", " /h",  "\t/s", " /S"};
  static const session::Adapter adapters[4] = {
      session::Adapter::ega_colour, session::Adapter::ega_colour,
      session::Adapter::cga, session::Adapter::hercules};

  robustness::Case run;
  run.document = docs[data[0] & 7];
  run.tail = tails[(data[0] >> 3) & 7];
  run.adapter = adapters[data[0] >> 6];
  run.mouse_driver = (data[1] & 1) == 0;
  run.mouse_present = (data[1] & 2) == 0;
  run.redirect_stdout = (data[1] & 4) != 0;
  run.printer_fails = (data[1] & 8) != 0;
  run.create_fails = (data[1] & 16) != 0;
  run.stream = robustness::stream_from_bytes(data + 2, size - 2);
  if (auto fault = robustness::check(run)) {
    std::fprintf(stderr, "rule broken: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
