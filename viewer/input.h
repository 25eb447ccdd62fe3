// Keyboard, mouse and edit-field input: the one place that reads the
// keyboard and the mouse driver. Events come out as key codes (keys.h); the
// edit fields of the page and find prompts are InputFields.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "keys.h"

// A one-line entry field, laid out as the record it is: capacity, length,
// the characters, then the lowest (signed test) and highest (unsigned test)
// character accepted.
template <uint8_t Capacity>
struct InputField {
  uint8_t max_length = Capacity;
  uint8_t length = 0;
  uint8_t buffer[Capacity] = {};
  uint8_t lowest;
  uint8_t highest;
};
static_assert(offsetof(InputField<3>, buffer) == 2);
static_assert(offsetof(InputField<3>, lowest) == 5);
static_assert(offsetof(InputField<12>, highest) == 15);

enum class FieldResult : uint8_t { completed, cancelled };

void init_mouse();
KeyCode read_input_event();

// Edits the field whose record's bytes start at `field` (max_length first);
// one routine serves both field sizes.
FieldResult read_field_record(uint8_t* field);

template <uint8_t Capacity>
FieldResult read_field(InputField<Capacity>& field) {
  return read_field_record(reinterpret_cast<uint8_t*>(&field));
}
