// The Machine: the devices wired together, the DOS console rules (Ctrl-C and
// Ctrl-Break, waiting for input) and the run, which ends by a long jump back
// into run_program from wherever the program stands. The viewer keeps no
// objects with destructors, and nothing here holds one across the jump.
#include "machine.h"

#include <stdexcept>

namespace host {

namespace {
Machine* current_machine = nullptr;
constexpr uint8_t ctrl_c = 0x03;
const uint8_t break_echo[] = {'^', 'C', 0x0D, 0x0A};
}  // namespace

Machine::Machine(const MachineConfig& config)
    : text_(config.monochrome_display ? monochrome_segment : colour_segment),
      video_(text_, config.ega, config.equipment_word),
      mouse_(config.mouse_driver, config.mouse_present),
      ports_(config.retrace_toggles) {
  video_.set_cursor_position(config.cursor_row, config.cursor_column);
  video_.set_cursor_shape(config.cursor_start, config.cursor_end);
  files_.console = [this](const uint8_t* data, uint16_t count) {
    console_write(data, count);
  };
  files_.on_stdout_redirected = [this](const uint8_t* data, uint16_t count) {
    if (on_stdout_redirected) on_stdout_redirected(data, count);
  };
  files_.on_printer_write = [this](const uint8_t* data, uint16_t count) {
    return on_printer_write ? on_printer_write(data, count) : true;
  };
}

Machine* Machine::current() { return current_machine; }

// ---- set-up ---------------------------------------------------------------------

void Machine::load_document(std::vector<uint8_t> header_and_records) {
  document_.load(header_and_records);
}
void Machine::set_command_tail(const std::string& typed) { psp_.set_tail(typed); }
void Machine::set_input(InputSource* source) { input_ = source; }
Faults& Machine::faults() { return files_.faults; }
void Machine::set_working_directory(std::string dir) {
  files_.directory = std::move(dir);
}
void Machine::redirect_stdout(bool redirected) {
  files_.stdout_redirected = redirected;
}

// ---- input ------------------------------------------------------------------------

void Machine::push_keys(const std::string& bytes) { keyboard_.push(bytes); }
void Machine::press_ctrl_break() { keyboard_.press_ctrl_break(); }
void Machine::mouse_press(int button) { mouse_.press(button); }
void Machine::mouse_release(int button) { mouse_.release(button); }
void Machine::mouse_move(int16_t dy, int16_t dx) { mouse_.move(dx, dy); }

// ---- the run ------------------------------------------------------------------------

RunEnd Machine::run_program(void (*program)()) {
  if (running_) throw std::logic_error("the machine is running already");
  Machine* previous = current_machine;
  current_machine = this;
  running_ = true;
  end_ = RunEnd::terminated;
  if (setjmp(exit_) == 0) {
    program();
  }
  running_ = false;
  current_machine = previous;
  return end_;
}

void Machine::stop(RunEnd why) {
  if (!running_) throw std::logic_error("stop outside a run");
  end_ = why;
  std::longjmp(exit_, 1);
}

uint8_t Machine::return_code() const { return return_code_; }

// ---- DOS console --------------------------------------------------------------------

void Machine::console_write(const uint8_t* data, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (!video_.teletype(data[i])) {
      ++bells_;
      if (on_bell) on_bell();
    }
  }
  if (on_console_write) on_console_write(data, count);
}

void Machine::break_run() {
  // DOS echoes the break on the console, then its default handler ends the
  // program with nothing of the program's own exit run.
  console_write(break_echo, sizeof break_echo);
  return_code_ = 0;
  stop(RunEnd::broken);
}

void Machine::check_break() {
  if (keyboard_.take_ctrl_break()) break_run();
  if (!keyboard_.empty() && keyboard_.front() == ctrl_c) {
    keyboard_.pop();
    break_run();
  }
}

bool Machine::mouse_input_waiting() const {
  return mouse_.reset_by_program() && mouse_.counts_waiting();
}
bool Machine::keys_waiting() const { return !keyboard_.empty(); }

void Machine::wait_for_key() {
  while (keyboard_.empty()) {
    if (input_ == nullptr || !input_->wait(*this)) stop(RunEnd::input_exhausted);
  }
}

void Machine::dos_display_char(uint8_t ch) {
  // DOS looks for a break before it writes (console output can be paused
  // or broken at each character), then writes the character to the
  // standard output, so a redirection takes it too.
  check_break();
  files_.write(1, &ch, 1);
}

uint8_t Machine::dos_read_key() {
  wait_for_key();
  return keyboard_.pop();
}

uint8_t Machine::dos_read_key_checked() {
  for (;;) {
    check_break();
    if (!keyboard_.empty()) return keyboard_.pop();
    if (input_ == nullptr || !input_->wait(*this)) stop(RunEnd::input_exhausted);
  }
}

bool Machine::dos_key_waiting() {
  if (keyboard_.empty() && !mouse_input_waiting()) {
    if (input_ == nullptr || !input_->wait(*this)) stop(RunEnd::input_exhausted);
  }
  check_break();
  return !keyboard_.empty();
}

void Machine::dos_terminate(uint8_t return_code) {
  return_code_ = return_code;
  stop(RunEnd::terminated);
}

// ---- read-back ------------------------------------------------------------------------

const uint8_t* Machine::text_memory() const { return text_.bytes(); }
uint16_t Machine::displayed_segment() const { return text_.displayed_segment(); }
const uint8_t* Machine::screen() const { return text_.at(displayed_segment()); }
uint8_t Machine::cell_char(uint16_t segment, int row, int column) const {
  return text_.read(segment, uint16_t((row * screen_columns + column) * 2));
}
uint8_t Machine::cell_attr(uint16_t segment, int row, int column) const {
  return text_.read(segment, uint16_t((row * screen_columns + column) * 2 + 1));
}
uint8_t Machine::cursor_row() const { return video_.row(); }
uint8_t Machine::cursor_column() const { return video_.column(); }
uint8_t Machine::cursor_start() const { return video_.cursor_start(); }
uint8_t Machine::cursor_end() const { return video_.cursor_end(); }
bool Machine::cursor_hidden() const { return (video_.cursor_start() & 0x20) != 0; }
uint8_t Machine::border() const { return video_.border(); }
const std::vector<uint8_t>& Machine::mode_control_writes() const {
  return ports_.mode_control_writes();
}
unsigned Machine::retrace_waits() const { return ports_.retrace_waits(); }
unsigned Machine::status_port_reads() const { return ports_.status_reads(); }
const std::string& Machine::stdout_bytes() const { return files_.stdout_bytes(); }
const std::string& Machine::printer_bytes() const { return files_.printer_bytes(); }
const std::vector<std::pair<std::string, std::string>>& Machine::files() const {
  return files_.files();
}
unsigned Machine::bell_count() const { return bells_; }
uint32_t Machine::writes_outside_text_memory() const { return text_.writes_outside(); }
uint32_t Machine::writes_off_screen() const { return text_.writes_off_screen(); }

}  // namespace host
