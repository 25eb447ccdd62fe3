// The front end's life cycle. Until the program first writes to the screen
// (text memory or a BIOS write), its console output is ordinary terminal
// output; from then on the screen is a full-screen view, rendered whenever
// the program waits for input, and left again when the program ends. Keys
// come from the terminal, or, as under DOS, from the standard input when
// that is not a terminal.
#include "front_end.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cp437.h"
#include "document.h"
#include "key_decoder.h"
#include "machine.h"
#include "screen_view.h"

namespace host::terminal {
namespace {

// How long an ESC waits for the rest of a sequence before it is the Esc key.
constexpr int escape_delay_ms = 25;
constexpr int mouse_counts_per_row = 8;
// A wheel notch moves the counters by two rows' worth: past the viewer's
// threshold of 10 once, so that each notch, read on its own, is one line.
constexpr int16_t counts_per_wheel_notch = 2 * mouse_counts_per_row;
// The exit status of a program ended by Ctrl-C, as for a shell's SIGINT.
constexpr int ctrl_c_status = 128 + SIGINT;
constexpr int host_failure_status = 1;

// State the signal handlers reach: the terminal and how to put it back.
int signal_tty_fd = -1;
termios signal_saved_modes;
bool signal_have_modes = false;
const char* volatile signal_reset = nullptr;
volatile sig_atomic_t window_changed = 0;

void leave_on_signal(int signal_number) {
  if (signal_tty_fd >= 0) {
    if (const char* reset = signal_reset) {
      const ssize_t ignored = write(signal_tty_fd, reset, std::strlen(reset));
      (void)ignored;
    }
    if (signal_have_modes) tcsetattr(signal_tty_fd, TCSANOW, &signal_saved_modes);
  }
  _exit(128 + signal_number);
}

void note_window_change(int) { window_changed = 1; }
sigset_t resize_allowed;  // the signal mask while the front end waits for input

// Messages of the front end's own, one line each on the standard error.
class Messages {
 public:
  explicit Messages(const char* argv0) {
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    program_ = slash ? slash + 1 : (argv0 ? argv0 : "qor");
  }
  // Notes a message for the end of the run, once however often it comes.
  void note(const std::string& text) {
    if (std::find(lines_.begin(), lines_.end(), text) == lines_.end()) lines_.push_back(text);
  }
  void say(const std::string& text) const {
    const std::string line = program_ + ": " + text + "\n";
    write_all(STDERR_FILENO, line.data(), line.size());
  }
  void say_noted() const {
    for (const std::string& line : lines_) say(line);
  }

 private:
  std::string program_;
  std::vector<std::string> lines_;
};

// The arguments as DOS builds the tail: a blank before each argument, at
// most 126 characters, non-ASCII characters as their CP437 bytes.
std::string command_tail(int argc, char** argv) {
  std::string typed;
  for (int i = 1; i < argc; ++i) {
    typed += ' ';
    KeyDecoder decoder(true);
    std::string_view rest(argv[i]);
    while (!rest.empty()) {
      const uint8_t first = static_cast<uint8_t>(rest[0]);
      if (first < 0x80) {  // as typed, an ESC and what follows it too
        typed += static_cast<char>(first);
        rest.remove_prefix(1);
        continue;
      }
      std::optional<InputEvent> event;
      const size_t used = decoder.decode(rest, true, event);
      if (event && event->bytes.size() == 1) typed += event->bytes;
      rest.remove_prefix(used);
    }
  }
  if (typed.size() > 126) typed.resize(126);
  return typed;
}

struct Settings {
  MachineConfig machine;
  bool mouse_reports = true;
};

// QOR_ADAPTER and QOR_MOUSE; an empty one counts as not set. False, with
// the message in `why`, for a value that is none of the known ones.
bool settings_from_environment(Settings& settings, std::string& why) {
  const char* adapter = std::getenv("QOR_ADAPTER");
  const std::string name = adapter && *adapter ? adapter : "ega";
  MachineConfig& config = settings.machine;
  if (name == "cga") {
    config.ega = EgaAnswer::none;
  } else if (name == "hercules") {
    config.ega = EgaAnswer::none;
    config.equipment_word = 0xD036;
    config.monochrome_display = true;
    config.cursor_start = 0x0B;
    config.cursor_end = 0x0C;
    config.retrace_toggles = false;
  } else if (name != "ega") {
    why = "QOR_ADAPTER=" + name + " is not an adapter of the model; use ega, cga or hercules";
    return false;
  }
  const char* mouse = std::getenv("QOR_MOUSE");
  const std::string reports = mouse && *mouse ? mouse : "on";
  if (reports == "off") {
    settings.mouse_reports = false;
    config.mouse_present = false;
  } else if (reports != "on") {
    why = "QOR_MOUSE=" + reports + " is neither on nor off";
    return false;
  }
  return true;
}

class FrontEnd final : public InputSource {
 public:
  // tty_fd: the terminal, or -1 when there is none; console output goes to
  // it, or to the standard output without one. The keys come from it unless
  // the standard input is not a terminal.
  FrontEnd(int tty_fd, Machine& machine, const Settings& settings, Messages& messages)
      : tty_fd_(tty_fd),
        console_fd_(tty_fd >= 0 ? tty_fd : STDOUT_FILENO),
        keys_fd_(isatty(STDIN_FILENO) && tty_fd >= 0 ? tty_fd : STDIN_FILENO),
        keys_from_terminal_(keys_fd_ == tty_fd_),
        mouse_reports_(settings.mouse_reports),
        machine_(machine), messages_(messages), view_(tty_fd),
        decoder_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    have_modes_ = tty_fd_ >= 0 && tcgetattr(tty_fd_, &saved_modes_) == 0;
    signal_tty_fd = tty_fd_;
    signal_saved_modes = saved_modes_;
    signal_have_modes = have_modes_;
  }

