// A constant text with its length stored directly behind it, as the usage
// text, "Unknown Parameter." and the page prompt are kept; built from a
// string literal without its terminating 00h.
#pragma once

#include <stdint.h>

template <uint16_t Size, typename Length>
struct __attribute__((packed)) StoredText {
  char text[Size];
  Length length;
  consteval StoredText(const char (&literal)[Size + 1]) : text{}, length(Size) {
    for (uint16_t i = 0; i != Size; ++i) text[i] = literal[i];
  }
};
