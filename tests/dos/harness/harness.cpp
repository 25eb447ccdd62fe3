// The DOS side of the DOSBox runs: a COM program, run once per session from
// a batch file, that starts the program under test and plays a script to it.
// It reads H$RUN.BIN from the current directory (written by
// tests/dos/dosbox_runner: video mode, cursor shape, mouse mode, the
// redirect flag and printer mode, the program's path, the command tail,
// then the steps), sets a known screen, points handles 1 and 4 at files,
// hooks INT 21h (02h 07h 08h 0Bh), INT 10h (0Bh, to note the border) and
// INT 33h (its own mouse driver), starts the program with EXEC and writes
// what it saw:
//   H$SNAP.BIN  snapshots, 4005 bytes each: 4000 bytes of page 0, cursor
//               row, column, start and end scan line, border colour
//   H$OUT.BIN   the standard output, when redirected
//   H$PRN.BIN   what went to handle 4
//   H$END.BIN   how the program ended: kind, return code, 4Dh type
// Everything else the program creates stays in the current directory.
//
// A path in the harness's own command tail names a resident program to
// start with EXEC once the hooks are in place, just before the program
// under test (so that it stands in front of the hooks); its memory and its
// vectors are taken back after the run.
#include <stddef.h>
#include <stdint.h>

#include "dos_vectors.h"
#include "pc.h"

namespace {

// ---- the run description, as the runner writes it ---------------------------

enum StepKind : uint8_t {
  step_keys = 0,
  step_left_press,
  step_left_release,
  step_right_press,
  step_right_release,
  step_motion,
  step_snapshot,
  step_left_click,   // press and release before the program looks
  step_right_click,
  step_both_click,   // a left and a right click together
};

enum MouseMode : uint8_t {
  mouse_none = 0,      // INT 33h vector 0000:0000
  mouse_no_mouse = 1,  // a driver whose reset answers 0
  mouse_ok = 2,
  mouse_iret = 3,      // no driver: the vector points at an IRET byte
};

enum PrinterMode : uint8_t {
  printer_works = 0,
  printer_fails = 1,  // every write fails with carry set
  printer_short = 2,  // every write takes one byte
};

enum EndKind : uint8_t {
  end_terminated = 0,
  end_script_ended = 1,
  end_broken = 2,
  end_exec_failed = 3,
  end_stalled = 4,  // waits for a key while only mouse counts could come
};

constexpr uint16_t run_file_capacity = 16384;
uint8_t run_file[run_file_capacity];
uint16_t run_file_size;

struct RunConfig {
  uint8_t video_mode;
  uint16_t cursor_shape;
  uint8_t mouse;
  uint8_t redirect_stdout;
  uint8_t printer;             // printer_works, printer_fails, printer_short
  const char* program;        // 00h-ended path
  const uint8_t* tail;        // the tail's bytes
  uint8_t tail_length;
  const uint8_t* steps;       // step records from here
  const uint8_t* steps_end;
};
RunConfig config;

// ---- raw DOS calls the viewer's services do not cover -----------------------

bool dos_open_read_only(const char* name, uint16_t* handle) {
  uint16_t ax = 0x3D00;
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)))
               : "memory");
  *handle = ax;
  return !failed;
}

uint16_t dos_read_handle(uint16_t handle, void* data, uint16_t count) {
  uint16_t ax = 0x3F00;
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "b"(handle), "c"(count),
                 "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)))
               : "memory");
  return failed ? 0 : ax;
}

// INT 21h 46h: handle `target` becomes a copy of `source`.
void dos_force_duplicate(uint16_t source, uint16_t target) {
  uint16_t ax = 0x4600;
  asm volatile("int $0x21"
               : "+a"(ax)
               : "b"(source), "c"(target)
               : "cc", "memory");
}

// INT 21h 4Ah on the program's own block (ES = PSP): keep `paragraphs`.
void dos_resize_own_block(uint16_t paragraphs) {
  uint16_t ax = 0x4A00, bx = paragraphs;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
}

