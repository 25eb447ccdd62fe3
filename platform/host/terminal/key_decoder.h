// Turns the bytes a terminal sends into what a PC keyboard and mouse would
// have given: DOS console bytes (an extended key as 00h and its scan code)
// and mouse button and row changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::terminal {

struct InputEvent {
  enum class Kind : uint8_t { keys, mouse_press, mouse_release, mouse_move,
                              mouse_wheel };
  Kind kind = Kind::keys;
  std::string bytes;  // keys: the DOS console bytes
  int button = 0;     // press, release: 0 left, 1 right
  int row = 0;        // mouse: the text row under the pointer, from 0
  int notch = 0;      // wheel: -1 one notch up (away from the user), +1 down

  bool operator==(const InputEvent&) const = default;
};

class KeyDecoder {
 public:
  // utf8: the terminal sends UTF-8 (non-ASCII characters become their CP437
  // bytes); otherwise a byte with bit 7 set is a meta (Alt) key.
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // Decodes the event at the front of `input` and returns how many bytes it
  // took. `event` stays empty for a sequence that means nothing on a PC.
  // Returns 0 (nothing taken) when the input ends inside a sequence that may
  // go on; with `complete` set the bytes are taken as they stand instead (a
  // lone ESC is the Esc key), so a non-empty input is always consumed.
  size_t decode(std::string_view input, bool complete,
                std::optional<InputEvent>& event);

 private:
  size_t decode_escape(std::string_view in, bool complete,
                       std::optional<InputEvent>& event);
  size_t decode_csi(std::string_view in, bool complete,
                    std::optional<InputEvent>& event);
  size_t decode_ss3(std::string_view in, bool complete,
                    std::optional<InputEvent>& event);
  size_t decode_utf8(std::string_view in, bool complete,
                     std::optional<InputEvent>& event);

  bool utf8_;
  int x10_button_ = -1;  // button of the last press in the old mouse format
};

}  // namespace host::terminal
