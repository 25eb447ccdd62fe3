// Sessions made from a seed: day, machine, switch, mouse and faults chosen at
// random, and a script of commands a reader could give (navigation and other
// extended keys, page jumps, find entries, repeat, the chapter jump, the help
// box, the disk copy and print questions answered yes or no, mouse clicks,
// presses and motion), ending with Esc or by running out.
#pragma once

#include <cstdint>
#include <vector>

#include "sessions.h"

namespace dos_sessions {

// Sessions 0 to count - 1 of `seed`; session n depends only on the seed and
// n, and is the same on every library (no library distribution is used).
// Names are "generated session <n> of seed <seed>".
std::vector<NamedRun> generated_sessions(uint32_t seed, int count);

}  // namespace dos_sessions