uint16_t dos_current_psp() {
  uint16_t ax = 0x6200, bx;
  asm volatile("int $0x21" : "+a"(ax), "=b"(bx) : : "cc", "memory");
  return bx;
}

void dos_set_psp(uint16_t psp) {
  uint16_t ax = 0x5000;
  asm volatile("int $0x21" : "+a"(ax) : "b"(psp) : "cc", "memory");
}

// INT 21h 4Dh: AH how the child ended (0 normal, 1 Ctrl-C, ...), AL its code.
uint16_t dos_child_return() {
  uint16_t ax = 0x4D00;
  asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
  return ax;
}

void bios_set_video_mode(uint8_t mode) {
  uint16_t ax = mode;
  asm volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
               : "+a"(ax)
               :
               : "cc", "memory");
}

uint16_t code_segment() {
  uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return cs;
}

// Copies `count` bytes from segment:offset into the harness's own memory.
void far_copy_in(void* to, uint16_t segment, uint16_t offset, uint16_t count) {
  uint16_t di = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(to));
  asm volatile("pushw %%ds\n\tmovw %[seg], %%ds\n\trep movsb\n\tpopw %%ds"
               : "+S"(offset), "+D"(di), "+c"(count)
               : [seg] "r"(segment)
               : "memory");
}

void write_all(uint16_t handle, const void* data, uint16_t count) {
  uint16_t written;
  dos_write_handle(handle, data, count, &written);
}

uint16_t create_or_zero(const char* name) {
  uint16_t handle = 0;
  if (!dos_create_file(name, 0, &handle)) return 0;
  return handle;
}

// ---- state shared by the main line and the hooks -----------------------------

uint16_t harness_psp;
uint16_t snapshot_handle;
uint16_t text_segment;
uint8_t end_kind = end_terminated;

const uint8_t* next_step;

uint8_t key_queue[256];
uint8_t key_head, key_tail;  // wrap at 256

bool keys_waiting() { return key_head != key_tail; }

struct MouseState {
  uint16_t presses[2];
  uint16_t buttons;  // bit 0 left, bit 1 right
  int16_t motion;
  bool reset_done;   // the program has reset a present mouse
};
MouseState mouse;

bool mouse_counts_waiting() {
  return mouse.reset_done &&
         (mouse.presses[0] != 0 || mouse.presses[1] != 0 || mouse.motion != 0);
}

}  // namespace

// The registers of the interrupted program while a hook runs in C++; the
// trampoline below fills them in and loads them back.
struct HookFrame {
  uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp;
  uint16_t ds, es, ss, fs, gs, vector, chain;
};
static_assert(offsetof(HookFrame, esp) == 28);
static_assert(offsetof(HookFrame, ds) == 32);
static_assert(offsetof(HookFrame, gs) == 40);
static_assert(offsetof(HookFrame, vector) == 42);
static_assert(offsetof(HookFrame, chain) == 44);

extern "C" {
__attribute__((used)) HookFrame hook_frame;
__attribute__((used)) FarPointer old_int21, old_int10;
__attribute__((used)) uint8_t recorded_border;
__attribute__((used)) uint8_t printer_short_writes;
__attribute__((used)) uint32_t exec_saved_esp;
__attribute__((used, aligned(4))) uint8_t hook_stack[2048];
__attribute__((used, externally_visible)) void harness_hook();
void int21_hook();
void int10_hook();
void int33_hook();
void bare_iret();
}

