// Keyboard, mouse and edit-field input: the one place that reads the
// keyboard and the mouse driver. Events come out as key codes (keys.h); the
// edit fields of the page and find prompts are InputFields.
#pragma once

#include <stdint.h>

#include "keys.h"

// A one-line entry field, laid out as the record it is: the header
// (capacity and length), the characters, then the bounds.
struct FieldHeader {
  uint8_t max_length;
  uint8_t length;
};
// The lowest character accepted (signed test) and the highest (unsigned).
struct FieldBounds {
  uint8_t lowest;
  uint8_t highest;
};
template <uint8_t Capacity>
struct InputField : FieldHeader {
  constexpr InputField(uint8_t lowest, uint8_t highest)
      : FieldHeader{Capacity, 0}, bounds{lowest, highest} {}
  uint8_t buffer[Capacity] = {};
  FieldBounds bounds;
};
static_assert(sizeof(InputField<3>) == 7 && sizeof(InputField<12>) == 16);

enum class FieldResult : uint8_t { completed, cancelled };

void init_mouse();
KeyCode read_input_event();

// Edits a field, given its parts; one routine serves both field sizes.
FieldResult read_field_record(FieldHeader& field, uint8_t* buffer,
                              const FieldBounds& bounds);

template <uint8_t Capacity>
FieldResult read_field(InputField<Capacity>& field) {
  return read_field_record(field, field.buffer, field.bounds);
}
