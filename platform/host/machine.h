// A model of the PC services that the viewer reaches through viewer/pc.h: a
// Machine made of small devices (text memory, video BIOS, DOS console and
// handles, mouse driver, adapter ports, the program segment). Tests drive it
// with scripts and read it back cell by cell; the terminal front end renders
// it. One Machine is "current" while a viewer runs on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// What the video BIOS reports about the adapter.
enum class EgaAnswer : uint8_t { none, colour, monochrome };

struct MachineConfig {
  EgaAnswer ega = EgaAnswer::colour;
  uint16_t equipment_word = 0xD026;  // bits 4-5: 2 = 80x25 colour, 3 = mono
  bool monochrome_display = false;   // the screen shows B000h instead of B800h
  uint8_t cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 6, cursor_end = 7;
  bool mouse_driver = true;   // INT 33h vector set
  bool mouse_present = true;  // reset answers FFFFh
  bool retrace_toggles = true;  // port 3DAh bit 3 comes and goes
};

// Faults to inject into the DOS file services.
struct Faults {
  bool create_fails = false;      // 3Ch reports failure
  bool printer_write_fails = false;  // 40h on handle 4 reports failure
  bool file_write_fails = false;     // 40h on a created file reports failure
  // 40h on a created file or the printer writes only this many bytes of a
  // request (and reports success); negative: no short writes.
  int short_write_bytes = -1;
};

// Why a run on the machine ended.
enum class RunEnd : uint8_t { terminated, input_exhausted, broken };

// Where the machine gets its input when the keyboard queue is empty and no
// mouse count waits to be read. wait() either adds input (keys, mouse) and
// returns true, or returns false: no more input, the run ends there.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool wait(class Machine& machine) = 0;
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});

  // ---- set-up before a run
  void load_document(std::vector<uint8_t> header_and_records);  // 39 + records
  void set_command_tail(const std::string& typed);  // as DOS builds it: " " + args
  void set_input(InputSource* source);
  Faults& faults();
  void set_working_directory(std::string dir);  // created files go here;
                                                // empty: kept in memory only
  void redirect_stdout(bool redirected);        // handle 1 to a sink

  // ---- input
  void push_keys(const std::string& bytes);  // ordinary or 00h + scan code
  void press_ctrl_break();
  void mouse_press(int button);    // 0 left, 1 right
  void mouse_release(int button);
  void mouse_move(int16_t dy);     // vertical mickeys

  // ---- the run: viewer_main on this machine until it ends
  RunEnd run();
  uint8_t return_code() const;

  // ---- what a test or the front end reads back
  const uint8_t* text_memory() const;  // 64 KB from B000:0000
  uint16_t displayed_segment() const;  // B800h or B000h
  uint8_t cell_char(uint16_t segment, int row, int column) const;
  uint8_t cell_attr(uint16_t segment, int row, int column) const;
  uint8_t cursor_row() const;
  uint8_t cursor_column() const;
  uint8_t cursor_start() const;
  uint8_t cursor_end() const;
  bool cursor_hidden() const;  // start byte bit 5
  uint8_t border() const;
  const std::vector<uint8_t>& mode_control_writes() const;  // port 3D8h
  unsigned retrace_waits() const;  // reads of 3DAh that saw bit 3 set
  const std::string& stdout_bytes() const;   // redirected handle 1
  const std::string& printer_bytes() const;  // handle 4
  const std::vector<std::pair<std::string, std::string>>& files() const;
  unsigned bell_count() const;

  // ---- hooks for the terminal front end
  std::function<void(const uint8_t* data, uint16_t count)> on_console_write;
  std::function<void()> on_bell;
  std::function<void(const uint8_t* data, uint16_t count)> on_stdout_redirected;
  std::function<bool(const uint8_t* data, uint16_t count)> on_printer_write;

  static Machine* current();
};

}  // namespace host
