// The PC services of viewer/pc.h on a real machine: one small inline-asm
// function per DOS, video BIOS or mouse call, port access, and text memory
// written through FS. Also the program entry: the 3-byte jump at image offset
// 0 over the document header to a stub that prepares the registers for C++.
//
// Every wrapper lists all registers the interrupt reads or changes, and
// "memory" wherever a buffer crosses. gcc relies on DS = ES = SS, so nothing
// here leaves ES changed; FS is never used by gcc and serves the text memory
// writes.
//
// Registers across interrupts: gcc keeps 32-bit values in ESI, EDI and EBP,
// and in any register an asm names only as an input, across the asm. A
// BIOS, DOS, a mouse driver or a resident program is 16-bit code that may
// use 32-bit registers and leave their upper halves changed. So no wrapper
// issues INT 10h, 21h, 33h or 11h itself: each makes a near call to
// qor_int10, qor_int21, qor_int33 or qor_int11 (below), which keeps every
// 32-bit register except the 16-bit results. Measured on the viewer image
// with the build's flags:
//   no protection (a bare int in each wrapper)          4,489 bytes
//   the call routines                                   4,537 (+48)
//   each register the interrupt may change declared
//   clobbered (inputs as dummy outputs, ESI and EDI
//   clobbered, EBP pushed and popped in the asm)        4,719 (+230)
// The routines take 39 bytes once and a call is 3 bytes against 2 for an
// int, while declared clobbers make gcc save and reload its values around
// every call (and inline more copies); so the routines.
//
// Calls and returns are 16-bit: the asm blocks below switch the assembler to
// .code16 and leave it there, so gcc's code that follows them is assembled
// as .code16, not as the .code16gcc that -m16 asks for. A near call then
// pushes a 2-byte return address where gcc's frame layout counts 4. That is
// sound while no function reads its caller's side of the stack (a stack
// argument, the return address) and none pops arguments; check_real_mode.sh
// fails the build of any program where that, or a 32-bit call or return,
// is found. -fwhole-program and -mregparm=3 keep every argument in a
// register today.
#include <stddef.h>
#include <stdint.h>

#include "document.h"
#include "pc.h"

// Reached only from the start-up stub's asm: kept visible so that
// -fwhole-program does not drop it. This file comes first in the unity file.
[[noreturn]] void viewer_main() __attribute__((externally_visible));

// Laid down by the linker script: the document header at image offset 3 and
// the byte behind the image's last byte, where the first record begins.
extern "C" const DocumentHeader qor_document_header;
extern "C" const uint8_t qor_image_end[];

// The entry: image offset 0 holds a near jump (E9, 16-bit displacement) over
// the 39 header bytes, which the binder fills; the stub then zeroes the upper
// half of ESP (C++ code addresses the stack through ESP as a 32-bit
// register), clears the direction flag and calls viewer_main. No other
// register needs a value: gcc's code sets each one before it uses it and
// keeps no frame pointer (the check refuses one).
asm(R"(
    .pushsection .entry, "ax", @progbits
    .code16
    .globl qor_entry
qor_entry:
    jmp qor_start
    .globl qor_document_header
qor_document_header:
    .fill 39, 1, 0
    .popsection

    .pushsection .text.qor_start, "ax", @progbits
    .code16
qor_start:
    movzwl %sp, %esp
    cld
    call _Z11viewer_mainv
1:  hlt
    jmp 1b
    .popsection
)");

// The interrupt calls. Each saves all eight 32-bit registers, issues the
// interrupt, writes AX, BX, CX and DX as the interrupt left them into the
// saved frame and loads the frame back: the low halves of AX-DX carry the
// results; their upper halves and all of ESI, EDI and EBP come back as they
// were (EBP too, which some BIOSes change on the scroll call); the flags
// (the carry result) pass through untouched. 34 bytes of stack.
asm(R"(
    .pushsection .text.qor_int, "ax", @progbits
    .code16
    .globl qor_int10, qor_int21, qor_int33, qor_int11
qor_int10:
    pushal
    int $0x10
    jmp 1f
qor_int21:
    pushal
    int $0x21
    jmp 1f
qor_int33:
    pushal
    int $0x33
    jmp 1f
qor_int11:
    pushal
    int $0x11
1:  movw %sp, %bp
    movw %ax, 28(%bp)
    movw %cx, 24(%bp)
    movw %dx, 20(%bp)
    movw %bx, 16(%bp)
    popal
    ret
    .popsection
)");

// ---- MS-DOS, interrupt 21h -------------------------------------------------
// The function number is loaded inside the asm (a 2-byte movb to AH); the
// registers it or the interrupt changes are outputs.

// The tests build one control image with QOR_CONTROL_BARE_DISPLAY_CHAR
// defined, in which this wrapper issues its INT 21h bare, as every wrapper
// did before qor_int21: their resident program that changes the upper
// register halves must break that image.
#ifdef QOR_CONTROL_BARE_DISPLAY_CHAR
#define QOR_DISPLAY_CHAR_CALL "int $0x21"
#else
#define QOR_DISPLAY_CHAR_CALL "callw qor_int21"
#endif

