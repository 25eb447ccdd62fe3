// Machine::run on its own, so that only programs which run the viewer need
// the viewer linked in; device tests use run_program with a program of their
// own.
#include "lifecycle.h"
#include "machine.h"

namespace host {

RunEnd Machine::run() { return run_program(&viewer_main); }

}  // namespace host
