// The terminal's description from the terminfo database (ncurses' tinfo
// library), behind a small interface, so that the rest of the front end
// never sees the capability macros of <term.h>.
#pragma once

#include <string>

namespace host::terminal {

class Terminfo {
 public:
  Terminfo() = default;
  ~Terminfo() { unload(); }
  Terminfo(const Terminfo&) = delete;
  Terminfo& operator=(const Terminfo&) = delete;

  // Reads the description of `type` for the terminal on `fd`; false when
  // the database has none.
  bool load(const char* type, int fd);
  void unload();

  std::string text(const char* name) const;  // "" when the terminal has none
  bool flag(const char* name) const;
  int number(const char* name) const;  // -1 when the terminal has none

  // A capability with its parameters filled in and its padding applied,
  // appended to `out`; nothing when the capability is empty.
  void put(std::string& out, const std::string& capability) const;
  void put(std::string& out, const std::string& capability, int first) const;
  void put(std::string& out, const std::string& capability, int first,
           int second) const;

 private:
  void* terminal_ = nullptr;  // ncurses' TERMINAL
};

}  // namespace host::terminal
