// Terminal input to PC keys. The cursor and function keys come in the forms
// that xterm, tmux, screen, rxvt and the Linux console send (CSI and SS3
// sequences, with xterm's modifier parameter); mouse reports in the SGR
// (1006) form and the old X10 form. Scan codes are those of the standard PC
// keyboard as DOS delivers them behind a 00h; keys that only an enhanced
// keyboard's extended BIOS call reports (Ctrl-Up, Alt-arrows...) give
// nothing, as they give nothing to a DOS program.
#include "key_decoder.h"

#include <vector>

#include "cp437.h"

namespace host::terminal {
namespace {

constexpr char esc = 0x1B;

enum class Key : uint8_t { none, f1, home, up, page_up, left, right, end,
                           down, page_down, insert, del };

struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers modifiers_from(int parameter) {
  Modifiers m;
  if (parameter >= 2) {
    const int bits = parameter - 1;
    m.shift = bits & 1;
    m.alt = (bits & 2) || (bits & 8);
    m.ctrl = bits & 4;
  }
  return m;
}

std::optional<InputEvent> extended(uint8_t scan) {
  InputEvent e;
  e.bytes = std::string{'\0', static_cast<char>(scan)};
  return e;
}

std::optional<InputEvent> ordinary(uint8_t byte) {
  InputEvent e;
  e.bytes = std::string(1, static_cast<char>(byte));
  return e;
}

// Function key n (1 to 10) with modifiers; the BIOS lets Alt win over Ctrl
// and Ctrl over Shift.
std::optional<InputEvent> function_key(int n, Modifiers m) {
  if (n < 1 || n > 10) return std::nullopt;
  const uint8_t base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
  return extended(static_cast<uint8_t>(base + n - 1));
}

std::optional<InputEvent> cursor_key(Key key, Modifiers m) {
  if (m.alt) return std::nullopt;
  if (m.ctrl) {
    switch (key) {
      case Key::left: return extended(0x73);
      case Key::right: return extended(0x74);
      case Key::end: return extended(0x75);
      case Key::page_down: return extended(0x76);
      case Key::home: return extended(0x77);
      case Key::page_up: return extended(0x84);
      default: return std::nullopt;
    }
  }
  switch (key) {
    case Key::home: return extended(0x47);
    case Key::up: return extended(0x48);
    case Key::page_up: return extended(0x49);
    case Key::left: return extended(0x4B);
    case Key::right: return extended(0x4D);
    case Key::end: return extended(0x4F);
    case Key::down: return extended(0x50);
    case Key::page_down: return extended(0x51);
    case Key::insert: return extended(0x52);
    case Key::del: return extended(0x53);
    default: return std::nullopt;
  }
}

// The scan code of Alt with a letter, digit, '-' or '='; 0 for none.
uint8_t alt_scan(char c) {
  static constexpr char rows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') {
    for (unsigned i = 0; i < sizeof rows - 1; ++i)
      if (rows[i] == c) return static_cast<uint8_t>(0x10 + i);
  }
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
  if (c == '0') return 0x81;
  if (c == '-') return 0x82;
  if (c == '=') return 0x83;
  return 0;
}

// The key a letter ends: CSI A..D, H, F and SS3 A..D, H, F, P..S.
Key letter_key(char final, int& function) {
  function = 0;
  switch (final) {
    case 'A': return Key::up;
    case 'B': return Key::down;
    case 'C': return Key::right;
    case 'D': return Key::left;
    case 'H': return Key::home;
    case 'F': return Key::end;
    case 'P': function = 1; return Key::f1;
    case 'Q': function = 2; return Key::f1;
    case 'R': function = 3; return Key::f1;
    case 'S': function = 4; return Key::f1;
    default: return Key::none;
  }
}

std::optional<InputEvent> letter_event(char final, Modifiers m) {
  int function = 0;
  const Key key = letter_key(final, function);
  if (key == Key::f1) return function_key(function, m);
  if (key == Key::none) return std::nullopt;
  return cursor_key(key, m);
}

// CSI n ~: the VT220 numbering. 23 to 34 (F11 to F20 there) are what rxvt
// and the Linux console send for Shift-F1 to Shift-F10.
std::optional<InputEvent> tilde_event(int n, Modifiers m) {
  switch (n) {
    case 1: case 7: return cursor_key(Key::home, m);
    case 2: return cursor_key(Key::insert, m);
    case 3: return cursor_key(Key::del, m);
    case 4: case 8: return cursor_key(Key::end, m);
    case 5: return cursor_key(Key::page_up, m);
    case 6: return cursor_key(Key::page_down, m);
    default: break;
  }
  static constexpr int function_codes[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
  static constexpr int shifted_codes[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 10; ++i) {
    if (function_codes[i] == n) return function_key(i + 1, m);
    if (shifted_codes[i] == n) {
      Modifiers shifted = m;
      shifted.shift = true;
      return function_key(i + 1, shifted);
    }
  }
  return std::nullopt;
}

std::vector<int> split_numbers(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';' || c == ':') numbers.push_back(0);
    else if (c >= '0' && c <= '9') numbers.back() = numbers.back() * 10 + (c - '0');
  }
  return numbers;
}

