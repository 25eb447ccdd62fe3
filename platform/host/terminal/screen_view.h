// The full-screen view of the PC's text screen on a terminal: 80 x 25 cells
// of CP437 glyphs in the attribute colours, the cursor where and how the
// BIOS shows it, mouse reporting on while the view is open. It writes the
// terminal's own control sequences (from terminfo) and sends only what
// changed since the last render: the cells, and a scroll of the terminal
// where rows of the screen moved up or down together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminfo.h"

namespace host::terminal {

// Writes the `count` bytes to `fd`, going on after interruptions and short
// writes; stops where the descriptor fails.
void write_all(int fd, const void* data, size_t count);

// The displayed text page as the front end reads it from the model.
struct ScreenState {
  const uint8_t* cells = nullptr;  // 4000 bytes: character, attribute
  bool monochrome = false;         // attributes mean what a mono screen shows
  int cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 6, cursor_end = 7;
  bool cursor_hidden = false;
  // The program's status line attribute, and the same with intensity (its
  // find highlight): on a terminal without colours these show in reverse
  // video. -1 when there is none.
  int status_attribute = -1;
};

class ScreenView {
 public:
  explicit ScreenView(int tty_fd) : tty_fd_(tty_fd) {}
  ~ScreenView() { close(); }
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // Takes over the terminal of type `type`: alternate screen, cleared,
  // mouse reports on when `mouse_reports`. False, with the reason in `why`,
  // when the type is unknown, has no cursor addressing, or the terminal is
  // smaller than 80 x 25. The caller turns output processing off (a line
  // feed only moves down) while the view is open.
  bool open(const char* type, bool mouse_reports, std::string* why);
  void close();  // back to the terminal as it was; safe to repeat
  bool is_open() const { return open_; }

  void render(const ScreenState& state);
  void bell();
  // The terminal changed size: below 80 x 25 a notice replaces the screen
  // until it is large enough again; then every cell is sent again.
  void resized();
  bool too_small() const { return too_small_; }

  // Bytes that put the terminal back in a hurry (from a signal handler):
  // mouse reports off, attributes and the cursor as they were, the normal
  // screen back.
  const char* emergency_reset() const { return emergency_[shape_changed_ ? 1 : 0]; }

 private:
  struct Look {
    int foreground = -1, background = -1;  // terminal colours; -1 default
    bool bold = false, reverse = false, underline = false;
    bool operator==(const Look&) const = default;
  };
  static constexpr int rows = 25, columns = 80;

  uint64_t cell_key(uint8_t character, uint8_t attribute, const ScreenState& state) const;
  static uint64_t pack(uint32_t glyph, const Look& look);
  static Look look_of(uint64_t key);
  static bool plain_like(uint64_t key, uint64_t neighbour);
  uint32_t glyph_of_byte(uint8_t byte) const;

  void scroll_where_rows_moved(const uint64_t* next);
  void draw_row(int row, const uint64_t* next);
  void draw_cell(int row, int column, uint64_t key);
  void move_to(int row, int column);
  std::string steps(const std::string& one, const std::string& counted, int count,
                    int most) const;
  std::string cheapest_move(int row, int column) const;
  void set_look(const Look& look);
  void show_cursor(const ScreenState& state);
  void show_notice();
  void clear_screen();
  bool read_size();
  void build_emergency_resets();
  void send();

  int tty_fd_;
  Terminfo info_;
  bool open_ = false;
  bool mouse_reports_ = false;
  bool utf8_ = false;
  int colours_ = 0;  // 16, 8 or 0 (attributes shown as bold/reverse/underline)
  int terminal_rows_ = 0, terminal_columns_ = 0;
  bool too_small_ = false;
  bool avoid_last_cell_ = false;  // writing the last cell would scroll
  char acs_[128] = {};            // line-drawing character by its VT100 name

  // The capabilities used on every render.
  std::string cup_, cr_, cud1_, cud_, cuu1_, cuu_, cuf1_, cuf_, cub1_, cub_, hpa_;
  std::string csr_, ind_, indn_, ri_, rin_, clear_, sgr0_, bold_, rev_, smul_;
  std::string setaf_, setab_, smacs_, rmacs_, civis_, cnorm_, shape_, smam_, rmam_, ht_;
  bool tab_stops_ = false;  // tabs stop every 8 columns

  // What the terminal shows now, as the front end last rendered it.
  uint64_t shown_[rows * columns] = {};
  Look look_;
  bool look_known_ = false;
  bool acs_on_ = false;
  bool sgr0_ends_line_drawing_ = false;
  int cursor_row_ = -1, cursor_column_ = -1;  // -1: not known
  int shown_visible_ = -1;                    // cursor visibility last set
  int shown_shape_ = -1;                      // DECSCUSR style last set
  bool shape_changed_ = false;
  bool cursor_hidden_by_us_ = false;

  std::string out_;
  char emergency_[2][256] = {};  // without and with the cursor shape put back
};

}  // namespace host::terminal