// Entered from the program under test. Only 02h, 07h, 08h and 0Bh of INT 21h
// come here (the rest goes straight to DOS), and every INT 33h call. The hook
// runs on the harness's own stack with DS = ES = SS = the harness segment;
// it sets hook_frame.chain to pass the call on to DOS unchanged. A printer
// that writes short is made here too: a write of more than one byte to
// handle 4 goes to DOS with CX = 1, and the caller gets its CX back with the
// flags and AX that DOS returned.
asm(R"(
    .pushsection .text.harness_hooks, "ax", @progbits
    .code16
    .globl int21_hook
int21_hook:
    cmpb $0x40, %ah
    jne 3f
    cmpw $4, %bx
    jne 3f
    cmpb $0, %cs:printer_short_writes
    je 3f
    cmpw $1, %cx
    jbe 3f
    pushw %cx
    movw $1, %cx
    pushfw
    lcallw *%cs:old_int21
    popw %cx
    lretw $2
3:  cmpb $0x02, %ah
    je 1f
    cmpb $0x07, %ah
    je 1f
    cmpb $0x08, %ah
    je 1f
    cmpb $0x0B, %ah
    je 1f
    ljmp *%cs:old_int21
1:  movw $0x21, %cs:hook_frame+42
    jmp hook_common

    .globl int33_hook
int33_hook:
    movw $0x33, %cs:hook_frame+42
    jmp hook_common

    .globl bare_iret
bare_iret:
    iret

    .globl int10_hook
int10_hook:
    cmpb $0x0B, %ah
    jne 1f
    testb %bh, %bh
    jne 1f
    movb %bl, %cs:recorded_border
1:  ljmp *%cs:old_int10

hook_common:
    movl %eax, %cs:hook_frame+0
    movl %ebx, %cs:hook_frame+4
    movl %ecx, %cs:hook_frame+8
    movl %edx, %cs:hook_frame+12
    movl %esi, %cs:hook_frame+16
    movl %edi, %cs:hook_frame+20
    movl %ebp, %cs:hook_frame+24
    movl %esp, %cs:hook_frame+28
    movw %ds, %cs:hook_frame+32
    movw %es, %cs:hook_frame+34
    movw %ss, %cs:hook_frame+36
    movw %fs, %cs:hook_frame+38
    movw %gs, %cs:hook_frame+40
    movw $0, %cs:hook_frame+44
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $hook_stack+2048, %esp
    xorl %ebp, %ebp
    cld
    call harness_hook
    cli
    movw %cs:hook_frame+36, %ss
    movl %cs:hook_frame+28, %esp
    movl %cs:hook_frame+0, %eax
    movl %cs:hook_frame+4, %ebx
    movl %cs:hook_frame+8, %ecx
    movl %cs:hook_frame+12, %edx
    movl %cs:hook_frame+16, %esi
    movl %cs:hook_frame+20, %edi
    movl %cs:hook_frame+24, %ebp
    movw %cs:hook_frame+34, %es
    movw %cs:hook_frame+38, %fs
    movw %cs:hook_frame+40, %gs
    movw %cs:hook_frame+32, %ds
    cmpw $0, %cs:hook_frame+44
    jne 2f
    iret
2:  ljmp *%cs:old_int21
    .popsection
)");

namespace {

uint8_t high_byte(uint32_t r) { return static_cast<uint8_t>(r >> 8); }
void set_low(uint32_t& r, uint8_t v) { r = (r & ~0xFFu) | v; }
void set_word(uint32_t& r, uint16_t v) { r = (r & ~0xFFFFu) | v; }

// File writes from inside a hook run as the harness's process, so that its
// handle table is the one DOS looks at.
struct AsHarness {
  uint16_t child_psp;
  AsHarness() : child_psp(dos_current_psp()) { dos_set_psp(harness_psp); }
  ~AsHarness() { dos_set_psp(child_psp); }
};

struct SnapshotRecord {
  uint8_t cells[4000];
  uint8_t cursor_row, cursor_column, cursor_start, cursor_end, border;
};
static_assert(sizeof(SnapshotRecord) == 4005);
SnapshotRecord snapshot_record;

void take_snapshot() {
  far_copy_in(snapshot_record.cells, text_segment, 0, 4000);
  uint16_t position = bios_read_cursor_position();
  uint16_t shape = bios_read_cursor_shape();
  snapshot_record.cursor_row = static_cast<uint8_t>(position >> 8);
  snapshot_record.cursor_column = static_cast<uint8_t>(position);
  snapshot_record.cursor_start = static_cast<uint8_t>(shape >> 8);
  snapshot_record.cursor_end = static_cast<uint8_t>(shape);
  snapshot_record.border = recorded_border;
  write_all(snapshot_handle, &snapshot_record, sizeof snapshot_record);
}

// Ends the program under test from inside a hook: DOS returns to the
// harness behind its EXEC call.
[[noreturn]] void end_child(uint8_t kind) {
  end_kind = kind;
  dos_terminate(0);
}

// DOS acting on Ctrl-C: it echoes "^C" and a line end on the console (the
// screen, whatever the standard output is), then its default handler ends
// the program with return code 0.
[[noreturn]] void break_child() {
  static const uint8_t echo[] = {'^', 'C', '\r', '\n'};
  for (uint8_t ch : echo) {
    uint16_t ax = 0x0E00 | ch;
    asm volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
                 : "+a"(ax)
                 : "b"(static_cast<uint16_t>(0x0007))
                 : "cc", "memory");
  }
  end_child(end_broken);
}

