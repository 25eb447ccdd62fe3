// The devices of the PC model, each small enough to test on its own: text
// memory, the video BIOS, the keyboard queue, the DOS handles, the mouse
// driver, the adapter ports, the program segment and the embedded document.
// The Machine (machine.h) wires them together and adds the DOS console rules.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr uint32_t visible_bytes = screen_rows * screen_columns * 2;  // 4000

// The 64 KB of text memory from B000:0000 to BFFF:000F, so that both the
// monochrome (B000h) and the colour (B800h) segment exist. A write that
// lands outside is not made but counted; so is a write outside the visible
// 4000 bytes of the displayed segment.
class TextMemory {
 public:
  static constexpr uint32_t base = 0xB0000;
  static constexpr uint32_t size = 0x10000;

  explicit TextMemory(uint16_t displayed_segment = colour_segment);

  void write(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t read(uint16_t segment, uint16_t offset) const;
  const uint8_t* bytes() const { return bytes_.data(); }
  // The first byte of a segment within bytes(); segment must lie inside.
  const uint8_t* at(uint16_t segment) const;

  uint16_t displayed_segment() const { return displayed_; }
  uint32_t writes_outside() const { return outside_; }
  uint32_t writes_off_screen() const { return off_screen_; }
  void reset_counters() { outside_ = off_screen_ = 0; }

 private:
  std::vector<uint8_t> bytes_;
  uint16_t displayed_;
  uint32_t outside_ = 0;
  uint32_t off_screen_ = 0;
};

// What the video BIOS reports about the adapter.
enum class EgaAnswer : uint8_t { none, colour, monochrome };

// The video BIOS for display page 0: cursor position and shape, border
// colour, window clear, the two writes at the cursor, the teletype output
// that DOS console output goes through, the EGA answer and the equipment
// word. Screen writes go to the displayed segment.
class VideoBios {
 public:
  VideoBios(TextMemory& memory, EgaAnswer ega, uint16_t equipment_word);

  void set_cursor_shape(uint8_t start, uint8_t end);
  void set_cursor_position(uint8_t row, uint8_t column);
  uint16_t cursor_shape() const { return uint16_t(start_ << 8 | end_); }
  uint16_t cursor_position() const { return uint16_t(row_ << 8 | column_); }
  uint8_t row() const { return row_; }
  uint8_t column() const { return column_; }
  uint8_t cursor_start() const { return start_; }
  uint8_t cursor_end() const { return end_; }

  // AH=06h with AL=0; rows and columns past the screen are clipped.
  void clear_window(uint8_t attribute, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
  void write_char_attr(uint8_t ch, uint8_t attribute);  // AH=09h, count 1
  void write_char(uint8_t ch);                          // AH=0Ah, count 1
  // Teletype as DOS console output uses it: CR, LF, BS and BEL act, every
  // other byte is shown as its glyph in the cell's attribute; wraps at
  // column 80 and scrolls at the bottom row. Returns false for the bell,
  // which writes nothing.
  bool teletype(uint8_t ch);

  void set_border(uint8_t colour) { border_ = colour; }
  uint8_t border() const { return border_; }
  uint16_t ega_information() const;  // BX after AH=12h BL=10h
  uint16_t equipment_word() const { return equipment_; }

 private:
  uint16_t cell_offset(int row, int column) const;
  void scroll_up(uint8_t attribute);

  TextMemory& memory_;
  EgaAnswer ega_;
  uint16_t equipment_;
  uint8_t row_ = 0, column_ = 0;
  uint8_t start_ = 6, end_ = 7;
  uint8_t border_ = 0;
};

// The keyboard buffer as DOS reads it: one byte per ordinary key, 00h and the
// scan code for an extended key. Ctrl-Break is a flag beside it.
class Keyboard {
 public:
  void push(const std::string& bytes);
  bool empty() const { return queue_.empty(); }
  uint8_t front() const { return queue_.front(); }
  uint8_t pop();
  size_t size() const { return queue_.size(); }

  void press_ctrl_break() { ctrl_break_ = true; }
  // True once after a Ctrl-Break press.
  bool take_ctrl_break();

 private:
  std::deque<uint8_t> queue_;
  bool ctrl_break_ = false;
};

// Faults to inject into the DOS file services.
struct Faults {
  bool create_fails = false;         // 3Ch reports failure
  bool printer_write_fails = false;  // 40h on handle 4 reports failure
  bool file_write_fails = false;     // 40h on a created file reports failure
  // 40h on a created file or the printer writes only this many bytes of a
  // request (and reports success); negative: no short writes.
  int short_write_bytes = -1;
  // The same for 40h on the printer alone.
  int printer_short_write_bytes = -1;
};

// DOS error codes the handle services give in AX with the carry set.
namespace dos_error {
constexpr uint16_t path_not_found = 3;
constexpr uint16_t access_denied = 5;
constexpr uint16_t invalid_handle = 6;
constexpr uint16_t write_fault = 0x1D;
}  // namespace dos_error

// The outcome of a DOS call that reports with the carry flag: AX holds the
// value on success and the error code on failure.
struct DosResult {
  bool carry = false;
  uint16_t ax = 0;
};

// DOS handles 0-4 (console on 0-2, the auxiliary device on 3, the printer on
// 4) and the files created through 3Ch from handle 5 on. Handle 1 goes to
// the console unless standard output is redirected to an in-memory sink.
// Created files are kept in memory and, when a directory is set, on disk.
class DosFiles {
 public:
  static constexpr uint16_t first_file_handle = 5;