void dos_display_char(uint8_t ch) {
  uint16_t ax;
  asm volatile("movb $0x02, %%ah\n\t" QOR_DISPLAY_CHAR_CALL
               : "=a"(ax)
               : "d"(ch)
               : "cc", "memory");
}

uint8_t dos_read_key() {
  uint8_t al;
  asm volatile("movb $0x07, %%ah\n\tcallw qor_int21" : "=a"(al) : : "cc", "memory");
  return al;
}

uint8_t dos_read_key_checked() {
  uint8_t al;
  asm volatile("movb $0x08, %%ah\n\tcallw qor_int21" : "=a"(al) : : "cc", "memory");
  return al;
}

bool dos_key_waiting() {
  uint8_t al;
  asm volatile("movb $0x0B, %%ah\n\tcallw qor_int21" : "=a"(al) : : "cc", "memory");
  return al != 0;
}

bool dos_create_file(const char* name, uint16_t attribute, uint16_t* handle) {
  uint16_t ax;
  bool failed;
  asm volatile("movb $0x3C, %%ah\n\tcallw qor_int21"
               : "=a"(ax), "=@ccc"(failed)
               : "c"(attribute), "d"(static_cast<uint16_t>(
                                     reinterpret_cast<uintptr_t>(name)))
               : "memory");
  *handle = ax;  // DOS's error code when it failed
  return !failed;
}

void dos_close_handle(uint16_t handle) {
  uint16_t ax;
  asm volatile("movb $0x3E, %%ah\n\tcallw qor_int21"
               : "=a"(ax)
               : "b"(handle)
               : "cc", "memory");
}

bool dos_write_handle(uint16_t handle, const void* data, uint16_t count,
                      uint16_t* written) {
  uint16_t ax;
  bool failed;
  asm volatile("movb $0x40, %%ah\n\tcallw qor_int21"
               : "=a"(ax), "=@ccc"(failed)
               : "b"(handle), "c"(count),
                 "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)))
               : "memory");
  *written = ax;  // DOS's error code when it failed
  return !failed;
}

// Never returns, so nothing needs keeping: the bare interrupt (and AH may
// be written beside the return code in AL).
void dos_terminate(uint8_t return_code) {
  asm volatile("movb $0x4C, %%ah\n\tint $0x21" : : "a"(return_code) : "memory");
  __builtin_unreachable();
}

// ---- Video BIOS, interrupt 10h, and the equipment list, interrupt 11h ------
// Page 0 is set inside the asm where BH must be 0.

void bios_set_cursor_shape(uint8_t start, uint8_t end) {
  uint16_t ax;
  asm volatile("movb $0x01, %%ah\n\tcallw qor_int10"
               : "=a"(ax)
               : "c"(static_cast<uint16_t>(start << 8 | end))
               : "cc", "memory");
}

void bios_set_cursor_position(uint8_t row, uint8_t column) {
  uint16_t ax, bx;
  asm volatile("movb $0x02, %%ah\n\txorw %%bx, %%bx\n\tcallw qor_int10"
               : "=a"(ax), "=b"(bx)
               : "d"(static_cast<uint16_t>(row << 8 | column))
               : "cc", "memory");
}

namespace {
// INT 10h AH=03h, page 0: CX the shape, DX the position. AX is not kept by
// every BIOS.
struct CursorReading {
  uint16_t shape, position;
};
CursorReading bios_read_cursor() {
  uint16_t ax, bx, cx, dx;
  asm volatile("movb $0x03, %%ah\n\txorw %%bx, %%bx\n\tcallw qor_int10"
               : "=a"(ax), "=b"(bx), "=c"(cx), "=d"(dx)
               :
               : "cc", "memory");
  return {cx, dx};
}
}  // namespace

uint16_t bios_read_cursor_shape() { return bios_read_cursor().shape; }

uint16_t bios_read_cursor_position() { return bios_read_cursor().position; }

void bios_clear_window(uint8_t attribute, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right) {
  // The lower right corner goes into DX inside the asm, as the port below,
  // before AX is written (it may have been given AX).
  uint16_t ax, dx;
  asm volatile("movw %[corner], %%dx\n\tmovw $0x0600, %%ax\n\t"
               "callw qor_int10"
               : "=a"(ax), "=d"(dx)
               : "b"(static_cast<uint16_t>(attribute << 8)),
                 "c"(static_cast<uint16_t>(top << 8 | left)),
                 [corner] "ri"(static_cast<uint16_t>(bottom << 8 | right))
               : "cc", "memory");
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute) {
  uint16_t ax, bx, cx;
  asm volatile("movb $0x09, %%ah\n\tmovb $0, %%bh\n\tmovw $1, %%cx\n\t"
               "callw qor_int10"
               : "=a"(ax), "=b"(bx), "=c"(cx)
               : "a"(ch), "b"(attribute)
               : "cc", "memory");
}

void bios_write_char(uint8_t ch) {
  uint16_t ax, bx, cx;
  asm volatile("movb $0x0A, %%ah\n\txorw %%bx, %%bx\n\tmovw $1, %%cx\n\t"
               "callw qor_int10"
               : "=a"(ax), "=b"(bx), "=c"(cx)
               : "a"(ch)
               : "cc", "memory");
}

