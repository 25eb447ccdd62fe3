// The disk copy (Alt-F) and the printout (Alt-H): a yes-or-no question at
// row 10, then every line tab-expanded and ended by CR LF to a handle.
#pragma once

#include <stdint.h>

void clone_text_copy();
void print_document();
void write_document(uint16_t handle);

constexpr uint16_t printer_handle = 4;
extern const char printer_prompt[22];
// Writes to a handle; a write that fails or writes fewer bytes than asked
// prints "DOS Write Error." and ends the program.
void write_handle(uint16_t handle, const void* data, uint16_t count);
