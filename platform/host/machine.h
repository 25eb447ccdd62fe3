// A model of the PC services that the viewer reaches through viewer/pc.h: a
// Machine made of small devices (text memory, video BIOS, DOS console and
// handles, mouse driver, adapter ports, the program segment). Tests drive it
// with scripts and read it back cell by cell; the terminal front end renders
// it. One Machine is "current" while a viewer runs on it.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices.h"

namespace host {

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

// Why a run on the machine ended.
enum class RunEnd : uint8_t {
  terminated,       // INT 21h 4Ch (or the program returned)
  input_exhausted,  // the program waited for input and none came
  broken,           // Ctrl-C / Ctrl-Break acted on by DOS
  stalled,          // the program waits for a key while only mouse counts
                    // wait: a script can never go on (a real run times out)
};

// Where the machine gets its input when the keyboard queue is empty and no
// mouse count waits to be read. wait() either adds input (keys, mouse) and
// returns true, or returns false: no more input, the run ends there.
// At 0Bh the machine asks only while no mouse count waits for a program that
// reads the mouse; at 07h/08h it asks whenever the queue is empty (a source
// may end the run itself with Machine::stop).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool wait(class Machine& machine) = 0;
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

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
  void mouse_move(int16_t dy, int16_t dx = 0);  // mickeys, + toward the user

  // ---- the run: viewer_main on this machine until it ends
  RunEnd run();
  // The same with another program in place of the viewer (device tests).
  RunEnd run_program(void (*program)());
  // Ends the current run at once (from inside it only).
  [[noreturn]] void stop(RunEnd why);
  bool running() const { return running_; }
  RunEnd run_end() const { return end_; }
  uint8_t return_code() const;

  // ---- what a test or the front end reads back
  const uint8_t* text_memory() const;  // 64 KB from B000:0000
  uint16_t displayed_segment() const;  // B800h or B000h
  const uint8_t* screen() const;       // the 4000 bytes shown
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
  unsigned status_port_reads() const;
  const std::string& stdout_bytes() const;   // redirected handle 1
  const std::string& printer_bytes() const;  // handle 4
  const std::vector<std::pair<std::string, std::string>>& files() const;
  unsigned bell_count() const;
  uint32_t writes_outside_text_memory() const;  // should stay 0
  uint32_t writes_off_screen() const;  // outside the shown 4000 bytes
  // True when the program reads the mouse and a press or motion count waits:
  // the program will see it before it needs a key.
  bool mouse_input_waiting() const;
  bool keys_waiting() const;

  // ---- the devices, for tests and the front end
  TextMemory& text() { return text_; }
  VideoBios& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  DosFiles& dos_files() { return files_; }
  MouseDriver& mouse() { return mouse_; }
  Ports& ports() { return ports_; }
  ProgramSegment& program_segment() { return psp_; }
  const Document& document() const { return document_; }

  // ---- the DOS console services, with Ctrl-C and Ctrl-Break as DOS acts
  void dos_display_char(uint8_t ch);        // 02h: to handle 1, then checks
  uint8_t dos_read_key();                   // 07h: no check
  uint8_t dos_read_key_checked();           // 08h: checks
  bool dos_key_waiting();                   // 0Bh: checks
  [[noreturn]] void dos_terminate(uint8_t return_code);  // 4Ch

  // ---- hooks for the terminal front end
  std::function<void(const uint8_t* data, uint16_t count)> on_console_write;
  std::function<void()> on_bell;
  std::function<void(const uint8_t* data, uint16_t count)> on_stdout_redirected;
  std::function<bool(const uint8_t* data, uint16_t count)> on_printer_write;
  // Called on every change of the screen other than console output: stores
  // into text memory and the video BIOS writes 06h, 09h and 0Ah. The front
  // end opens its full-screen view on the first one.
  std::function<void()> on_screen_write;

  static Machine* current();

 private:
  void console_write(const uint8_t* data, uint16_t count);
  void check_break();  // ends the run when Ctrl-C heads the queue or Break
  void break_run();
  void wait_for_key();  // 07h/08h with an empty queue

  TextMemory text_;
  VideoBios video_;
  Keyboard keyboard_;
  DosFiles files_;
  MouseDriver mouse_;
  Ports ports_;
  ProgramSegment psp_;
  Document document_;
  InputSource* input_ = nullptr;
  unsigned bells_ = 0;
  uint8_t return_code_ = 0;
  RunEnd end_ = RunEnd::terminated;
  bool running_ = false;
  std::jmp_buf exit_;
};

}  // namespace host
