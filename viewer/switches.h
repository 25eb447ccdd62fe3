// The command-line switch, read once at start-up from the command tail, and
// the /h hard copy, which prints the reading without opening the viewer.
#pragma once

void parse_switches();
[[noreturn]] void hard_copy();
