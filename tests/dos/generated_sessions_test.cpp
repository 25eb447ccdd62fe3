// Sessions generated from a fixed seed, run on the real day programs in
// DOSBox and on the host model, must agree field by field. A failure names
// the seed and the session's number and prints its whole script.
// QOR_SESSION_SEED and QOR_SESSION_COUNT in the environment choose other
// sessions (to widen a search, or to replay one seed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "generated.h"
#include "sessions.h"

namespace {

using namespace dos_sessions;

uint32_t from_environment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0'
             ? static_cast<uint32_t>(std::strtoul(value, nullptr, 0))
             : otherwise;
}

TEST(GeneratedSessions, AgreeWithTheHostModel) {
  const uint32_t seed = from_environment("QOR_SESSION_SEED", 20261223);
  const int count = static_cast<int>(from_environment("QOR_SESSION_COUNT", 360));
  std::printf("seed %u, %d sessions\n", seed, count);
  std::fflush(stdout);  // before the runner forks DOSBox
  const std::vector<NamedRun> table = generated_sessions(seed, count);
  const Outcomes outcomes = run_on_both(table, "generated");
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string difference = disagreement(table[i], outcomes.dos[i], outcomes.host[i]);
    if (!difference.empty()) ADD_FAILURE() << difference;
  }
}

}  // namespace
