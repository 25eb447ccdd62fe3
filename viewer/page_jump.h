// The jump to a page by its number: a digit (or any byte 80h-FFh) opens the
// page prompt on the status line; pages are 24 lines, counted from 1.
#pragma once

#include <stdint.h>

#include "keys.h"

uint16_t jump_to_page(KeyCode code);
void show_page_prompt();
uint16_t parse_page_number();
uint16_t page_to_line(uint16_t page);
