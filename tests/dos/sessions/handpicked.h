// The hand-picked sessions of the DOSBox comparison: each feature of the day
// programs in a short script, on every DOSBox machine unless the feature
// belongs to one.
#pragma once

#include <vector>

#include "sessions.h"

namespace dos_sessions {

// Names are "<what> [<machine>]", for instance "QOR23 usage [cga]" or
// "QOR07 opens and quits [hercules]"; the tests look some of them up.
std::vector<NamedRun> handpicked_sessions();

// The name of the hand-picked run `what` on `adapter`.
std::string handpicked_name(const std::string& what, session::Adapter adapter);

// The short day that pause mode pages through (the fewest lines).
constexpr int pause_day = 10;

}  // namespace dos_sessions