// A button that is already down cannot go down again: its press changes
// nothing. A click is a press and a release: the button is up after it.
void press_button(int button) {
  const uint16_t bit = static_cast<uint16_t>(1u << button);
  if (mouse.buttons & bit) return;
  ++mouse.presses[button];
  mouse.buttons |= bit;
}

void click_button(int button) {
  press_button(button);
  mouse.buttons &= static_cast<uint16_t>(~(1u << button));
}

void apply_step() {
  const uint8_t kind = *next_step++;
  switch (kind) {
    case step_keys: {
      uint8_t count = *next_step++;
      while (count-- != 0) key_queue[key_tail++] = *next_step++;
      break;
    }
    case step_left_press:
    case step_right_press:
      press_button(kind == step_left_press ? 0 : 1);
      break;
    case step_left_click:
      click_button(0);
      break;
    case step_right_click:
      click_button(1);
      break;
    case step_both_click:
      click_button(0);
      click_button(1);
      break;
    case step_left_release:
      mouse.buttons &= ~1u;
      break;
    case step_right_release:
      mouse.buttons &= ~2u;
      break;
    case step_motion:
      mouse.motion = static_cast<int16_t>(mouse.motion +
                                          (next_step[0] | next_step[1] << 8));
      next_step += 2;
      break;
    case step_snapshot: {
      AsHarness as_harness;
      take_snapshot();
      break;
    }
    default:
      break;
  }
}

// The delivery rule: steps are applied only while the keyboard queue is
// empty and (once a present mouse has been reset) no press or motion count
// waits. A script used up at such a moment ends the run.
void feed() {
  while (!keys_waiting() && !mouse_counts_waiting()) {
    if (next_step >= config.steps_end) end_child(end_script_ended);
    apply_step();
  }
}

constexpr uint8_t ctrl_c = 0x03;

void dos_hook() {
  HookFrame& f = hook_frame;
  switch (high_byte(f.eax)) {
    case 0x02:  // DOS looks for Ctrl-C before it writes
      if (keys_waiting() && key_queue[key_head] == ctrl_c) {
        ++key_head;
        break_child();
      }
      f.chain = 1;
      return;
    case 0x0B:
      feed();
      if (keys_waiting() && key_queue[key_head] == ctrl_c) {
        ++key_head;
        break_child();
      }
      set_low(f.eax, keys_waiting() ? 0xFF : 0x00);
      return;
    case 0x07:
    case 0x08: {
      feed();
      // Still nothing to read: the program waits for a key while a mouse
      // count holds the script back, so no step can come.
      if (!keys_waiting()) end_child(end_stalled);
      uint8_t ch = key_queue[key_head++];
      if (ch == ctrl_c && high_byte(f.eax) == 0x08) break_child();
      set_low(f.eax, ch);
      return;
    }
    default:
      f.chain = 1;
  }
}

