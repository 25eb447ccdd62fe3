// The front end's life cycle. Until the program first writes to the screen
// (text memory or a BIOS write), its console output is ordinary terminal
// output and keys are read from the terminal in raw mode; from then on the
// screen is a full-screen curses view, rendered whenever the program waits
// for input, and left again when the program ends.
#include "front_end.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cp437.h"
#include "key_decoder.h"
#include "machine.h"
#include "screen_view.h"

namespace host::terminal {
namespace {

// How long an ESC waits for the rest of a sequence before it is the Esc key.
constexpr int escape_delay_ms = 25;
constexpr int mouse_counts_per_row = 8;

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

MachineConfig config_from_environment() {
  MachineConfig config;
  const char* adapter = std::getenv("QOR_ADAPTER");
  const std::string name = adapter ? adapter : "ega";
  if (name == "cga") {
    config.ega = EgaAnswer::none;
  } else if (name == "hercules" || name == "mono") {
    config.ega = EgaAnswer::none;
    config.equipment_word = 0xD036;
    config.monochrome_display = true;
    config.cursor_start = 0x0B;
    config.cursor_end = 0x0C;
    config.retrace_toggles = false;
  }
  return config;
}

class FrontEnd final : public InputSource {
 public:
  FrontEnd(int tty_fd, Machine& machine)
      : tty_fd_(tty_fd), machine_(machine), view_(tty_fd),
        decoder_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    have_modes_ = tcgetattr(tty_fd_, &saved_modes_) == 0;
    signal_tty_fd = tty_fd_;
    signal_saved_modes = saved_modes_;
    signal_have_modes = have_modes_;
  }

  ~FrontEnd() override { leave(); }

  void attach() {
    set_raw_input();  // keys typed ahead are the program's, not echoed
    machine_.set_input(this);
    machine_.on_screen_write = [this] {
      if (!view_.is_open() && !screen_failed_) enter_full_screen();
    };
    machine_.on_console_write = [this](const uint8_t* data, uint16_t count) {
      if (view_.is_open()) return;  // shown through text memory
      const std::string text = console_text_to_utf8(data, count);
      write_all(tty_fd_, text.data(), text.size());
    };
    machine_.on_bell = [this] {
      if (view_.is_open()) {
        view_.render(screen_state());
        view_.bell();
      } else {
        write_all(tty_fd_, "\a", 1);
      }
    };
  }

  // Back to the terminal as the program found it. A DOS program's screen
  // stays when it ends; the terminal leaves its full screen instead, so the
  // text that stands on it (a "DOS Write Error." behind the question, the
  // page after a Ctrl-C) is written out as ordinary lines. After the
  // viewer's own quit the screen is blank and nothing is written.
  void leave() {
    signal_reset = nullptr;
    const bool was_open = view_.is_open();
    view_.close();
    if (was_open) write_final_screen();
    if (have_modes_) tcsetattr(tty_fd_, TCSANOW, &saved_modes_);
    raw_input_ = false;
  }

  bool wait(Machine&) override {
    if (screen_failed_) return false;
    if (view_.is_open()) view_.render(screen_state());
    else set_raw_input();
    for (;;) {
      if (deliver(false)) return true;
      if (window_changed) {
        window_changed = 0;
        if (view_.is_open()) {
          view_.resized();
          view_.render(screen_state());
        }
      }
      pollfd waiting{tty_fd_, POLLIN, 0};
      const int ready = poll(&waiting, 1, pending_.empty() ? -1 : escape_delay_ms);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (ready == 0) {  // a sequence stopped short: take it as it stands
        if (deliver(true)) return true;
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(tty_fd_, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;  // the terminal is gone
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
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
  }

  void enter_full_screen() {
    if (have_modes_) tcsetattr(tty_fd_, TCSANOW, &saved_modes_);
    raw_input_ = false;
    if (view_.open()) {
      signal_reset = view_.emergency_reset();
    } else {
      // Nothing could be shown: say so, and end the run at its next wait.
      const char* type = std::getenv("TERM");
      std::fprintf(stderr, "cannot open the full screen on this terminal (TERM=%s)\n",
                   type ? type : "");
      screen_failed_ = true;
    }
  }

  // Line mode: keys one by one, unechoed, Ctrl-C as a byte for the model;
  // output stays as the terminal had it.
  void set_raw_input() {
    if (raw_input_ || !have_modes_) return;
    termios modes = saved_modes_;
    modes.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(tty_fd_, TCSANOW, &modes);
    raw_input_ = true;
  }

  // Hands the decoded events to the model; true when any went in.
  bool deliver(bool complete) {
    bool delivered = false;
    while (!pending_.empty()) {
      std::optional<InputEvent> event;
      const size_t used = decoder_.decode(pending_, complete, event);
      if (used == 0) break;
      pending_.erase(0, used);
      if (event) delivered |= apply(*event);
    }
    return delivered;
  }

  bool apply(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::keys) {
      machine_.push_keys(event.bytes);
      return true;
    }
    if (!view_.is_open()) return false;  // no mouse before the screen opens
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
    return state;
  }

  int tty_fd_;
  Machine& machine_;
  ScreenView view_;
  KeyDecoder decoder_;
  std::string pending_;
  termios saved_modes_{};
  bool have_modes_ = false;
  bool raw_input_ = false;
  bool screen_failed_ = false;
  int mouse_row_ = -1;
};

// The printer: handle 4 appends to a file, opened at the first write.
class PrinterFile {
 public:
  bool write(const uint8_t* data, uint16_t count) {
    if (fd_ < 0) {
      const char* name = std::getenv("QOR_PRINTER");
      fd_ = open(name && *name ? name : "qor-printer.prn",
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd_ < 0) return false;
    }
    const uint8_t* p = data;
    size_t left = count;
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      left -= static_cast<size_t>(n);
    }
    return true;
  }
  ~PrinterFile() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_ = -1;
};

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = leave_on_signal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &action, nullptr);
  struct sigaction resize {};
  resize.sa_handler = note_window_change;  // no SA_RESTART: poll wakes up
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  // A closed pipe on the standard output is a failed write, not the end.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int run_day_program(int argc, char** argv, const unsigned char* document_image,
                    unsigned document_image_size, void (*program)()) {
  std::setlocale(LC_ALL, "");
  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  winsize size{};
  if (tty_fd < 0 || ioctl(tty_fd, TIOCGWINSZ, &size) != 0) {
    std::fputs("needs a terminal of at least 80 columns and 25 rows; "
               "there is no terminal\n", stderr);
    return 1;
  }
  if (size.ws_col < 80 || size.ws_row < 25) {
    std::fprintf(stderr,
                 "needs a terminal of at least 80 columns and 25 rows; "
                 "this one has %u x %u\n",
                 static_cast<unsigned>(size.ws_col), static_cast<unsigned>(size.ws_row));
    close(tty_fd);
    return 1;
  }

  Machine machine(config_from_environment());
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
  PrinterFile printer;
  machine.on_printer_write = [&printer](const uint8_t* data, uint16_t count) {
    return printer.write(data, count);
  };

  int status = 0;
  {
    FrontEnd front_end(tty_fd, machine);
    front_end.attach();
    install_signal_handlers();
    const RunEnd end = machine.run_program(program);
    front_end.leave();
    status = end == RunEnd::input_exhausted ? 1 : machine.return_code();
  }
  close(tty_fd);
  return status;
}

}  // namespace host::terminal
