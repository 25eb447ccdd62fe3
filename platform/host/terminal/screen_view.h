// The full-screen view of the PC's text screen on a curses terminal: 80 x 25
// cells of CP437 glyphs in the attribute colours, the cursor where and how
// the BIOS shows it, mouse reporting on while the view is open. Only cells
// that changed since the last render are handed to curses.
#pragma once

#include <cstdint>
#include <cstdio>

typedef struct screen SCREEN;

namespace host::terminal {

// The displayed text page as the front end reads it from the model.
struct ScreenState {
  const uint8_t* cells = nullptr;  // 4000 bytes: character, attribute
  bool monochrome = false;         // attributes mean what a mono screen shows
  int cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 6, cursor_end = 7;
  bool cursor_hidden = false;
};

class ScreenView {
 public:
  explicit ScreenView(int tty_fd) : tty_fd_(tty_fd) {}
  ~ScreenView() { close(); }
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  bool open();   // curses on the terminal; false when it cannot start
  void close();  // back to the terminal as it was; safe to repeat
  bool is_open() const { return screen_ != nullptr; }

  void render(const ScreenState& state);
  void bell();
  // The terminal changed size: take the new size, send every cell again.
  void resized();

  // Bytes that put the terminal back in a hurry (from a signal handler):
  // mouse reports off, the cursor shown, the normal screen back.
  const char* emergency_reset() const { return emergency_; }

 private:
  void send(const char* text);
  void draw_cell(int row, int column, uint8_t character, uint8_t attribute,
                 bool monochrome);

  int tty_fd_;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  bool unicode_ = false;
  int colours_ = 0;  // 16, 8 or 0 (attributes shown as bold/reverse only)
  bool shadow_valid_ = false;
  uint16_t shadow_[2000] = {};
  int shown_cursor_ = -1;  // curses visibility last set
  int shown_shape_ = -1;   // terminal cursor style last set
  char emergency_[160] = {};
};

}  // namespace host::terminal
