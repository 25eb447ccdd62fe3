// Command reading: one key or mouse event per call, settled in a fixed
// order (command keys, search, quit, pause mode, page digits, paging keys),
// and the paging arithmetic that keeps the first line inside the document.
#pragma once

#include <stdint.h>

enum class CommandResult : uint8_t { go_on, quit };

CommandResult read_command();
uint16_t page_down();
uint16_t page_up();
uint16_t line_up();
uint16_t line_down();
uint16_t clamp_top_line(int request);