  ~FrontEnd() override { leave(); }

  void attach() {
    set_modes(Modes::line);  // keys typed ahead are the program's, not echoed
    machine_.set_input(this);
    machine_.on_screen_write = [this] {
      if (view_.is_open()) return;
      if (!screen_failed_) enter_full_screen();
      if (screen_failed_) machine_.stop(RunEnd::input_exhausted);
    };
    machine_.on_console_write = [this](const uint8_t* data, uint16_t count) {
      if (view_.is_open() || count == 0) return;  // shown through text memory
      const std::string text = console_text_to_utf8(data, count);
      write_all(console_fd_, text.data(), text.size());
      if (!text.empty()) line_open_ = text.back() != '\n';
    };
    machine_.on_bell = [this] {
      if (view_.is_open()) {
        view_.render(screen_state());
        view_.bell();
      } else {
        write_all(console_fd_, "\a", 1);
      }
    };
  }

  // Back to the terminal as the program found it. A DOS program's screen
  // stays when it ends; the terminal leaves its full screen instead, so the
  // text that stands on it (a "DOS Write Error." behind the question, the
  // page after a Ctrl-C) is written out as ordinary lines. After the
  // viewer's own quit the screen is blank and nothing is written. Where the
  // last text on the terminal ends inside a line, a line end follows, so
  // that the shell's prompt starts a line of its own.
  void leave() {
    signal_reset = nullptr;
    const bool was_open = view_.is_open();
    view_.close();
    if (have_modes_) tcsetattr(tty_fd_, TCSANOW, &saved_modes_);
    modes_ = Modes::as_found;
    if (was_open) write_final_screen();
    if (line_open_ && isatty(console_fd_)) write_all(console_fd_, "\r\n", 2);
    line_open_ = false;
  }

  bool screen_failed() const { return screen_failed_; }

