// The terminal front end of a day program: the PC model run with its
// embedded document, the program's arguments as the DOS command tail, the
// screen rendered on the terminal and the terminal's keys and mouse fed in.
#pragma once

namespace host::terminal {

// Runs `program` (the viewer's entry) on the model and gives the exit
// status: the program's return code when it ends itself, 130 after a
// Ctrl-C, or 1 when the full screen cannot open (no terminal, too small, no
// cursor addressing), a setting is refused, or the keys run out before the
// program ends.
int run_day_program(int argc, char** argv, const unsigned char* document_image,
                    unsigned document_image_size, void (*program)());

}  // namespace host::terminal
