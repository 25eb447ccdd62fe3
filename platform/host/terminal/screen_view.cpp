// The terminal side of the front end: the text screen drawn with the
// terminal's own control sequences. Each cell is reduced to a key (glyph
// and look); a render compares the keys with those the terminal shows,
// scrolls the terminal where whole rows moved, and writes the cells that
// still differ with the cheapest cursor moves the terminal offers. The
// attributes stay set between renders.
#include "screen_view.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cp437.h"

namespace host::terminal {
namespace {

constexpr uint64_t unknown_key = ~uint64_t{0};
constexpr uint32_t acs_glyph = 1u << 24;  // the glyph is a line-drawing character

// CGA colour numbers (blue 1, green 2, red 4) to the terminal's ANSI
// numbers (red 1, green 2, blue 4); the bright eight follow at +8 on a
// 16-colour terminal.
constexpr int ansi_colour_of[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int ansi_white = 7, ansi_black = 0;

const char mouse_on[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
const char mouse_off[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

const char notice[] = "make the terminal at least 80 x 25";

// A glyph for a terminal without UTF-8: the line and block characters by
// their VT100 line-drawing name, with the ASCII that stands in where the
// terminal has no such character; 0 for bytes that have neither.
struct PlainGlyph {
  char line_drawing;
  char ascii;
};
PlainGlyph plain_glyph(uint8_t byte) {
  switch (byte) {
    case 0xB3: case 0xBA: return {'x', '|'};
    case 0xC4: case 0xCD: return {'q', '-'};
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return {'l', '+'};
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return {'k', '+'};
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return {'m', '+'};
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return {'j', '+'};
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return {'t', '+'};
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return {'u', '+'};
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return {'w', '+'};
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return {'v', '+'};
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return {'n', '+'};
    case 0x18: case 0x1E: return {'-', '^'};
    case 0x19: case 0x1F: return {'.', 'v'};
    case 0x1A: case 0x10: return {'+', '>'};
    case 0x1B: case 0x11: return {',', '<'};
    case 0xB0: case 0xB1: case 0xB2: return {'a', ':'};
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return {'0', '#'};
    case 0xF8: return {'f', '\''};
    case 0xF1: return {'g', '#'};
    case 0xF2: return {'z', '>'};
    case 0xF3: return {'y', '<'};
    case 0xE3: return {'{', '*'};
    case 0x9C: return {'}', 'f'};
    case 0x07: case 0xF9: case 0xFA: case 0xFE: return {'~', 'o'};
    case 0x00: case 0xFF: return {0, ' '};
    default: return {0, 0};
  }
}

}  // namespace

void write_all(int fd, const void* data, size_t count) {
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    const ssize_t n = write(fd, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    count -= static_cast<size_t>(n);
  }
}

// ---- keys --------------------------------------------------------------------------

uint64_t ScreenView::pack(uint32_t glyph, const Look& look) {
  return uint64_t{glyph} | uint64_t(look.foreground + 1) << 32 |
         uint64_t(look.background + 1) << 40 | uint64_t{look.bold} << 48 |
         uint64_t{look.reverse} << 49 | uint64_t{look.underline} << 50;
}

ScreenView::Look ScreenView::look_of(uint64_t key) {
  Look look;
  look.foreground = int((key >> 32) & 0xFF) - 1;
  look.background = int((key >> 40) & 0xFF) - 1;
  look.bold = (key >> 48) & 1;
  look.reverse = (key >> 49) & 1;
  look.underline = (key >> 50) & 1;
  return look;
}

uint32_t ScreenView::glyph_of_byte(uint8_t byte) const {
  if (utf8_) return cp437_glyph(byte);
  if (byte >= 0x20 && byte < 0x7F) return byte;
  const PlainGlyph plain = plain_glyph(byte);
  if (plain.line_drawing && acs_[int(plain.line_drawing)])
    return acs_glyph | uint8_t(acs_[int(plain.line_drawing)]);
  return plain.ascii ? uint32_t(plain.ascii) : uint32_t('?');
}

uint64_t ScreenView::cell_key(uint8_t character, uint8_t attribute,
                              const ScreenState& state) const {
  Look look;
  if (state.monochrome || colours_ == 0) {
    // As the monochrome adapter shows them: 00h/08h/80h/88h hide the
    // character, 70h and F0h are reverse video, foreground 1 underlines,
    // bit 3 is high intensity. Without colours the status line and the
    // find highlight are reverse video too, or nothing would set them off.
    const uint8_t colours = attribute & 0x77;
    if (colours == 0x00) character = ' ';
    else if (colours == 0x70) look.reverse = true;
    else if ((attribute & 0x07) == 0x01) look.underline = true;
    if (colours_ == 0 && state.status_attribute >= 0 &&
        (attribute | 0x08) == (state.status_attribute | 0x08)) {
      look.reverse = true;
    }
    if (attribute & 0x08) look.bold = true;
    if (colours_) {  // light grey on black
      look.foreground = ansi_white;
      look.background = ansi_black;
    }
  } else {
    int foreground = attribute & 0x0F, background = attribute >> 4;
    if (colours_ == 8) {  // bright foregrounds as bold, backgrounds dimmed
      look.bold = foreground & 8;
      foreground &= 7;
      background &= 7;
    }
    look.foreground = ansi_colour_of[foreground & 7] + (foreground & 8);
    look.background = ansi_colour_of[background & 7] + (background & 8);
  }
  return pack(glyph_of_byte(character), look);
}

// ---- opening and closing -------------------------------------------------------------

bool ScreenView::read_size() {
  winsize size{};
  if (ioctl(tty_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    terminal_columns_ = size.ws_col;
    terminal_rows_ = size.ws_row;
  } else {
    terminal_columns_ = info_.number("cols");
    terminal_rows_ = info_.number("lines");
  }
  // Writing the last cell of a terminal that wraps at once would scroll it.
  avoid_last_cell_ = terminal_rows_ == rows && terminal_columns_ == columns &&
                     info_.flag("am") && !info_.flag("xenl");
  return terminal_columns_ >= columns && terminal_rows_ >= rows;
}

bool ScreenView::open(const char* type, bool mouse_reports, std::string* why) {
  if (open_) return true;
  const std::string type_name = type ? type : "";
  if (!info_.load(type, tty_fd_) || info_.text("cup").empty() || info_.flag("hc") ||
      info_.flag("gn")) {
    info_.unload();
    *why = "cannot open the full screen on this terminal (TERM=" + type_name + ")";
    return false;
  }
  if (!read_size()) {
    *why = "needs a terminal of at least 80 columns and 25 rows; this one has " +
           std::to_string(terminal_columns_) + " x " + std::to_string(terminal_rows_);
    info_.unload();
    return false;
  }
  const std::pair<std::string*, const char*> capabilities[] = {
      {&cup_, "cup"},     {&cr_, "cr"},       {&cud1_, "cud1"},   {&cud_, "cud"},
      {&cuu1_, "cuu1"},   {&cuu_, "cuu"},     {&cuf1_, "cuf1"},   {&cuf_, "cuf"},
      {&cub1_, "cub1"},   {&cub_, "cub"},     {&hpa_, "hpa"},     {&csr_, "csr"},
      {&ind_, "ind"},     {&indn_, "indn"},   {&ri_, "ri"},       {&rin_, "rin"},
      {&clear_, "clear"}, {&sgr0_, "sgr0"},   {&bold_, "bold"},   {&rev_, "rev"},
      {&smul_, "smul"},   {&setaf_, "setaf"}, {&setab_, "setab"}, {&smacs_, "smacs"},
      {&rmacs_, "rmacs"}, {&civis_, "civis"}, {&cnorm_, "cnorm"}, {&shape_, "Ss"},
      {&smam_, "smam"},   {&rmam_, "rmam"},   {&ht_, "ht"}};
  for (const auto& [member, name] : capabilities) *member = info_.text(name);
  tab_stops_ = !ht_.empty() && info_.number("it") == 8;
  const int colour_count = info_.number("colors");
  colours_ = 0;
  if (!setaf_.empty() && !setab_.empty()) {
    if (colour_count >= 16) colours_ = 16;
    else if (colour_count >= 8) colours_ = 8;
  }
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  sgr0_ends_line_drawing_ =
      !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos;
  std::memset(acs_, 0, sizeof acs_);
  if (!utf8_ && !smacs_.empty()) {
    const std::string pairs = info_.text("acsc");
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (static_cast<unsigned char>(pairs[i]) < 128) acs_[int(pairs[i])] = pairs[i + 1];
    }
  }
  mouse_reports_ = mouse_reports;
  too_small_ = false;
  shown_visible_ = shown_shape_ = -1;
  shape_changed_ = cursor_hidden_by_us_ = false;
  acs_on_ = false;
  open_ = true;

  out_.clear();
  info_.put(out_, info_.text("smcup"));
  if (!utf8_) info_.put(out_, info_.text("enacs"));
  clear_screen();
  if (mouse_reports_) out_ += mouse_on;
  send();

  build_emergency_resets();
  return true;
}

// The hurried way back, with and without the cursor shape put back; the
// scroll region is reset too, in case the signal came in the middle of a
// scroll.
void ScreenView::build_emergency_resets() {
  for (int with_shape = 0; with_shape < 2; ++with_shape) {
    std::string reset = mouse_reports_ ? mouse_off : "";
    if (with_shape) info_.put(reset, shape_, 0);
    if (!csr_.empty()) info_.put(reset, csr_, 0, terminal_rows_ - 1);
    info_.put(reset, sgr0_);
    if (!utf8_) info_.put(reset, rmacs_);
    info_.put(reset, cnorm_);
    info_.put(reset, info_.text("rmcup"));
    char* buffer = emergency_[with_shape];
    const size_t length = std::min(reset.size(), sizeof emergency_[0] - 1);
    std::memcpy(buffer, reset.data(), length);
    buffer[length] = '\0';
  }
}

void ScreenView::close() {
  if (!open_) return;
  out_.clear();
  if (mouse_reports_) out_ += mouse_off;
  info_.put(out_, sgr0_);
  if (acs_on_) info_.put(out_, rmacs_);
  // The terminal's own cursor shape (style 0), where the view changed it.
  if (shape_changed_) info_.put(out_, shape_, 0);
  if (cursor_hidden_by_us_) info_.put(out_, cnorm_);
  info_.put(out_, info_.text("rmcup"));
  send();
  info_.unload();
  open_ = false;
  emergency_[0][0] = emergency_[1][0] = '\0';
}

void ScreenView::send() {
  write_all(tty_fd_, out_.data(), out_.size());
  out_.clear();
}

void ScreenView::clear_screen() {
  look_known_ = false;
  set_look(Look{});
  if (!clear_.empty()) {
    info_.put(out_, clear_);
    std::fill(std::begin(shown_), std::end(shown_), pack(' ', Look{}));
  } else {
    std::fill(std::begin(shown_), std::end(shown_), unknown_key);
  }
  cursor_row_ = cursor_column_ = -1;
}

// ---- size -----------------------------------------------------------------------------

void ScreenView::resized() {
  if (!open_) return;
  const bool large_enough = read_size();
  out_.clear();
  if (large_enough) {
    too_small_ = false;
    clear_screen();
    build_emergency_resets();
  } else {
    too_small_ = true;
    show_notice();
  }
  send();
}

void ScreenView::show_notice() {
  clear_screen();
  std::fill(std::begin(shown_), std::end(shown_), unknown_key);
  move_to(0, 0);
  out_.append(notice, std::min<size_t>(sizeof notice - 1, size_t(terminal_columns_)));
  cursor_row_ = cursor_column_ = -1;
  if (shown_visible_ != 0 && !civis_.empty()) {
    info_.put(out_, civis_);
    cursor_hidden_by_us_ = true;
    shown_visible_ = 0;
  }
}

// ---- drawing --------------------------------------------------------------------------

void ScreenView::set_look(const Look& look) {
  if (look_known_ && look == look_) return;
  // Attributes are only turned off all at once, and a colour goes back to
  // the default only that way too.
  if (!look_known_ || (look_.bold && !look.bold) || (look_.reverse && !look.reverse) ||
      (look_.underline && !look.underline) ||
      (look.foreground < 0 && look_.foreground >= 0) ||
      (look.background < 0 && look_.background >= 0)) {
    info_.put(out_, sgr0_);
    if (sgr0_ends_line_drawing_) acs_on_ = false;
    look_ = Look{};
    look_known_ = true;
  }
  if (look.bold && !look_.bold) info_.put(out_, bold_);
  if (look.reverse && !look_.reverse) info_.put(out_, rev_);
  if (look.underline && !look_.underline) info_.put(out_, smul_);
  if (look.foreground != look_.foreground) info_.put(out_, setaf_, look.foreground);
  if (look.background != look_.background) info_.put(out_, setab_, look.background);
  look_ = look;
}

// `count` moves one way: the one-step capability repeated (at most `most`
// times) or the one that takes a count, whichever is shorter; "" when the
// terminal has neither.
std::string ScreenView::steps(const std::string& one, const std::string& counted, int count,
                              int most) const {
  std::string repeated, with_count;
  if (!one.empty() && count <= most) {
    for (int i = 0; i < count; ++i) info_.put(repeated, one);
  }
  if (!counted.empty()) info_.put(with_count, counted, count);
  if (repeated.empty() || (!with_count.empty() && with_count.size() < repeated.size()))
    return with_count;
  return repeated;
}

std::string ScreenView::cheapest_move(int row, int column) const {
  std::string best;
  info_.put(best, cup_, row, column);
  if (cursor_row_ < 0 || cursor_column_ < 0) return best;

  const int down = row - cursor_row_, right = column - cursor_column_;
  const std::string vertical = down > 0   ? steps(cud1_, cud_, down, 3)
                               : down < 0 ? steps(cuu1_, cuu_, -down, 3)
                                          : "";
  if (down != 0 && vertical.empty()) return best;
  const auto consider = [&](const std::string& horizontal) {
    if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
  };
  if (right == 0) {
    consider("");
  } else {
    const std::string horizontal =
        right > 0 ? steps(cuf1_, cuf_, right, 2) : steps(cub1_, cub_, -right, 4);
    if (!horizontal.empty()) consider(horizontal);
  }
  if (!hpa_.empty()) {
    std::string to_column;
    info_.put(to_column, hpa_, column);
    consider(to_column);
  }
  if (!cr_.empty() && (column == 0 || !cuf_.empty())) {
    std::string from_start;
    info_.put(from_start, cr_);
    if (column > 0) info_.put(from_start, cuf_, column);
    consider(from_start);
  }
  // Tab stops every 8 columns, as the terminal starts with them (the tab is
  // sent as it is: output processing is off).
  if (tab_stops_ && column > 0 && column % 8 == 0) {
    std::string tabs;
    if (cursor_column_ < column) {
      for (int stop = cursor_column_ / 8; stop < column / 8; ++stop) info_.put(tabs, ht_);
      consider(tabs);
    }
    tabs.clear();
    info_.put(tabs, cr_);
    for (int stop = 0; stop < column / 8; ++stop) info_.put(tabs, ht_);
    if (!cr_.empty()) consider(tabs);
  }
  return best;
}

void ScreenView::move_to(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  out_ += cheapest_move(row, column);
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenView::draw_cell(int row, int column, uint64_t key) {
  const bool last_cell = row == terminal_rows_ - 1 && column == terminal_columns_ - 1;
  if (last_cell && avoid_last_cell_) {
    if (rmam_.empty()) {  // no way to write it without scrolling
      shown_[row * columns + column] = key;
      return;
    }
    move_to(row, column);
    info_.put(out_, rmam_);
  }
  move_to(row, column);
  set_look(look_of(key));
  const uint32_t glyph = key & 0x1FFFFFF;
  const bool line_drawing = glyph & acs_glyph;
  if (line_drawing != acs_on_) {
    info_.put(out_, line_drawing ? smacs_ : rmacs_);
    acs_on_ = line_drawing;
  }
  if (line_drawing) out_ += static_cast<char>(glyph & 0xFF);
  else append_utf8(out_, glyph);
  if (last_cell && avoid_last_cell_) info_.put(out_, smam_);
  shown_[row * columns + column] = key;
  // Past the terminal's last column the cursor waits to wrap: where it
  // stands then differs between terminals.
  if (++cursor_column_ >= terminal_columns_) cursor_row_ = cursor_column_ = -1;
}

// A cell that costs one byte to write again beside `neighbour`: an ASCII
// glyph in the same look.
bool ScreenView::plain_like(uint64_t key, uint64_t neighbour) {
  return (key & 0x1FFFFFF) < 0x80 && look_of(key) == look_of(neighbour);
}

void ScreenView::draw_row(int row, const uint64_t* next) {
  const uint64_t* shown = shown_ + row * columns;
  const uint64_t* wanted = next + row * columns;
  int column = 0;
  while (column < columns) {
    if (wanted[column] == shown[column]) {
      ++column;
      continue;
    }
    // Where the cursor gets more cheaply to the tab stop a little before
    // this cell, the unchanged cells between are written again.
    int start = column;
    const int stop = column / 8 * 8;
    if (tab_stops_ && stop < column) {
      bool plain = true;
      for (int c = stop; plain && c < column; ++c) plain = plain_like(wanted[c], wanted[column]);
      if (plain && cheapest_move(row, stop).size() + size_t(column - stop) <
                       cheapest_move(row, column).size()) {
        start = stop;
      }
    }
    for (; start <= column; ++start) draw_cell(row, start, wanted[start]);
    ++column;
    // Go on through unchanged cells where writing them again costs less
    // than moving over them.
    for (;;) {
      int changed = column;
      while (changed < columns && wanted[changed] == shown[changed]) ++changed;
      if (changed == columns || changed == column) break;
      bool cheap = cursor_row_ == row && !acs_on_;
      for (int c = column; cheap && c < changed; ++c) cheap = plain_like(wanted[c], wanted[column - 1]);
      if (!cheap || changed - column > int(cheapest_move(row, changed).size())) break;
      for (int c = column; c < changed; ++c) draw_cell(row, c, wanted[c]);
      column = changed;
    }
  }
}

// Where a block of rows shows what other rows showed before (one line
// down or up), the terminal scrolls them within a scroll region, and only
// the rows that came in are written. The attributes are reset first, so the
// rows the terminal clears are blank in the default colours whether or not
// it clears them in the current background.
void ScreenView::scroll_where_rows_moved(const uint64_t* next) {
  if (csr_.empty() || terminal_rows_ < rows) return;
  const auto same_row = [&](int wanted_row, int shown_row) {
    return std::equal(next + wanted_row * columns, next + (wanted_row + 1) * columns,
                      shown_ + shown_row * columns);
  };
  const uint64_t blank = pack(' ', Look{});
  // Cells of a row that differ from what the terminal shows there, or from
  // a cleared row.
  const auto changed = [&](int wanted_row, bool against_cleared) {
    int count = 0;
    for (int c = 0; c < columns; ++c) {
      const uint64_t shown = against_cleared ? blank : shown_[wanted_row * columns + c];
      count += next[wanted_row * columns + c] != shown;
    }
    return count;
  };
  constexpr int scroll_cost = 40;  // about the bytes of the region and the scroll
  int best_gain = 0, best_shift = 0, best_top = 0, best_bottom = 0;
  for (int shift = -(rows - 1); shift < rows; ++shift) {
    if (shift == 0) continue;
    if (shift > 0 ? (ind_.empty() && indn_.empty()) : (ri_.empty() && rin_.empty())) continue;
    int row = 0;
    while (row < rows) {
      const int from = row + shift;
      if (from < 0 || from >= rows || !same_row(row, from) || same_row(row, row)) {
        ++row;
        continue;
      }
      const int first = row;
      int gain = 0;
      while (row < rows && row + shift >= 0 && row + shift < rows && same_row(row, row + shift)) {
        gain += changed(row, false);
        ++row;
      }
      const int last = row - 1;
      const int top = shift > 0 ? first : first + shift;
      const int bottom = shift > 0 ? last + shift : last;
      const int cleared_first = shift > 0 ? last + 1 : top;
      const int cleared_last = shift > 0 ? bottom : first - 1;
      for (int r = cleared_first; r <= cleared_last; ++r)
        gain -= changed(r, true) - changed(r, false);
      gain -= scroll_cost;
      if (gain > best_gain) {
        best_gain = gain;
        best_shift = shift;
        best_top = top;
        best_bottom = bottom;
      }
    }
  }
  if (best_shift == 0) return;

  set_look(Look{});
  info_.put(out_, csr_, best_top, best_bottom);
  cursor_row_ = cursor_column_ = -1;  // setting the region homes the cursor
  const int count = best_shift > 0 ? best_shift : -best_shift;
  if (best_shift > 0) {
    move_to(best_bottom, 0);
    if (count > 1 && !indn_.empty()) info_.put(out_, indn_, count);
    else for (int i = 0; i < count; ++i) info_.put(out_, ind_);
    for (int r = best_top; r <= best_bottom; ++r) {
      uint64_t* row = shown_ + r * columns;
      if (r + count <= best_bottom) std::copy(row + count * columns, row + (count + 1) * columns, row);
      else std::fill(row, row + columns, blank);
    }
  } else {
    move_to(best_top, 0);
    if (count > 1 && !rin_.empty()) info_.put(out_, rin_, count);
    else for (int i = 0; i < count; ++i) info_.put(out_, ri_);
    for (int r = best_bottom; r >= best_top; --r) {
      uint64_t* row = shown_ + r * columns;
      if (r - count >= best_top) std::copy(row - count * columns, row - (count - 1) * columns, row);
      else std::fill(row, row + columns, blank);
    }
  }
  info_.put(out_, csr_, 0, terminal_rows_ - 1);
  cursor_row_ = cursor_column_ = -1;
}

void ScreenView::show_cursor(const ScreenState& state) {
  const int visible = state.cursor_hidden ? 0 : 1;
  if (visible != shown_visible_) {
    const std::string& change = visible ? cnorm_ : civis_;
    if (!change.empty()) {
      info_.put(out_, change);
      if (!visible) cursor_hidden_by_us_ = true;
    }
    shown_visible_ = visible;
  }
  if (!visible) return;  // where a hidden cursor stands does not matter
  move_to(std::min(state.cursor_row, rows - 1), std::min(state.cursor_column, columns - 1));
  // Cursor style: a few scan lines are an underline, more a block.
  const int lines = (state.cursor_end & 0x1F) - (state.cursor_start & 0x1F) + 1;
  const int style = (lines >= 3 || lines <= 0) ? 2 : 4;  // steady block/underline
  if (style != shown_shape_ && !shape_.empty()) {
    info_.put(out_, shape_, style);
    shown_shape_ = style;
    shape_changed_ = true;
  }
}

void ScreenView::render(const ScreenState& state) {
  if (!open_ || too_small_ || !state.cells) return;
  uint64_t next[rows * columns];
  for (int i = 0; i < rows * columns; ++i)
    next[i] = cell_key(state.cells[2 * i], state.cells[2 * i + 1], state);
  scroll_where_rows_moved(next);
  for (int row = 0; row < rows; ++row) draw_row(row, next);
  show_cursor(state);
  send();
}

void ScreenView::bell() {
  if (!open_) return;
  const std::string bel = info_.text("bel");
  info_.put(out_, bel.empty() ? std::string("\a") : bel);
  send();
}

}  // namespace host::terminal