  bool wait(Machine&) override {
    if (screen_failed_) return false;
    if (view_.is_open()) render();
    for (;;) {
      if (window_changed) {
        window_changed = 0;
        if (view_.is_open()) {
          view_.resized();
          render();
        }
      }
      const bool held = view_.is_open() && view_.too_small();
      if (!held && deliver(false)) return true;
      // While the notice stands, input waits, and keys from a file are not
      // even read; a Ctrl-C from the terminal still ends the program.
      pollfd waiting{keys_fd_, POLLIN, 0};
      const bool read_keys = !held || keys_from_terminal_;
      // A change of size is let in only while waiting here, so that none
      // comes between the look at window_changed above and the wait.
      const timespec delay{0, escape_delay_ms * 1000000L};
      const int ready = ppoll(&waiting, read_keys ? 1 : 0,
                              pending_.empty() || held ? nullptr : &delay, &resize_allowed);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (ready == 0) {  // a sequence stopped short: take it as it stands
        if (deliver(true)) return true;
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(keys_fd_, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;  // the terminal is gone, or the input ended
      if (!keys_from_terminal_) {
        // As DOS reads a redirected standard input: each byte is a key byte.
        machine_.push_keys(std::string(buffer, static_cast<size_t>(n)));
        return true;
      }
      pending_.append(buffer, static_cast<size_t>(n));
      if (held && pending_.find('\x03') != std::string::npos) {
        pending_.clear();
        machine_.push_keys("\x03");
        return true;
      }
    }
  }

 private:
  enum class Modes { as_found, line, full_screen };

  void render() {
    view_.render(screen_state());
    signal_reset = view_.emergency_reset();
  }

  void write_final_screen() {
    const uint8_t* cells = screen_state().cells;
    std::string text;
    for (int row = 0; row < 25; ++row) {
      int end = 80;
      while (end > 0 && (cells[(row * 80 + end - 1) * 2] == ' ' ||
                         cells[(row * 80 + end - 1) * 2] == 0)) {
        --end;
      }
      for (int column = 0; column < end; ++column) {
        append_utf8(text, cp437_glyph(cells[(row * 80 + column) * 2]));
      }
      text += "\r\n";
    }
    size_t last = text.find_last_not_of("\r\n");
    if (last == std::string::npos) return;  // a blank screen
    text.erase(last + 1);
    text += "\r\n";
    write_all(tty_fd_, text.data(), text.size());
    line_open_ = false;
  }

  void enter_full_screen() {
    std::string why;
    if (tty_fd_ < 0) {
      why = "needs a terminal of at least 80 columns and 25 rows; there is no terminal";
    } else {
      // The modes first: the view relies on line feeds that only move down.
      set_modes(Modes::full_screen);
      if (view_.open(std::getenv("TERM"), mouse_reports_ && keys_from_terminal_, &why)) {
        signal_reset = view_.emergency_reset();
        return;
      }
      set_modes(Modes::line);
    }
    // Nothing can be shown: the run ends, and the reason is given once the
    // terminal is back as it was.
    messages_.note(why);
    screen_failed_ = true;
  }

  // Line mode: keys from the terminal one by one, unechoed, Ctrl-C as a byte
  // for the model; output as the terminal had it. Full screen: the same,
  // with output processing off. Where the keys come from a file, the
  // terminal keeps its signal keys, and its input is left alone until the
  // full screen opens, then only its echo is off.
  void set_modes(Modes modes) {
    if (!have_modes_ || modes == modes_) return;
    termios wanted = saved_modes_;
    if (keys_from_terminal_) {
      wanted.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
      wanted.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
      wanted.c_cc[VMIN] = 1;
      wanted.c_cc[VTIME] = 0;
    } else if (modes == Modes::full_screen) {
      wanted.c_lflag &= ~(ICANON | ECHO);
    }
    if (modes == Modes::full_screen) wanted.c_oflag &= ~OPOST;
    tcsetattr(tty_fd_, TCSANOW, &wanted);
    modes_ = modes;
  }

  // Hands the decoded events to the model; true when any went in. A wheel
  // notch ends the hand-over, so that the program reads each on its own.
  bool deliver(bool complete) {
    bool delivered = false;
    while (!pending_.empty()) {
      std::optional<InputEvent> event;
      const size_t used = decoder_.decode(pending_, complete, event);
      if (used == 0) break;
      pending_.erase(0, used);
      if (!event) continue;
      delivered |= apply(*event);
      if (event->kind == InputEvent::Kind::mouse_wheel && delivered) break;
    }
    return delivered;
  }

  bool apply(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::keys) {
      machine_.push_keys(event.bytes);
      return true;
    }
    if (!view_.is_open()) return false;  // no mouse before the screen opens
    if (event.kind == InputEvent::Kind::mouse_wheel) {
      mouse_row_ = event.row;
      machine_.mouse_move(static_cast<int16_t>(event.notch * counts_per_wheel_notch));
      return true;
    }
    bool delivered = false;
    if (mouse_row_ >= 0 && event.row != mouse_row_) {
      machine_.mouse_move(static_cast<int16_t>((event.row - mouse_row_) * mouse_counts_per_row));
      delivered = true;
    }
    mouse_row_ = event.row;
    if (event.kind == InputEvent::Kind::mouse_press) {
      machine_.mouse_press(event.button);
      delivered = true;
    } else if (event.kind == InputEvent::Kind::mouse_release) {
      machine_.mouse_release(event.button);
      delivered = true;
    }
    return delivered;
  }

  ScreenState screen_state() const {
    ScreenState state;
    const uint16_t segment = machine_.displayed_segment();
    state.cells = machine_.text_memory() + (segment - 0xB000u) * 16u;
    state.monochrome = segment == 0xB000;
    state.cursor_row = machine_.cursor_row();
    state.cursor_column = machine_.cursor_column();
    state.cursor_start = machine_.cursor_start();
    state.cursor_end = machine_.cursor_end();
    state.cursor_hidden = machine_.cursor_hidden();
    if (machine_.document().loaded()) {
      state.status_attribute =
          machine_.document().header()[offsetof(DocumentHeader, status_attribute)];
    }
    return state;
  }

  int tty_fd_;
  int console_fd_;  // the terminal, or without one the standard output
  int keys_fd_;
  bool keys_from_terminal_;
  bool mouse_reports_;
  Machine& machine_;
  Messages& messages_;
  ScreenView view_;
  KeyDecoder decoder_;
  std::string pending_;
  termios saved_modes_{};
  bool have_modes_ = false;
  Modes modes_ = Modes::as_found;
  bool screen_failed_ = false;
  bool line_open_ = false;  // the terminal's last line of text has no end yet
  int mouse_row_ = -1;
};

// The printer: handle 4 appends to a file, opened at the first write. A
// failure is the write's, and its reason a message for the end of the run.
class PrinterFile {
 public:
  explicit PrinterFile(Messages& messages) : messages_(messages) {
    const char* name = std::getenv("QOR_PRINTER");
    name_ = name && *name ? name : "qor-printer.prn";
  }
  bool write(const uint8_t* data, uint16_t count) {
    if (fd_ < 0) {
      fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd_ < 0) {
        failed("cannot open the printer file ");
        return false;
      }
    }
    const uint8_t* p = data;
    size_t left = count;
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = ENOSPC;
        failed("cannot write the printer file ");
        return false;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    return true;
  }
  ~PrinterFile() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void failed(const char* what) {
    messages_.note(what + name_ + ": " + std::strerror(errno));
  }

