// DOS calls the test programs (the harness and the resident program) need
// beyond the viewer's services: interrupt vectors and memory blocks.
#pragma once

#include <stdint.h>

struct FarPointer {
  uint16_t offset, segment;
};

// INT 21h 35h: the vector of interrupt `number`.
inline FarPointer dos_get_vector(uint8_t number) {
  uint16_t ax = 0x3500 | number, bx;
  uint16_t es;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %[es]\n\tpopw %%es"
               : "+a"(ax), "=b"(bx), [es] "=r"(es)
               :
               : "cc", "memory");
  return {bx, es};
}

// INT 21h 25h: interrupt `number` goes to `vector`.
inline void dos_set_vector(uint8_t number, FarPointer vector) {
  uint16_t ax = 0x2500 | number;
  asm volatile("pushw %%ds\n\tmovw %[seg], %%ds\n\tint $0x21\n\tpopw %%ds"
               : "+a"(ax)
               : "d"(vector.offset), [seg] "r"(vector.segment)
               : "cc", "memory");
}

// INT 21h 49h: frees the memory block at `segment` (a program's PSP, or
// the environment block it was given).
inline void dos_free_block(uint16_t segment) {
  uint16_t ax = 0x4900;
  asm volatile("pushw %%es\n\tmovw %[seg], %%es\n\tint $0x21\n\tpopw %%es"
               : "+a"(ax)
               : [seg] "r"(segment)
               : "cc", "memory");
}
