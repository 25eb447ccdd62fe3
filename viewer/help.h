// The help box: a fixed 16-row box of the command keys at the top left,
// shown until Esc or the right mouse button.
#pragma once

#include <stdint.h>

constexpr uint16_t help_box_size = 656;

struct HelpBox {
  uint8_t bytes[help_box_size];
};
extern const HelpBox help_box;

void show_help();
