// Key codes as the input routines deliver them: an ordinary character has a
// non-zero high byte (07h, left by the console call) and the character in
// the low byte; an extended key or a mouse event has high byte 00h and the
// scan code (or the code of the key the event stands for) in the low byte.
#pragma once

#include <stdint.h>

using KeyCode = uint16_t;

namespace key {
constexpr uint8_t esc = 0x1B;  // told by the low byte alone, whatever the high
constexpr uint8_t enter = 0x0D;
constexpr uint8_t backspace = 0x08;

// Scan codes of the extended keys the viewer acts on.
constexpr uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f7 = 0x41, f8 = 0x42;
constexpr uint8_t alt_f = 0x21, alt_h = 0x23;
constexpr uint8_t home = 0x47, up = 0x48, page_up = 0x49, end = 0x4F,
                  down = 0x50, page_down = 0x51;

constexpr KeyCode ordinary_high = 0x0700;

inline uint8_t low(KeyCode code) { return static_cast<uint8_t>(code); }
inline bool is_ordinary(KeyCode code) { return (code >> 8) != 0; }
inline bool is_esc(KeyCode code) { return low(code) == esc; }
// Y or y answers yes; only the low byte is looked at.
inline bool is_yes(KeyCode code) { return (low(code) | 0x20) == 'y'; }
}  // namespace key