std::optional<InputEvent> mouse_event(int code, bool released, int row,
                                      int& last_button) {
  InputEvent e;
  e.row = row;
  if (code & 64) {  // the wheel: 64 up, 65 down; 66 and 67 are sideways
    if (released || (code & 2)) return std::nullopt;
    e.kind = InputEvent::Kind::mouse_wheel;
    e.notch = (code & 1) ? 1 : -1;
    return e;
  }
  if (code & 32) {
    e.kind = InputEvent::Kind::mouse_move;
    return e;
  }
  const int button = code & 3;
  if (button == 3) {  // old format: a release that names no button
    if (last_button < 0) { e.kind = InputEvent::Kind::mouse_move; return e; }
    e.kind = InputEvent::Kind::mouse_release;
    e.button = last_button;
    last_button = -1;
    return e;
  }
  if (button == 1) {  // the middle button: the viewer's driver has none
    e.kind = InputEvent::Kind::mouse_move;
    return e;
  }
  e.button = button == 0 ? 0 : 1;
  e.kind = released ? InputEvent::Kind::mouse_release
                    : InputEvent::Kind::mouse_press;
  if (!released) last_button = e.button;
  return e;
}

}  // namespace

size_t KeyDecoder::decode(std::string_view in, bool complete,
                          std::optional<InputEvent>& event) {
  event.reset();
  if (in.empty()) return 0;
  const uint8_t b = static_cast<uint8_t>(in[0]);
  if (b == 0x1B) return decode_escape(in, complete, event);
  if (b == 0x00) {  // Ctrl-@ (Ctrl-Space): the PC gives 00h 03h
    event = extended(0x03);
    return 1;
  }
  if (b == 0x7F) {  // the Backspace key of most terminals
    event = ordinary(0x08);
    return 1;
  }
  if (b < 0x80) {
    event = ordinary(b);
    return 1;
  }
  if (utf8_) return decode_utf8(in, complete, event);
  if (const uint8_t scan = alt_scan(static_cast<char>(b & 0x7F))) event = extended(scan);
  return 1;
}

size_t KeyDecoder::decode_escape(std::string_view in, bool complete,
                                 std::optional<InputEvent>& event) {
  if (in.size() == 1) {
    if (!complete) return 0;
    event = ordinary(0x1B);
    return 1;
  }
  const char c = in[1];
  if (c == '[' || c == 'O') {
    const size_t used = c == '[' ? decode_csi(in, complete, event)
                                 : decode_ss3(in, complete, event);
    if (used > 0) return used;
    if (!complete) return 0;
    if (c == 'O' && in.size() == 2) {  // ESC O and nothing more: Alt-O
      event = extended(alt_scan('o'));
      return 2;
    }
    // A sequence cut off for good: the Esc key, then the bytes as typed.
    event = ordinary(0x1B);
    return 1;
  }
  if (const uint8_t scan = alt_scan(c)) {
    event = extended(scan);
    return 2;
  }
  event = ordinary(0x1B);
  return 1;
}

// ESC [ parameters intermediates final.
size_t KeyDecoder::decode_csi(std::string_view in, bool,
                              std::optional<InputEvent>& event) {
  size_t i = 2;
  if (i >= in.size()) return 0;
  if (in[i] == '[') {  // Linux console F1 to F5: ESC [ [ A..E
    if (i + 1 >= in.size()) return 0;
    const char k = in[i + 1];
    if (k >= 'A' && k <= 'E') event = function_key(k - 'A' + 1, {});
    return i + 2;
  }
  if (in[i] == 'M') {  // X10 mouse: ESC [ M button column row, each + 32
    if (i + 4 > in.size()) return 0;
    const int code = static_cast<uint8_t>(in[i + 1]) - 32;
    const int row = static_cast<uint8_t>(in[i + 3]) - 33;
    event = mouse_event(code, false, row, x10_button_);
    return i + 4;
  }
  const size_t params_begin = i;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  const size_t params_end = i;
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
  if (i >= in.size()) return 0;
  const char final = in[i];
  if (final < 0x40 || final > 0x7E) return i;  // broken: drop what came
  const std::string_view params = in.substr(params_begin, params_end - params_begin);
  const bool has_intermediate = params_end != i;
  const size_t used = i + 1;
  if (has_intermediate) return used;

  if (!params.empty() && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M/m
    if (final != 'M' && final != 'm') return used;
    const std::vector<int> n = split_numbers(params.substr(1));
    if (n.size() < 3) return used;
    int no_x10_state = -1;
    event = mouse_event(n[0], final == 'm', n[2] - 1, no_x10_state);
    return used;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return used;  // private
  const std::vector<int> n = split_numbers(params);
  const Modifiers m = modifiers_from(n.size() > 1 ? n[1] : 0);
  if (final == '~') event = tilde_event(n[0], m);
  else if (final == 'Z') event = extended(0x0F);  // Shift-Tab
  else event = letter_event(final, m);
  return used;
}

// ESC O final, or ESC O modifier final as some terminals send F1-F4.
size_t KeyDecoder::decode_ss3(std::string_view in, bool,
                              std::optional<InputEvent>& event) {
  size_t i = 2;
  int modifier = 0;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') modifier = modifier * 10 + (in[i++] - '0');
  if (i >= in.size()) return 0;
  const char final = in[i];
  if (final == 'M') event = ordinary(0x0D);  // keypad Enter
  else event = letter_event(final, modifiers_from(modifier));
  return i + 1;
}

size_t KeyDecoder::decode_utf8(std::string_view in, bool complete,
                               std::optional<InputEvent>& event) {
  const uint8_t b = static_cast<uint8_t>(in[0]);
  size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (length == 1) return 1;  // a stray continuation byte
  char32_t c = b & (0x3F >> (length - 1));
  for (size_t k = 1; k < length; ++k) {
    if (k >= in.size()) return complete ? k : 0;
    const uint8_t next = static_cast<uint8_t>(in[k]);
    if ((next & 0xC0) != 0x80) return k;  // broken: drop the lead bytes
    c = (c << 6) | (next & 0x3F);
  }
  const int byte = cp437_from_unicode(c);
  if (byte >= 0) event = ordinary(static_cast<uint8_t>(byte));
  return length;
}

}  // namespace host::terminal