void bios_set_border(uint8_t colour) {
  uint16_t ax, bx;
  asm volatile("movb $0x0B, %%ah\n\tmovb $0, %%bh\n\tcallw qor_int10"
               : "=a"(ax), "=b"(bx)
               : "b"(colour)
               : "cc", "memory");
}

uint16_t bios_ega_information() {
  uint16_t ax, bx, cx;
  asm volatile("movb $0x12, %%ah\n\tmovw $0x0010, %%bx\n\tcallw qor_int10"
               : "=a"(ax), "=b"(bx), "=c"(cx)
               :
               : "cc", "memory");
  return bx;
}

uint16_t bios_equipment_list() {
  uint16_t ax;
  asm volatile("callw qor_int11" : "=a"(ax) : : "cc", "memory");
  return ax;
}

// ---- Mouse driver, interrupt 33h -------------------------------------------

namespace {
constexpr uint8_t iret_opcode = 0xCF;
}  // namespace

bool mouse_driver_installed() {
  // The INT 33h vector at 0000:00CCh: set when it is not 0000:0000 and does
  // not point at a bare IRET (what a BIOS leaves in unused vectors). LFS
  // loads the vector into FS:BX; then the first byte of the handler.
  uint16_t offset, segment;
  uint8_t first_byte;
  asm volatile("xorw %%bx, %%bx\n\tmovw %%bx, %%fs\n\t"
               "lfsw %%fs:0x33*4, %%bx\n\tmovw %%fs, %[seg]\n\t"
               "movb %%fs:(%%bx), %[first]"
               : "=&b"(offset), [seg] "=r"(segment), [first] "=q"(first_byte)
               :
               : "memory");
  if (offset == 0 && segment == 0) return false;
  return first_byte != iret_opcode;
}

uint16_t mouse_reset() {
  uint16_t ax, bx;
  asm volatile("xorw %%ax, %%ax\n\tcallw qor_int33"
               : "=a"(ax), "=b"(bx)
               :
               : "cc", "memory");
  return ax;
}

uint16_t mouse_button_presses(uint16_t button, uint16_t* buttons_down) {
  uint16_t ax, bx = button, cx, dx;
  asm volatile("movw $0x0005, %%ax\n\tcallw qor_int33"
               : "=a"(ax), "+b"(bx), "=c"(cx), "=d"(dx)
               :
               : "cc", "memory");
  *buttons_down = ax;
  return bx;
}

int16_t mouse_vertical_motion() {
  uint16_t ax, cx, dx;
  asm volatile("movw $0x000B, %%ax\n\tcallw qor_int33"
               : "=a"(ax), "=c"(cx), "=d"(dx)
               :
               : "cc", "memory");
  return static_cast<int16_t>(dx);
}

// ---- Ports and text memory -------------------------------------------------

// The port goes into DX inside the asm: "ri" lets a constant port come as
// an immediate of a 3-byte movw, where gcc would load it with a 6-byte movl.
uint8_t port_read(uint16_t port) {
  uint8_t value;
  uint16_t dx;
  asm volatile("movw %[port], %%dx\n\tinb %%dx, %%al"
               : "=a"(value), "=d"(dx)
               : [port] "ri"(port)
               : "memory");
  return value;
}

void port_write(uint16_t port, uint8_t value) {
  uint16_t dx;
  asm volatile("movw %[port], %%dx\n\toutb %%al, %%dx"
               : "=d"(dx)
               : "a"(value), [port] "ri"(port)
               : "memory");
}

void text_memory_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %[seg], %%fs\n\tmovb %[val], %%fs:(%[off])"
               :
               : [seg] "rm"(segment), [off] "b"(offset), [val] "q"(value)
               : "memory");
}

void text_memory_write_cell(uint16_t segment, uint16_t offset, uint16_t cell) {
  asm volatile("movw %[seg], %%fs\n\tmovw %[val], %%fs:(%[off])"
               :
               : [seg] "rm"(segment), [off] "b"(offset), [val] "r"(cell)
               : "memory");
}

void text_memory_fill(uint16_t segment, uint16_t offset, uint16_t cell,
                      uint16_t count) {
  // rep stosw stores through ES, which is put back before gcc sees it again.
  // The count goes into CX inside the asm, as the port above.
  uint16_t cx;
  asm volatile(
      "pushw %%es\n\tmovw %[seg], %%es\n\tmovw %[count], %%cx\n\t"
      "rep stosw\n\tpopw %%es"
      : "+D"(offset), "=c"(cx)
      : [seg] "r"(segment), "a"(cell), [count] "ri"(count)
      : "memory");
}

// ---- The program segment and the embedded document -------------------------

uint8_t* program_tail_area() {
  // DS is the program segment: the PSP is at offset 0 of it.
  return reinterpret_cast<uint8_t*>(0x80);
}

const DocumentHeader& document_header() { return qor_document_header; }

const uint8_t* document_first_record() { return qor_image_end; }