  Messages& messages_;
  std::string name_;
  int fd_ = -1;
};

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = leave_on_signal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &action, nullptr);
  struct sigaction resize {};
  resize.sa_handler = note_window_change;  // no SA_RESTART: ppoll wakes up
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  // SIGWINCH waits, blocked, until the front end waits for input.
  sigset_t winch;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  sigprocmask(SIG_BLOCK, &winch, &resize_allowed);
  sigdelset(&resize_allowed, SIGWINCH);
  // A closed pipe on the standard output is a failed write, not the end.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int run_day_program(int argc, char** argv, const unsigned char* document_image,
                    unsigned document_image_size, void (*program)()) {
  std::setlocale(LC_ALL, "");
  Messages messages(argc > 0 ? argv[0] : nullptr);
  Settings settings;
  std::string why;
  if (!settings_from_environment(settings, why)) {
    messages.say(why);
    return host_failure_status;
  }
  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);

  Machine machine(settings.machine);
  machine.load_document(std::vector<uint8_t>(document_image,
                                             document_image + document_image_size));
  machine.set_command_tail(command_tail(argc, argv));
  machine.set_working_directory(".");
  if (!isatty(STDOUT_FILENO)) {
    machine.redirect_stdout(true);
    machine.on_stdout_redirected = [](const uint8_t* data, uint16_t count) {
      write_all(STDOUT_FILENO, data, count);
    };
  }
  PrinterFile printer(messages);
  machine.on_printer_write = [&printer](const uint8_t* data, uint16_t count) {
    return printer.write(data, count);
  };

  int status = 0;
  {
    FrontEnd front_end(tty_fd, machine, settings, messages);
    front_end.attach();
    install_signal_handlers();
    const RunEnd end = machine.run_program(program);
    front_end.leave();
    if (front_end.screen_failed() || end == RunEnd::input_exhausted ||
        end == RunEnd::stalled) {
      status = host_failure_status;
    } else if (end == RunEnd::broken) {
      status = ctrl_c_status;
    } else {
      status = machine.return_code();
    }
  }
  for (const std::string& error : machine.dos_files().system_errors()) messages.note(error);
  messages.say_noted();
  if (tty_fd >= 0) close(tty_fd);
  return status;
}

}  // namespace host::terminal