  DosFiles() = default;
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
  ~DosFiles();

  Faults faults;
  bool stdout_redirected = false;
  std::string directory;  // empty: files stay in memory only

  // Where console bytes (handles 0-2, handle 1 unless redirected) go.
  std::function<void(const uint8_t* data, uint16_t count)> console;
  std::function<void(const uint8_t* data, uint16_t count)> on_stdout_redirected;
  std::function<bool(const uint8_t* data, uint16_t count)> on_printer_write;

  DosResult create(const char* name, uint16_t attribute);
  DosResult write(uint16_t handle, const uint8_t* data, uint16_t count);
  void close(uint16_t handle);

  const std::string& stdout_bytes() const { return stdout_; }
  const std::string& printer_bytes() const { return printer_; }
  // Every file created in the run, by name, with its present contents.
  const std::vector<std::pair<std::string, std::string>>& files() const {
    return files_;
  }
  // What the host said when a real file in `directory` could not be created
  // or written: a line for each file and reason, naming both.
  const std::vector<std::string>& system_errors() const { return system_errors_; }

 private:
  uint16_t short_count(uint16_t count, int limit) const;
  std::string* file_for(uint16_t handle);
  void note_system_error(const char* what, const std::string& name, int error);

  std::string stdout_;
  std::string printer_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<std::string> system_errors_;
  struct OpenFile {
    int file = -1;  // index into files_, -1: the handle is closed
    int fd = -1;    // the real file in `directory`, -1: in memory only
  };
  std::vector<OpenFile> open_;  // by handle - 5
};

// The mouse driver: per button a press count and the state, the motion
// counters, reset. Reads of press data and motion clear what they report.
class MouseDriver {
 public:
  MouseDriver(bool installed, bool present)
      : installed_(installed), present_(present) {}

  bool installed() const { return installed_; }
  uint16_t reset();  // FFFFh with a mouse, 0000h without
  uint16_t button_presses(uint16_t button, uint16_t* buttons_down);
  int16_t vertical_motion();  // the horizontal count is cleared too

  void press(int button);
  void release(int button);
  void move(int16_t dx, int16_t dy);

  // The program has reset a mouse that is there: from then on it reads it.
  bool reset_by_program() const { return reset_done_; }
  // How often the program called the reset, answered or not (a program must
  // not call it where no driver is installed).
  unsigned reset_calls() const { return reset_calls_; }
  // A press or a motion count waits to be read.
  bool counts_waiting() const;
  uint16_t buttons_down() const { return down_; }

 private:
  bool installed_, present_;
  bool reset_done_ = false;
  unsigned reset_calls_ = 0;
  uint16_t presses_[2] = {0, 0};
  uint16_t down_ = 0;  // bit 0 left, bit 1 right
  int16_t motion_x_ = 0, motion_y_ = 0;
};

// Port 3DAh (status: bit 3 vertical retrace, set on every other read when
// the adapter has it) and port 3D8h (mode control, writes recorded).
class Ports {
 public:
  explicit Ports(bool retrace_toggles) : toggles_(retrace_toggles) {}

  uint8_t read(uint16_t port);
  void write(uint16_t port, uint8_t value);

  unsigned retrace_waits() const { return retrace_seen_; }
  unsigned status_reads() const { return status_reads_; }
  const std::vector<uint8_t>& mode_control_writes() const { return mode_; }

 private:
  bool toggles_;
  unsigned status_reads_ = 0;
  unsigned retrace_seen_ = 0;
  std::vector<uint8_t> mode_;
};

// The 256 bytes of the program segment prefix, in a block of exactly that
// size, so a write past its end is caught under the address sanitizer.
class ProgramSegment {
 public:
  static constexpr uint16_t size = 256;
  static constexpr uint16_t tail_offset = 0x80;

  ProgramSegment();
  // The tail as DOS builds it from what was typed behind the program's name
  // (a leading blank included): length byte, text, CR. Longer text is cut at
  // 126 characters, as the command line allows no more.
  void set_tail(const std::string& typed);
  uint8_t* bytes() { return bytes_.get(); }
  uint8_t* tail_area() { return bytes_.get() + tail_offset; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

// The embedded document: the 39-byte header and the line records, in a heap
// block of exactly their size.
class Document {
 public:
  static constexpr size_t header_size = 39;

  void load(const std::vector<uint8_t>& header_and_records);
  bool loaded() const { return size_ != 0; }
  const uint8_t* header() const { return bytes_.get(); }
  const uint8_t* first_record() const { return bytes_.get() + header_size; }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

}  // namespace host
