// The curses side of the terminal front end (ncursesw).
#include "screen_view.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "cp437.h"

namespace host::terminal {
namespace {

// CGA colour numbers (blue 1, green 2, red 4) to curses' (red 1, green 2,
// blue 4); the bright eight follow at +8 on a 16-colour terminal.
constexpr short curses_colour_of[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                       COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                       COLOR_YELLOW, COLOR_WHITE};

// Colour pair of a foreground/background couple. Pair 0 is the terminal's
// default pair, made light grey on black, so the couple 7/0 maps to it.
short pair_of(int foreground, int background, int colours) {
  return static_cast<short>((background * colours + foreground) ^ 7);
}

const char* capability(const char* name) {
  const char* s = tigetstr(name);
  return (s == nullptr || s == reinterpret_cast<const char*>(-1)) ? "" : s;
}

// Glyphs for a terminal without UTF-8: ASCII as it is, the line and block
// characters from the terminal's line-drawing set, '?' for the rest.
chtype plain_glyph(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return byte;
  switch (byte) {
    case 0x00: return ' ';
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ACS_ULCORNER;
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return ACS_URCORNER;
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return ACS_LLCORNER;
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return ACS_LRCORNER;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return ACS_LTEE;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return ACS_RTEE;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return ACS_TTEE;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return ACS_BTEE;
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return ACS_PLUS;
    case 0x18: case 0x1E: return ACS_UARROW;
    case 0x19: case 0x1F: return ACS_DARROW;
    case 0x1A: case 0x10: return ACS_RARROW;
    case 0x1B: case 0x11: return ACS_LARROW;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return ACS_BLOCK;
    case 0xF8: return ACS_DEGREE;
    case 0xF1: return ACS_PLMINUS;
    case 0xF2: return ACS_GEQUAL;
    case 0xF3: return ACS_LEQUAL;
    case 0xE3: return ACS_PI;
    case 0x9C: return ACS_STERLING;
    case 0x07: case 0xF9: case 0xFA: case 0xFE: return ACS_BULLET;
    case 0xFF: return ' ';
    default: return '?';
  }
}

}  // namespace

bool ScreenView::open() {
  if (screen_) return true;
  out_ = fdopen(dup(tty_fd_), "w");
  in_ = fdopen(dup(tty_fd_), "r");
  if (out_ && in_) screen_ = newterm(nullptr, out_, in_);
  if (!screen_) {
    if (out_) fclose(out_);
    if (in_) fclose(in_);
    out_ = in_ = nullptr;
    return false;
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  // Input is read from the descriptor, not through curses: CR stays CR,
  // Ctrl-S and Ctrl-Q are keys, one byte is enough for a read.
  termios modes;
  if (tcgetattr(tty_fd_, &modes) == 0) {
    modes.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(tty_fd_, TCSANOW, &modes);
    def_prog_mode();
  }
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  colours_ = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 256) colours_ = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64) colours_ = 8;
  }
  if (colours_) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int index = 0; index < colours_ * colours_; ++index) {
      const int foreground = index % colours_, background = index / colours_;
      const short pair = pair_of(foreground, background, colours_);
      if (pair == 0) continue;
      const auto colour = [&](int cga) {
        return static_cast<short>(curses_colour_of[cga & 7] +
                                  (colours_ == 16 && (cga & 8) ? 8 : 0));
      };
      init_pair(pair, colour(foreground), colour(background));
    }
  }
  shadow_valid_ = false;
  shown_cursor_ = shown_shape_ = -1;
  clear();
  refresh();
  // Mouse reports with every motion, in the SGR form where the terminal has
  // it (1006); the terminal takes the most it knows of 1000/1002/1003.
  send("\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h");

  std::string reset = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
  reset += capability("Se");
  reset += capability("sgr0");
  reset += capability("cnorm");
  reset += capability("rmcup");
  std::strncpy(emergency_, reset.c_str(), sizeof emergency_ - 1);
  return true;
}

void ScreenView::close() {
  if (!screen_) return;
  send("\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l");
  if (shown_shape_ >= 0) send(capability("Se"));
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  fclose(out_);
  fclose(in_);
  out_ = in_ = nullptr;
  emergency_[0] = '\0';
}

void ScreenView::send(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = write(tty_fd_, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void ScreenView::draw_cell(int row, int column, uint8_t character,
                           uint8_t attribute, bool monochrome) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (monochrome) {
    // The monochrome adapter: 00h/08h/80h/88h hide the character, 70h is
    // reverse video, foreground 1 underlines, bit 3 is high intensity.
    const uint8_t colours = attribute & 0x77;
    if (colours == 0x00) character = ' ';
    else if (colours == 0x70) attrs |= A_REVERSE;
    else if ((attribute & 0x07) == 0x01) attrs |= A_UNDERLINE;
    if (attribute & 0x08) attrs |= A_BOLD;
  } else if (colours_) {
    int foreground = attribute & 0x0F, background = attribute >> 4;
    if (colours_ == 8) {  // bright foregrounds as bold, backgrounds dimmed
      if (foreground & 8) attrs |= A_BOLD;
      foreground &= 7;
      background &= 7;
    }
    pair = pair_of(foreground, background, colours_);
  } else {
    if (attribute & 0x08) attrs |= A_BOLD;
    if ((attribute & 0x70) != 0 && (attribute & 0x07) == 0) attrs |= A_REVERSE;
  }
  if (unicode_) {
    const wchar_t text[2] = {static_cast<wchar_t>(cp437_glyph(character)), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attrs, pair, nullptr);
    mvadd_wch(row, column, &cell);
  } else {
    mvaddch(row, column, plain_glyph(character) | attrs | COLOR_PAIR(pair));
  }
}

void ScreenView::render(const ScreenState& state) {
  if (!screen_ || !state.cells) return;
  for (int i = 0; i < 2000; ++i) {
    const uint8_t character = state.cells[2 * i];
    const uint8_t attribute = state.cells[2 * i + 1];
    const uint16_t cell = static_cast<uint16_t>(character | attribute << 8);
    if (shadow_valid_ && shadow_[i] == cell) continue;
    shadow_[i] = cell;
    draw_cell(i / 80, i % 80, character, attribute, state.monochrome);
  }
  shadow_valid_ = true;

  const int visible = state.cursor_hidden ? 0 : 1;
  if (visible != shown_cursor_) {
    curs_set(visible);
    shown_cursor_ = visible;
  }
  const int row = state.cursor_row < 25 ? state.cursor_row : 24;
  const int column = state.cursor_column < 80 ? state.cursor_column : 79;
  move(row, column);
  refresh();

  // Cursor style: a few scan lines are an underline, more a block.
  if (visible) {
    const int lines = (state.cursor_end & 0x1F) - (state.cursor_start & 0x1F) + 1;
    const int style = (lines >= 3 || lines <= 0) ? 2 : 4;  // steady block/underline
    const char* set_style = capability("Ss");
    if (style != shown_shape_ && *set_style) {
      send(tparm(set_style, style, 0, 0, 0, 0, 0, 0, 0, 0));
      shown_shape_ = style;
    }
  }
}

void ScreenView::bell() {
  if (screen_) beep();
}

void ScreenView::resized() {
  if (!screen_) return;
  winsize size{};
  if (ioctl(tty_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  shadow_valid_ = false;
  clearok(curscr, TRUE);
}

}  // namespace host::terminal
