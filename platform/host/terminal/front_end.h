// The terminal front end of a day program: the PC model run with its
// embedded document, the program's arguments as the DOS command tail, the
// screen rendered on the terminal and the terminal's keys and mouse fed in.
#pragma once

namespace host::terminal {

// Runs `program` (the viewer's entry) on the model and gives the exit
// status: the program's return code, or 1 when the terminal is too small,
// not there, or gone before the program ended.
int run_day_program(int argc, char** argv, const unsigned char* document_image,
                    unsigned document_image_size, void (*program)());

}  // namespace host::terminal
