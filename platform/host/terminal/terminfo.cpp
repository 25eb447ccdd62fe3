// The one file that includes <term.h>: its capability names are macros.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

namespace host::terminal {
namespace {

// Where tputs sends its bytes: tputs takes a plain function.
std::string* padding_sink = nullptr;
int append_byte(int byte) {
  padding_sink->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

bool Terminfo::load(const char* type, int fd) {
  unload();
  int error = 0;
  if (type == nullptr || *type == '\0') return false;
  // The description becomes ncurses' current one, which tigetstr and the
  // others read; the front end holds one at a time.
  if (setupterm(type, fd, &error) != OK) return false;
  terminal_ = cur_term;
  return true;
}

void Terminfo::unload() {
  if (terminal_ == nullptr) return;
  del_curterm(static_cast<TERMINAL*>(terminal_));
  terminal_ = nullptr;
}

std::string Terminfo::text(const char* name) const {
  if (terminal_ == nullptr) return "";
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

bool Terminfo::flag(const char* name) const {
  return terminal_ != nullptr && tigetflag(name) > 0;
}

int Terminfo::number(const char* name) const {
  if (terminal_ == nullptr) return -1;
  const int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

void Terminfo::put(std::string& out, const std::string& capability) const {
  if (capability.empty() || terminal_ == nullptr) return;
  padding_sink = &out;
  tputs(capability.c_str(), 1, append_byte);
  padding_sink = nullptr;
}

void Terminfo::put(std::string& out, const std::string& capability, int first) const {
  if (capability.empty()) return;
  put(out, tiparm(capability.c_str(), first));
}

void Terminfo::put(std::string& out, const std::string& capability, int first,
                   int second) const {
  if (capability.empty()) return;
  put(out, tiparm(capability.c_str(), first, second));
}

}  // namespace host::terminal
