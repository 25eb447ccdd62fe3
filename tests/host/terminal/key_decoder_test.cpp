// The terminal's bytes against the PC key bytes and mouse changes they must
// give, over the sequence forms of the common terminals; and the CP437
// glyphs, which must each take one terminal column.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "cp437.h"
#include "key_decoder.h"

namespace host::terminal {
namespace {

using Kind = InputEvent::Kind;

// Decodes all of `input` as a finished burst; the key bytes joined.
std::string keys_of(std::string_view input, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::string out;
  while (!input.empty()) {
    std::optional<InputEvent> event;
    const size_t used = decoder.decode(input, true, event);
    if (used == 0) return "<stuck>";
    if (event && event->kind == Kind::keys) out += event->bytes;
    input.remove_prefix(used);
  }
  return out;
}

std::string ext(uint8_t scan) { return std::string{'\0', char(scan)}; }

struct KeyCase {
  const char* what;
  std::string sent;
  std::string dos;
};

TEST(KeyDecoder, TerminalSequencesGiveDosKeyBytes) {
  const std::vector<KeyCase> cases = {
      {"letter", "a", "a"},
      {"Enter", "\r", "\r"},
      {"Ctrl-J", "\n", "\n"},
      {"Tab", "\t", "\t"},
      {"Backspace as DEL", "\x7f", "\b"},
      {"Backspace as BS", "\b", "\b"},
      {"Ctrl-C reaches the PC", "\x03", "\x03"},
      {"Ctrl-Z", "\x1a", "\x1a"},
      {"Ctrl-Space", std::string(1, '\0'), ext(0x03)},
      {"Up", "\x1b[A", ext(0x48)},
      {"Down, application mode", "\x1bOB", ext(0x50)},
      {"Left", "\x1b[D", ext(0x4B)},
      {"Right", "\x1b[C", ext(0x4D)},
      {"Home xterm", "\x1b[H", ext(0x47)},
      {"Home vt220", "\x1b[1~", ext(0x47)},
      {"Home rxvt", "\x1b[7~", ext(0x47)},
      {"End SS3", "\x1bOF", ext(0x4F)},
      {"End vt220", "\x1b[4~", ext(0x4F)},
      {"PgUp", "\x1b[5~", ext(0x49)},
      {"PgDn", "\x1b[6~", ext(0x51)},
      {"Ins", "\x1b[2~", ext(0x52)},
      {"Del", "\x1b[3~", ext(0x53)},
      {"F1 SS3", "\x1bOP", ext(0x3B)},
      {"F1 rxvt", "\x1b[11~", ext(0x3B)},
      {"F1 Linux console", "\x1b[[A", ext(0x3B)},
      {"F5", "\x1b[15~", ext(0x3F)},
      {"F6", "\x1b[17~", ext(0x40)},
      {"F10", "\x1b[21~", ext(0x44)},
      {"Shift-F1 xterm", "\x1b[1;2P", ext(0x54)},
      {"Shift-F5 xterm", "\x1b[15;2~", ext(0x58)},
      {"Shift-F10 xterm", "\x1b[21;2~", ext(0x5D)},
      {"Shift-F1 rxvt", "\x1b[23~", ext(0x54)},
      {"Shift-F10 rxvt", "\x1b[34~", ext(0x5D)},
      {"Ctrl-F1", "\x1b[1;5P", ext(0x5E)},
      {"Alt-F10", "\x1b[21;3~", ext(0x71)},
      {"Shift-Up is Up", "\x1b[1;2A", ext(0x48)},
      {"Ctrl-Left", "\x1b[1;5D", ext(0x73)},
      {"Ctrl-PgUp", "\x1b[5;5~", ext(0x84)},
      {"Shift-Tab", "\x1b[Z", ext(0x0F)},
      {"Alt-Q", "\x1bq", ext(0x10)},
      {"Alt-P", "\x1bp", ext(0x19)},
      {"Alt-A", "\x1b" "a", ext(0x1E)},
      {"Alt-L", "\x1bl", ext(0x26)},
      {"Alt-Z", "\x1bz", ext(0x2C)},
      {"Alt-M", "\x1bm", ext(0x32)},
      {"Alt-F upper case", "\x1b" "F", ext(0x21)},
      {"Alt-H", "\x1bh", ext(0x23)},
      {"Alt-1", "\x1b" "1", ext(0x78)},
      {"Alt-2", "\x1b" "2", ext(0x79)},
      {"Alt-0", "\x1b" "0", ext(0x81)},
      {"Alt-O at the end", "\x1bO", ext(0x18)},
      {"lone Esc", "\x1b", "\x1b"},
      {"Esc Esc", "\x1b\x1b", "\x1b\x1b"},
      {"Esc then a blank", "\x1b ", "\x1b "},
      {"UTF-8 e acute to CP437", "\xc3\xa9", "\x82"},
      {"UTF-8 box line to CP437", "\xe2\x94\x82", "\xb3"},
      {"UTF-8 without a CP437 byte", "\xe2\x82\xac", ""},
      {"Ctrl-Up: enhanced keyboard only", "\x1b[1;5A", ""},
      {"Alt-Up: enhanced keyboard only", "\x1b[1;3A", ""},
      {"private sequence ignored", "\x1b[?1;2c", ""},
      {"keypad Enter", "\x1bOM", "\r"},
      {"keys after a sequence", "\x1b[Ax", ext(0x48) + "x"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(keys_of(c.sent), c.dos) << c.what;
}

TEST(KeyDecoder, MetaBitIsAltWithoutUtf8) {
  EXPECT_EQ(keys_of("\xe6", false), ext(0x21));  // meta-f
  EXPECT_EQ(keys_of("\xb1", false), ext(0x78));  // meta-1
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUnlessComplete) {
  KeyDecoder decoder(true);
  std::optional<InputEvent> event;
  for (std::string_view partial : {"\x1b", "\x1b[", "\x1b[1;2", "\x1b[<0;5", "\xe2\x94"})
    EXPECT_EQ(decoder.decode(partial, false, event), 0u) << partial.size();
  EXPECT_EQ(decoder.decode("\x1b", true, event), 1u);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->bytes, "\x1b");
}

TEST(KeyDecoder, MouseReportsGiveButtonsAndRows) {
  struct Case {
    const char* what;
    std::string sent;
    InputEvent expected;
  };
  const std::vector<Case> cases = {
      {"SGR left press", "\x1b[<0;5;11M", {Kind::mouse_press, "", 0, 10}},
      {"SGR left release", "\x1b[<0;5;12m", {Kind::mouse_release, "", 0, 11}},
      {"SGR right press", "\x1b[<2;80;25M", {Kind::mouse_press, "", 1, 24}},
      {"SGR motion, no button", "\x1b[<35;1;3M", {Kind::mouse_move, "", 0, 2}},
      {"SGR drag with left held", "\x1b[<32;1;4M", {Kind::mouse_move, "", 0, 3}},
      {"SGR middle press moves only", "\x1b[<1;1;6M", {Kind::mouse_move, "", 0, 5}},
      {"X10 right press", "\x1b[M\x22\x21\x2a", {Kind::mouse_press, "", 1, 9}},
      {"SGR wheel up", "\x1b[<64;3;7M", {Kind::mouse_wheel, "", 0, 6, -1}},
      {"SGR wheel down", "\x1b[<65;3;7M", {Kind::mouse_wheel, "", 0, 6, 1}},
      {"X10 wheel down", "\x1b[M\x61\x23\x27", {Kind::mouse_wheel, "", 0, 6, 1}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(true);
    std::optional<InputEvent> event;
    EXPECT_EQ(decoder.decode(c.sent, false, event), c.sent.size()) << c.what;
    ASSERT_TRUE(event) << c.what;
    EXPECT_EQ(*event, c.expected) << c.what;
  }
  KeyDecoder decoder(true);
  std::optional<InputEvent> event;
  decoder.decode("\x1b[<66;1;1M", false, event);
  EXPECT_FALSE(event) << "the wheel tilted sideways";
  // The old form's release names no button: it releases the last pressed.
  decoder.decode("\x1b[M\x22\x21\x21", false, event);
  decoder.decode("\x1b[M\x23\x21\x21", false, event);
  ASSERT_TRUE(event);
  EXPECT_EQ(*event, (InputEvent{Kind::mouse_release, "", 1, 0}));
}

// The front end loops until the decoder has taken its input: a finished
// burst must always be taken whole, whatever the bytes.
TEST(KeyDecoder, AlwaysTakesAFinishedBurstWhateverItHolds) {
  std::mt19937 random(7);
  static const char bytes[] = "\x1b[O<;0123456789~MmAPZ\x7f\xc3\xa9\xe2\x00";
  const std::string alphabet(bytes, sizeof bytes - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string burst;
    const int length = 1 + int(random() % 12);
    for (int i = 0; i < length; ++i)
      burst += random() % 4 ? alphabet[random() % alphabet.size()] : char(random());
    EXPECT_NE(keys_of(burst), "<stuck>") << burst;
  }
}

TEST(Cp437, GlyphsAreSingleColumnsAndRoundTrip) {
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437_glyph(uint8_t(byte));
    EXPECT_EQ(wcwidth(wchar_t(glyph)), 1) << "byte " << byte;
    if (byte >= 0x80) {
      EXPECT_EQ(cp437_from_unicode(glyph), byte);
    }
  }
  EXPECT_EQ(cp437_glyph(0x00), U' ');
  EXPECT_EQ(cp437_glyph(0x18), U'\u2191');
  EXPECT_EQ(cp437_glyph(0x19), U'\u2193');
  EXPECT_EQ(cp437_glyph(0xDA), U'\u250C');
  EXPECT_EQ(cp437_glyph(0xD9), U'\u2518');
  EXPECT_EQ(cp437_glyph(0xC3), U'\u251C');
  EXPECT_EQ(cp437_glyph(0xB4), U'\u2524');
}

TEST(Cp437, ConsoleTextKeepsLineControlsAndDropsTheBell) {
  const uint8_t text[] = {'a', 0x0D, 0x0A, 0x07, 0x08, 0xB3, 0x09, 0x00};
  EXPECT_EQ(console_text_to_utf8(text, sizeof text),
            "a\r\n\b\xe2\x94\x82\xe2\x97\x8b ");
}

}  // namespace
}  // namespace host::terminal