void mouse_hook() {
  HookFrame& f = hook_frame;
  const uint16_t function = static_cast<uint16_t>(f.eax);
  const bool present = config.mouse == mouse_ok;
  switch (function) {
    case 0x0000:
      if (present) {
        mouse = MouseState{};
        mouse.reset_done = true;
        set_word(f.eax, 0xFFFF);
        set_word(f.ebx, 2);
      } else {
        set_word(f.eax, 0);
        set_word(f.ebx, 0);
      }
      return;
    case 0x0005: {
      const uint16_t button = static_cast<uint16_t>(f.ebx) & 1;
      set_word(f.eax, mouse.buttons);
      set_word(f.ebx, mouse.presses[button]);
      mouse.presses[button] = 0;
      set_word(f.ecx, 0);
      set_word(f.edx, 0);
      return;
    }
    case 0x000B:
      set_word(f.ecx, 0);
      set_word(f.edx, static_cast<uint16_t>(mouse.motion));
      mouse.motion = 0;
      return;
    default:
      return;
  }
}

// ---- the main line ---------------------------------------------------------

bool parse_run_file() {
  const uint8_t* p = run_file;
  const uint8_t* end = run_file + run_file_size;
  if (run_file_size < 8) return false;
  config.video_mode = p[0];
  config.cursor_shape = static_cast<uint16_t>(p[1] | p[2] << 8);
  config.mouse = p[3];
  config.redirect_stdout = p[4];
  config.printer = p[5];
  p += 6;
  uint8_t path_length = *p++;
  config.program = reinterpret_cast<const char*>(p);
  p += path_length;  // the path's bytes include its 00h
  config.tail_length = *p++;
  config.tail = p;
  p += config.tail_length;
  if (p > end) return false;
  config.steps = p;
  config.steps_end = end;
  return true;
}

struct ExecBlock {
  uint16_t environment;
  FarPointer tail, fcb1, fcb2;
};
ExecBlock exec_block;
uint8_t exec_tail[128];
constexpr uint8_t empty_tail[2] = {0, '\r'};
char resident_path[128];

// INT 21h 4B00h. DOS may leave SS:SP and every other register changed when
// it returns from the child; they are put back from the harness's memory.
bool exec_program(const char* path) {
  bool failed;
  asm volatile(
      "pushal\n\t"
      "pushw %%ds\n\tpushw %%es\n\tpushw %%fs\n\tpushw %%gs\n\t"
      "movl %%esp, %%cs:exec_saved_esp\n\t"
      "int $0x21\n\t"
      "cli\n\t"
      "movw %%cs, %%bx\n\tmovw %%bx, %%ss\n\t"
      "movl %%cs:exec_saved_esp, %%esp\n\t"
      "sti\n\t"
      "popw %%gs\n\tpopw %%fs\n\tpopw %%es\n\tpopw %%ds\n\t"
      "popal"
      : "=@ccc"(failed)
      : "a"(static_cast<uint16_t>(0x4B00)),
        "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(path))),
        "b"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&exec_block)))
      : "memory");
  return !failed;
}

// The harness's own file names; the runner skips them when it collects the
// files the program created.
const char run_name[] = "H$RUN.BIN";
const char snap_name[] = "H$SNAP.BIN";
const char out_name[] = "H$OUT.BIN";
const char prn_name[] = "H$PRN.BIN";
const char end_name[] = "H$END.BIN";

}  // namespace

void harness_hook() {
  if (hook_frame.vector == 0x33) {
    mouse_hook();
  } else {
    dos_hook();
  }
}

