// Programs for the test of the build's check of 16-bit calls
// (platform/dos/check_real_mode.sh), compiled with the real-mode flags.
// PLANTED chooses one:
//   0  sound: assembled as .code16 like the programs, calls that pass
//      everything in registers; the check must let it through
//   1  a stack argument: a function of five arguments reads two from the
//      caller's side of the stack
//   2  32-bit calls: without the switch to .code16, gcc's calls and
//      returns are assembled as calll and retl
#include <stdint.h>

#if PLANTED != 2
asm(".code16");
#endif

volatile uint16_t sink;

#if PLANTED == 1
__attribute__((noinline)) uint16_t weigh(uint16_t a, uint16_t b, uint16_t c,
                                         uint16_t d, uint16_t e) {
  return static_cast<uint16_t>(a + b * c + d * e);
}
#else
__attribute__((noinline)) uint16_t weigh(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(a + b * 3);
}
#endif

[[noreturn]] __attribute__((externally_visible)) void viewer_main() {
  for (;;) {
#if PLANTED == 1
    sink = weigh(sink, 2, sink, 4, sink);
    sink = weigh(1, sink, 3, sink, 5);
#else
    sink = weigh(sink, 2);
    sink = weigh(1, sink);
#endif
  }
}
