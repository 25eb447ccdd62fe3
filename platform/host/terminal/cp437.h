// Code page 437 on a Unicode terminal: the glyph each byte shows in a text
// cell, UTF-8 for console text, and the way back for typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::terminal {

// The character the byte shows as a glyph in a text cell. 00h is a blank;
// 01h-1Fh and 7Fh show their pictures, not their control meaning.
char32_t cp437_glyph(uint8_t byte);

// The CP437 byte that shows the character, or -1 when none does. Blank and
// the printable ASCII characters map to themselves.
int cp437_from_unicode(char32_t character);

void append_utf8(std::string& out, char32_t character);

// Console text for a terminal in line mode: CR, LF and BS keep their
// control meaning, BEL is left out (the bell is sounded on its own), every
// other byte becomes the UTF-8 of its glyph.
std::string console_text_to_utf8(const uint8_t* data, size_t count);

}  // namespace host::terminal