// The shared start-up stub of platform/dos calls viewer_main: here it is the
// harness's main line.
[[noreturn]] void viewer_main() {
  harness_psp = dos_current_psp();
  // The resident program's path: the tail's text without its leading
  // blanks, ended by 00h.
  {
    const uint8_t* tail = program_tail_area();
    uint8_t at = 1, to = 0;
    while (at <= tail[0] && tail[at] == ' ') ++at;
    while (at <= tail[0] && tail[at] != '\r') resident_path[to++] = tail[at++];
    resident_path[to] = 0;
  }
  // Keep one 64 KB segment (code, data, stack at its top); the rest of
  // memory is the child's.
  dos_resize_own_block(0x1000);

  uint16_t handle;
  if (!dos_open_read_only(run_name, &handle)) dos_terminate(1);
  run_file_size = dos_read_handle(handle, run_file, run_file_capacity);
  dos_close_handle(handle);
  if (!parse_run_file()) dos_terminate(2);
  next_step = config.steps;

  // A known screen: the mode set blanks it and homes the cursor; the shape
  // and the border are set to what the run starts from.
  bios_set_video_mode(config.video_mode);
  bios_set_cursor_shape(static_cast<uint8_t>(config.cursor_shape >> 8),
                        static_cast<uint8_t>(config.cursor_shape));
  bios_set_cursor_position(0, 0);
  text_segment = config.video_mode == 7 ? 0xB000 : 0xB800;
  recorded_border = 0;

  snapshot_handle = create_or_zero(snap_name);
  if (config.redirect_stdout) {
    uint16_t out = create_or_zero(out_name);
    dos_force_duplicate(out, 1);
    dos_close_handle(out);
  }
  uint16_t printer = create_or_zero(prn_name);
  printer_short_writes = config.printer == printer_short;
  if (config.printer == printer_fails) {
    // A handle opened for reading: every write to it fails with carry set.
    dos_close_handle(printer);
    dos_open_read_only(prn_name, &printer);
  }
  dos_force_duplicate(printer, 4);
  dos_close_handle(printer);

  // The command tail as DOS lays it out at 80h: length, text, CR.
  exec_tail[0] = config.tail_length;
  for (uint8_t i = 0; i < config.tail_length; ++i) {
    exec_tail[1 + i] = config.tail[i];
  }
  exec_tail[1 + config.tail_length] = '\r';
  const uint16_t cs = code_segment();
  exec_block.environment = 0;
  exec_block.tail = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(exec_tail)), cs};
  exec_block.fcb1 = {0x5C, cs};
  exec_block.fcb2 = {0x6C, cs};

  old_int21 = dos_get_vector(0x21);
  old_int10 = dos_get_vector(0x10);
  const FarPointer old_int33 = dos_get_vector(0x33);
  dos_set_vector(0x10, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&int10_hook)), cs});
  if (config.mouse == mouse_none) {
    dos_set_vector(0x33, {0, 0});
  } else if (config.mouse == mouse_iret) {
    dos_set_vector(0x33, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&bare_iret)), cs});
  } else {
    dos_set_vector(0x33, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&int33_hook)), cs});
  }
  dos_set_vector(0x21, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&int21_hook)), cs});

  uint16_t resident_segment = 0;
  bool started = true;
  if (resident_path[0] != 0) {
    exec_block.tail = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(empty_tail)), cs};
    started = exec_program(resident_path);
    // Its INT 21h hook is the vector now; the segment is its PSP.
    resident_segment = dos_get_vector(0x21).segment;
    exec_block.tail = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(exec_tail)), cs};
  }
  if (started) started = exec_program(config.program);

  dos_set_vector(0x21, old_int21);
  dos_set_vector(0x33, old_int33);
  uint8_t end_record[3] = {end_exec_failed, 0, 0};
  if (started) {
    const uint16_t child = dos_child_return();
    end_record[0] = end_kind;
    end_record[1] = static_cast<uint8_t>(child);
    end_record[2] = static_cast<uint8_t>(child >> 8);
    if (end_kind == end_terminated && (child >> 8) == 1) end_record[0] = end_broken;
  }
  take_snapshot();
  dos_set_vector(0x10, old_int10);
  if (resident_segment != 0 && resident_segment != cs) dos_free_block(resident_segment);
  dos_close_handle(snapshot_handle);

  uint16_t end_handle = create_or_zero(end_name);
  write_all(end_handle, end_record, sizeof end_record);
  dos_close_handle(end_handle);
  dos_terminate(0);
}
