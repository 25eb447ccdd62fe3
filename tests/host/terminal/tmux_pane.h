// A program run in a pane of its own detached tmux server, of a chosen size
// and terminal type, with keys sent in and the pane read back: text,
// colours, the cursor and the modes the program left set.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace terminal_test {

struct PaneOptions {
  int columns = 80, rows = 25;
  std::string term = "tmux-256color";
  std::string program;       // path of the program
  std::string arguments;     // appended to the command line as they stand
  std::string environment;   // NAME=value ... before the program
  std::string redirect;      // e.g. "> out.txt"
  std::string setup;         // shell commands run in the working directory first
  bool record_output = false;  // every byte the pane's programs write goes to wire.log
};

class Pane {
 public:
  // Starts the program in a fresh working directory. The pane's shell notes
  // the terminal modes before and after it (stty.before, stty.after), its
  // exit status (rc) and its process id (pid).
  explicit Pane(const PaneOptions& options);
  ~Pane();
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  void keys(const std::vector<std::string>& names);  // tmux key names
  void resize(int columns, int rows);
  void bytes(const std::string& raw);                 // exactly these bytes
  std::string screen(bool colours = false) const;     // rows, '\n' after each
  std::string row(int index, bool colours = false) const;
  // The text with wrapped lines joined and trailing blanks dropped: each
  // line as the program wrote it.
  std::string lines() const;
  std::string format(const std::string& tmux_format) const;

  // Polls until the condition holds or the time runs out (false then).
  bool wait_until(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::seconds(8)) const;
  bool wait_for_text(const std::string& text) const;
  bool wait_for_exit() const;  // the rc file is written

  std::string file(const std::string& name) const;  // "" when missing
  bool has_file(const std::string& name) const;
  const std::string& directory() const { return directory_; }

 private:
  std::string tmux(const std::string& arguments) const;

  std::string socket_;
  std::string directory_;
};

std::string shell_quote(const std::string& text);

}  // namespace terminal_test
