// tmux driven through its command line, one private server per pane.
#include "tmux_pane.h"

#include <stdexcept>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace terminal_test {

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace

Pane::Pane(const PaneOptions& options) {
  static int count = 0;
  socket_ = "qor-terminal-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  char pattern[] = "/tmp/qor-terminal-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  {
    std::ofstream conf(directory_ + "/tmux.conf");
    conf << "set -g status off\n"
         << "set -g remain-on-exit on\n"
         << "set -g default-terminal " << options.term << "\n"
         << "set -g escape-time 0\n";
  }
  // A recorded pane starts its program once the pipe to wire.log stands.
  const std::string inner =
      std::string(options.record_output ? "while [ ! -e go ]; do sleep 0.01; done; " : "") +
      (options.setup.empty() ? "" : options.setup + "; ") +
      "stty -g > stty.before; echo $$ > pid; env LANG=C.UTF-8 " + options.environment +
      " " + shell_quote(options.program) + " " + options.arguments + " " +
      options.redirect + "; echo $? > rc.tmp; stty -g > stty.after; mv rc.tmp rc; exec sleep 60";
  tmux("-f " + shell_quote(directory_ + "/tmux.conf") + " new-session -d -s t -x " +
       std::to_string(options.columns) + " -y " + std::to_string(options.rows) + " -c " +
       shell_quote(directory_) + " " + shell_quote("exec sh -c " + shell_quote(inner)));
  if (options.record_output) {
    tmux("pipe-pane -O -t t " + shell_quote("cat > " + shell_quote(directory_ + "/wire.log")));
    std::ofstream(directory_ + "/go").put('\n');
  }
}

Pane::~Pane() {
  tmux("kill-server");
  run("rm -rf " + shell_quote(directory_));
}

std::string Pane::tmux(const std::string& arguments) const {
  return run("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void Pane::keys(const std::vector<std::string>& names) {
  std::string arguments;
  for (const std::string& name : names) arguments += " " + shell_quote(name);
  tmux("send-keys -t t" + arguments);
}

void Pane::resize(int columns, int rows) {
  tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void Pane::bytes(const std::string& raw) {
  std::string arguments;
  char hex[4];
  for (unsigned char c : raw) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    arguments += std::string(" ") + hex;
  }
  tmux("send-keys -t t -H" + arguments);
}

std::string Pane::screen(bool colours) const {
  return tmux(std::string("capture-pane -p -t t") + (colours ? " -e" : ""));
}

std::string Pane::lines() const {
  std::istringstream captured(tmux("capture-pane -p -J -t t"));
  std::string text, line;
  while (std::getline(captured, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::string Pane::row(int index, bool colours) const {
  std::istringstream lines(screen(colours));
  std::string line;
  for (int i = 0; std::getline(lines, line); ++i)
    if (i == index) return line;
  return "";
}

std::string Pane::format(const std::string& tmux_format) const {
  std::string out = tmux("display -p -t t " + shell_quote(tmux_format));
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool Pane::wait_until(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Pane::wait_for_text(const std::string& text) const {
  return wait_until([&] { return screen().find(text) != std::string::npos; });
}

bool Pane::wait_for_exit() const {
  return wait_until([&] { return has_file("rc"); });
}

std::string Pane::file(const std::string& name) const {
  std::ifstream in(directory_ + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Pane::has_file(const std::string& name) const {
  return access((directory_ + "/" + name).c_str(), F_OK) == 0;
}

}  // namespace terminal_test
