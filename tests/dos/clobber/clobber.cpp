// A resident program that behaves like a BIOS or driver written with 32-bit
// registers: it hooks INT 10h, 21h and 33h, passes each call on to the
// handler that was there, and on the way back sets the upper 16 bits of EAX,
// EBX, ECX, EDX, ESI, EDI and EBP to a pattern that changes with every call.
// The 16-bit registers and the result flags stay as the handler left them.
//
// The harness starts it with EXEC after its own hooks are in place (so it
// sits in front of them and sees every call of the program under test) and
// frees its memory after the run. Calls that come from the code segment of
// the program that started it (the harness) pass through untouched: the
// test instrument stays out of the experiment. INT 33h is hooked only where
// a mouse driver is installed, so that the program under test still finds
// none where there is none.
#include <stdint.h>

#include "dos_vectors.h"
#include "pc.h"

extern "C" {
__attribute__((used)) FarPointer old_int10, old_int21, old_int33;
__attribute__((used)) uint16_t parent_segment;
__attribute__((used)) uint16_t clobber_count;
void clobber_int10();
void clobber_int21();
void clobber_int33();
extern const uint8_t qor_image_end[];
}

// Each hook: a call from the parent's code segment (the word at SS:SP+2 on
// entry) goes on to the old handler as it came. Any other call is passed on
// as an interrupt (PUSHF, far call) and comes back through clobber_return.
asm(R"(
    .pushsection .text.clobber_hooks, "ax", @progbits
    .code16
    .macro clobber_hook name, old
    .globl \name
\name:
    pushw %bp
    movw %sp, %bp
    pushw %ax
    movw 4(%bp), %ax
    cmpw %cs:parent_segment, %ax
    popw %ax
    popw %bp
    jne 1f
    ljmp *%cs:\old
1:  pushfw
    lcall *%cs:\old
    jmp clobber_return
    .endm

    clobber_hook clobber_int10, old_int10
    clobber_hook clobber_int21, old_int21
    clobber_hook clobber_int33, old_int33

    .macro clobber_upper reg, reg16, pattern
    rorl $16, %\reg
    movw %cs:clobber_count, %\reg16
    xorw $\pattern, %\reg16
    rorl $16, %\reg
    .endm

clobber_return:
    # The handler's arithmetic flags (carry and the rest) go into the
    # caller's flags image; IF, TF and DF stay the caller's.
    pushw %bp
    movw %sp, %bp
    pushw %ax
    pushfw
    popw %ax
    andw $0x08D5, %ax
    andw $0xF72A, 6(%bp)
    orw %ax, 6(%bp)
    popw %ax
    popw %bp
    # A new pattern for every call, never zero in any register (bit 15 set).
    incw %cs:clobber_count
    clobber_upper eax, ax, 0x8000
    clobber_upper ebx, bx, 0x9111
    clobber_upper ecx, cx, 0xA222
    clobber_upper edx, dx, 0xB333
    clobber_upper esi, si, 0xC444
    clobber_upper edi, di, 0xD555
    clobber_upper ebp, bp, 0xE666
    iret
    .popsection
)");

namespace {
uint16_t offset_of(void (*hook)()) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(hook));
}

// A word of the program segment prefix (DS is the PSP segment).
uint16_t psp_word(uint16_t offset) {
  return *reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(offset));
}

uint16_t code_segment() {
  uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return cs;
}

// INT 21h 31h: end and keep `paragraphs` of memory from the PSP on.
[[noreturn]] void keep_resident(uint16_t paragraphs) {
  asm volatile("int $0x21" : : "a"(uint16_t{0x3100}), "d"(paragraphs) : "memory");
  __builtin_unreachable();
}
}  // namespace

// The start-up stub of platform/dos calls viewer_main: here it installs the
// hooks and ends resident.
[[noreturn]] void viewer_main() {
  // PSP 16h: the parent's PSP, whose segment is also its code segment.
  parent_segment = psp_word(0x16);
  // PSP 2Ch: the copy of the environment DOS made for it; not needed.
  dos_free_block(psp_word(0x2C));
  const uint16_t cs = code_segment();
  old_int10 = dos_get_vector(0x10);
  dos_set_vector(0x10, {offset_of(clobber_int10), cs});
  if (mouse_driver_installed()) {
    old_int33 = dos_get_vector(0x33);
    dos_set_vector(0x33, {offset_of(clobber_int33), cs});
  }
  // INT 21h last: the only call behind it is the one that ends resident.
  old_int21 = dos_get_vector(0x21);
  dos_set_vector(0x21, {offset_of(clobber_int21), cs});
  keep_resident(
      static_cast<uint16_t>((reinterpret_cast<uintptr_t>(qor_image_end) + 15) >> 4));
}
