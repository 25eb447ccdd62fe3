// The view and printer cases on the real programs in DOSBox, on the three
// machines: each document bound to the viewer as a program of its own. Every
// run must agree with the host model and hold what its case expects.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "sessions.h"
#include "view_cases.h"

namespace {

using namespace dos_sessions;

struct Table {
  std::vector<view_cases::Case> cases;
  std::vector<NamedRun> runs;  // each case on each machine
  Outcomes outcomes;
  std::string failure;
};

// All tables in one go: one DOSBox launch per machine.
const Table& table() {
  static const Table* t = [] {
    auto* t = new Table;
    for (auto group : {view_cases::paging_cases, view_cases::repeat_cases,
                       view_cases::failed_search_cases, view_cases::page_cases,
                       view_cases::printer_cases}) {
      for (const view_cases::Case& c : group()) {
        for (session::Adapter adapter : all_adapters) {
          view_cases::Case on = c;
          on.run.adapter = adapter;
          on.name += " [" + adapter_name(adapter) + "]";
          t->runs.push_back({on.name, on.run, on.records});
          t->cases.push_back(on);
        }
      }
    }
    try {
      t->outcomes = run_on_both(t->runs, "view-cases");
    } catch (const std::exception& e) {
      t->failure = e.what();
    }
    return t;
  }();
  return *t;
}

TEST(ViewCasesInDosBox, AgreeWithTheHostModelAndHoldTheirExpectations) {
  const Table& t = table();
  ASSERT_EQ(t.failure, "");
  for (size_t i = 0; i < t.runs.size(); ++i) {
    const std::string difference = disagreement(t.runs[i], t.outcomes.dos[i], t.outcomes.host[i]);
    if (!difference.empty()) ADD_FAILURE() << difference;
    EXPECT_EQ(view_cases::check(t.cases[i], t.outcomes.dos[i]), "") << t.runs[i].name;
  }
}

}  // namespace
