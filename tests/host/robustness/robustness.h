// What the robustness tests share: checking many runs and reporting the
// first few that broke a rule, and the documents, built once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bad_input.h"

namespace robustness {

// Runs every case; fails with the first few broken rules (each names its
// case) and how many cases broke one. With `must_end` a run must also end
// before its stream runs out: its stream closes with keys that quit.
inline void expect_rules_kept(const std::vector<Case>& cases,
                              bool must_end = false) {
  size_t broken = 0;
  for (const Case& c : cases) {
    Outcome o = run_case(c);
    std::optional<std::string> fault = broken_rule(o);
    if (!fault && must_end && o.end == host::RunEnd::input_exhausted) {
      fault = "still running when its closing keys were used up";
    }
    if (fault && ++broken <= 5) ADD_FAILURE() << *fault << ": " << describe(c);
  }
  EXPECT_EQ(broken, 0u) << "of " << cases.size() << " runs";
}

struct Documents {
  std::vector<uint8_t> day23 = day_document(23);
  std::vector<uint8_t> empty = numbered_document(0);
  std::vector<uint8_t> one_line = numbered_document(1);
  std::vector<uint8_t> lines_6143 = numbered_document(6143);
  std::vector<uint8_t> lines_6144 = numbered_document(6144);
  std::vector<uint8_t> lines_32767 = numbered_document(32767);
  std::vector<uint8_t> long_records = long_records_document();
  std::vector<uint8_t> full_expansions = full_expansions_document();
};

inline const Documents& documents() {
  static const Documents* d = new Documents;
  return *d;
}

// A wall-clock bound on every run of the test program.
class HangLimit : public ::testing::Environment {
 public:
  void SetUp() override { set_hang_limit(60); }
};

}  // namespace robustness
