// The devices of the PC model, each on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "devices.h"

namespace host {
namespace {

uint16_t cell(int row, int column) { return uint16_t((row * 80 + column) * 2); }

// ---- text memory

TEST(TextMemory, HoldsBothSegmentsAndCountsStrayWrites) {
  TextMemory memory(colour_segment);
  memory.write(0xB000, 0x0000, 0x41);  // first byte of the 64 KB
  memory.write(0xB800, 0x7FFF, 0x42);  // last byte of the 64 KB
  memory.write(0xB800, 0x0000, 0x43);  // the colour screen
  EXPECT_EQ(memory.bytes()[0], 0x41);
  EXPECT_EQ(memory.bytes()[0xFFFF], 0x42);
  EXPECT_EQ(memory.at(0xB800)[0], 0x43);
  EXPECT_EQ(memory.writes_outside(), 0u);

  memory.write(0xB800, 0x8000, 0x44);  // C000:0000, past the 64 KB
  memory.write(0xAFFF, 0x000F, 0x45);  // the byte before B000:0000
  EXPECT_EQ(memory.writes_outside(), 2u);
  EXPECT_EQ(memory.read(0xB800, 0x8000), 0xFF);

  // Off the visible 4000 bytes of B800h: the B000h write, the last byte,
  // byte 4000 and the two stray ones.
  memory.write(0xB800, 3999, 0);
  memory.write(0xB800, 4000, 0);
  EXPECT_EQ(memory.writes_off_screen(), 5u);
}

// ---- video BIOS

struct Screen {
  TextMemory memory{colour_segment};
  VideoBios bios{memory, EgaAnswer::colour, 0xD026};
  uint8_t ch(int r, int c) const { return memory.read(colour_segment, cell(r, c)); }
  uint8_t attr(int r, int c) const {
    return memory.read(colour_segment, uint16_t(cell(r, c) + 1));
  }
  void fill(uint8_t character, uint8_t attribute) {
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        memory.write(colour_segment, cell(r, c), character);
        memory.write(colour_segment, uint16_t(cell(r, c) + 1), attribute);
      }
    }
  }
};

TEST(VideoBios, ClearWindowBlanksInAttributeAndKeepsCursor) {
  Screen s;
  s.fill('x', 0x07);
  s.bios.set_cursor_position(24, 34);
  s.bios.clear_window(0x1F, 2, 3, 4, 5);
  EXPECT_EQ(s.ch(2, 3), ' ');
  EXPECT_EQ(s.attr(4, 5), 0x1F);
  EXPECT_EQ(s.ch(1, 3), 'x');  // above
  EXPECT_EQ(s.ch(2, 6), 'x');  // right of it
  EXPECT_EQ(s.attr(5, 5), 0x07);  // below
  EXPECT_EQ(s.bios.cursor_position(), 0x1822);

  s.bios.clear_window(0x70, 0, 0, 24, 79);  // the whole screen, row 24 too
  EXPECT_EQ(s.ch(24, 79), ' ');
  EXPECT_EQ(s.attr(24, 79), 0x70);
  EXPECT_EQ(s.memory.writes_off_screen(), 0u);
}

TEST(VideoBios, WritesAtCursorDoNotMoveIt) {
  Screen s;
  s.fill(' ', 0x1F);
  s.bios.set_cursor_position(3, 7);
  s.bios.write_char_attr(0x0D, 0x4E);  // a control code is a glyph here
  EXPECT_EQ(s.ch(3, 7), 0x0D);
  EXPECT_EQ(s.attr(3, 7), 0x4E);
  EXPECT_EQ(s.bios.cursor_position(), 0x0307);
  s.bios.write_char(0x07);
  EXPECT_EQ(s.ch(3, 7), 0x07);
  EXPECT_EQ(s.attr(3, 7), 0x4E);  // 0Ah keeps the cell's attribute
  EXPECT_EQ(s.bios.cursor_position(), 0x0307);
  EXPECT_EQ(s.ch(3, 8), ' ');
}

TEST(VideoBios, TeletypeControlCodes) {
  Screen s;
  s.fill('.', 0x1F);
  s.bios.set_cursor_position(5, 2);
  const std::string text("ab\bc\r\x00\nz", 8);
  for (char c : text) EXPECT_TRUE(s.bios.teletype(uint8_t(c)));
  // "ab" from column 2, BS back onto the b (not erased) and c over it, CR,
  // 00h shown as its glyph at column 0, LF to the next row in column 1.
  EXPECT_EQ(s.ch(5, 0), 0x00);
  EXPECT_EQ(s.ch(5, 1), '.');
  EXPECT_EQ(s.ch(5, 2), 'a');
  EXPECT_EQ(s.ch(5, 3), 'c');
  EXPECT_EQ(s.ch(5, 4), '.');
  EXPECT_EQ(s.ch(6, 1), 'z');
  EXPECT_EQ(s.attr(5, 2), 0x1F);  // written in the cell's attribute
  EXPECT_EQ(s.bios.cursor_position(), 0x0602);

  s.bios.set_cursor_position(7, 0);
  s.bios.teletype(0x08);  // not past column 0
  EXPECT_EQ(s.bios.cursor_position(), 0x0700);
  EXPECT_FALSE(s.bios.teletype(0x07));  // the bell writes nothing
  EXPECT_EQ(s.ch(7, 0), '.');
  EXPECT_EQ(s.bios.cursor_position(), 0x0700);
}

TEST(VideoBios, TeletypeWrapsAndScrollsAtTheBottom) {
  Screen s;
  s.fill(' ', 0x07);
  s.memory.write(colour_segment, cell(1, 0), 'T');  // row 1 becomes row 0
  s.memory.write(colour_segment, uint16_t(cell(24, 79) + 1), 0x70);
  s.memory.write(colour_segment, uint16_t(cell(24, 0) + 1), 0x4F);
  s.bios.set_cursor_position(24, 78);
  s.bios.teletype('y');
  // Column 79: the cursor wraps to column 0 of the bottom row, and the row
  // scrolled in takes the attribute found there, as the PC BIOS does it.
  s.bios.teletype('z');
  EXPECT_EQ(s.bios.cursor_position(), 0x1800);
  EXPECT_EQ(s.ch(0, 0), 'T');
  EXPECT_EQ(s.ch(23, 78), 'y');
  EXPECT_EQ(s.ch(23, 79), 'z');
  for (int c : {0, 40, 79}) {
    EXPECT_EQ(s.ch(24, c), ' ');
    EXPECT_EQ(s.attr(24, c), 0x4F);
  }

  // LF on the bottom row scrolls too, keeping the column.
  s.bios.set_cursor_position(24, 10);
  s.memory.write(colour_segment, cell(24, 11), 'q');
  s.bios.teletype('\n');
  EXPECT_EQ(s.bios.cursor_position(), 0x180A);
  EXPECT_EQ(s.ch(23, 11), 'q');
  EXPECT_EQ(s.ch(24, 11), ' ');
}

TEST(VideoBios, EgaAnswerAndEquipmentWord) {
  TextMemory memory;
  const struct {
    EgaAnswer ega;
    uint16_t bx;
  } cases[] = {{EgaAnswer::colour, 0x0003},
               {EgaAnswer::monochrome, 0x0103},
               {EgaAnswer::none, 0x0010}};
  for (const auto& c : cases) {
    VideoBios bios(memory, c.ega, 0xD036);
    EXPECT_EQ(bios.ega_information(), c.bx);
    EXPECT_EQ(bios.equipment_word(), 0xD036);
  }
}

// ---- DOS handles

struct Sinks {
  DosFiles dos;
  std::string console;
  Sinks() {
    dos.console = [this](const uint8_t* d, uint16_t n) {
      console.append(reinterpret_cast<const char*>(d), n);
    };
  }
  DosResult write(uint16_t handle, const std::string& s) {
    return dos.write(handle, reinterpret_cast<const uint8_t*>(s.data()),
                     uint16_t(s.size()));
  }
};

TEST(DosFiles, CreateWriteCloseAndRecreate) {
  Sinks s;
  DosResult created = s.dos.create("qor23.txt", 0);
  ASSERT_FALSE(created.carry);
  EXPECT_EQ(created.ax, 5);
  EXPECT_EQ(s.write(created.ax, "ab").ax, 2);
  s.write(created.ax, "cd");
  s.dos.close(created.ax);
  EXPECT_TRUE(s.write(created.ax, "x").carry);  // closed: invalid handle
  ASSERT_EQ(s.dos.files().size(), 1u);
  EXPECT_EQ(s.dos.files()[0].first, "QOR23.TXT");
  EXPECT_EQ(s.dos.files()[0].second, "abcd");

  DosResult again = s.dos.create("QOR23.TXT", 0);  // truncates, same handle
  EXPECT_EQ(again.ax, 5);
  s.write(again.ax, "e");
  EXPECT_EQ(s.dos.files()[0].second, "e");
  EXPECT_EQ(s.dos.files().size(), 1u);
}

TEST(DosFiles, OnlyPlainNamesCanBeCreated) {
  for (const char* name : {"a/b.txt", "sub\\x.txt", "c:x.txt", "", "/x"}) {
    Sinks s;
    DosResult r = s.dos.create(name, 0);
    EXPECT_TRUE(r.carry) << name;
    EXPECT_EQ(r.ax, dos_error::path_not_found) << name;
    EXPECT_TRUE(s.dos.files().empty());
  }
}

TEST(DosFiles, PredefinedHandles) {
  Sinks s;
  s.write(1, "out");
  s.write(2, "err");
  EXPECT_EQ(s.console, "outerr");
  s.write(4, "prn");
  EXPECT_EQ(s.dos.printer_bytes(), "prn");
  EXPECT_FALSE(s.write(3, "aux").carry);

  s.dos.stdout_redirected = true;
  std::string seen;
  s.dos.on_stdout_redirected = [&](const uint8_t* d, uint16_t n) {
    seen.append(reinterpret_cast<const char*>(d), n);
  };
  s.write(1, "file");
  EXPECT_EQ(s.dos.stdout_bytes(), "file");
  EXPECT_EQ(seen, "file");
  EXPECT_EQ(s.console, "outerr");  // the console saw none of it
  EXPECT_TRUE(s.write(9, "x").carry);  // never opened
}

TEST(DosFiles, InjectedFaults) {
  {
    Sinks s;
    s.dos.faults.create_fails = true;
    EXPECT_TRUE(s.dos.create("QOR01.TXT", 0).carry);
    EXPECT_TRUE(s.dos.files().empty());
  }
  {
    Sinks s;
    s.dos.faults.file_write_fails = true;
    uint16_t h = s.dos.create("QOR01.TXT", 0).ax;
    EXPECT_TRUE(s.write(h, "abc").carry);
    EXPECT_FALSE(s.write(4, "abc").carry);  // the printer still works
    EXPECT_EQ(s.dos.files()[0].second, "");
  }
  {
    Sinks s;
    s.dos.faults.printer_write_fails = true;
    EXPECT_TRUE(s.write(4, "abc").carry);
    EXPECT_EQ(s.dos.printer_bytes(), "");
  }
  {
    Sinks s;
    s.dos.faults.short_write_bytes = 2;
    uint16_t h = s.dos.create("QOR01.TXT", 0).ax;
    DosResult r = s.write(h, "abcde");
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, 2);
    EXPECT_EQ(s.write(4, "xyz").ax, 2);
    EXPECT_EQ(s.dos.files()[0].second, "ab");
    EXPECT_EQ(s.dos.printer_bytes(), "xy");
  }
  {
    Sinks s;  // the front end's printer decides
    s.dos.on_printer_write = [](const uint8_t*, uint16_t) { return false; };
    EXPECT_TRUE(s.write(4, "abc").carry);
  }
}

TEST(DosFiles, CreatedFilesAreWrittenToTheWorkingDirectory) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() /
                 ("qor-files-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Sinks s;
  s.dos.directory = dir.string();
  uint16_t h = s.dos.create("Qor05.txt", 0).ax;
  s.write(h, "line\r\n");
  s.write(h, "two\r\n");
  s.dos.close(h);
  std::ifstream in(dir / "QOR05.TXT", std::ios::binary);
  std::ostringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "line\r\ntwo\r\n");
  // What the real directory refuses, DOS reports: a directory standing
  // under the name makes the create fail.
  fs::create_directory(dir / "QOR06.TXT");
  EXPECT_TRUE(s.dos.create("QOR06.TXT", 0).carry);
  fs::remove_all(dir);
}

// ---- mouse driver

TEST(MouseDriver, PressCountsAndStateClearOnRead) {
  MouseDriver mouse(true, true);
  EXPECT_EQ(mouse.reset(), 0xFFFF);
  EXPECT_TRUE(mouse.reset_by_program());
  uint16_t down = 0;
  mouse.press(0);
  mouse.press(0);  // still down: no second press
  EXPECT_EQ(mouse.button_presses(0, &down), 1);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(mouse.button_presses(0, &down), 0);  // cleared by the read
  mouse.release(0);
  mouse.press(0);
  mouse.release(0);
  mouse.press(1);
  mouse.release(1);
  mouse.press(1);
  EXPECT_EQ(mouse.button_presses(0, &down), 1);
  EXPECT_EQ(down, 2);  // right held, left up
  EXPECT_EQ(mouse.button_presses(1, &down), 2);
}

TEST(MouseDriver, MotionCountersClearOnReadAndReset) {
  MouseDriver mouse(true, true);
  mouse.reset();
  mouse.move(3, 7);
  mouse.move(0, -2);
  EXPECT_TRUE(mouse.counts_waiting());
  EXPECT_EQ(mouse.vertical_motion(), 5);
  EXPECT_FALSE(mouse.counts_waiting());
  EXPECT_EQ(mouse.vertical_motion(), 0);

  mouse.move(0, 30);
  mouse.press(1);
  mouse.reset();
  EXPECT_FALSE(mouse.counts_waiting());
  uint16_t down;
  EXPECT_EQ(mouse.button_presses(1, &down), 0);
}

TEST(MouseDriver, AbsentMouse) {
  MouseDriver no_mouse(true, false);
  EXPECT_EQ(no_mouse.reset(), 0x0000);
  EXPECT_FALSE(no_mouse.reset_by_program());
  MouseDriver no_driver(false, true);
  EXPECT_FALSE(no_driver.installed());
  EXPECT_EQ(no_driver.reset(), 0x0000);
}

// ---- ports

TEST(Ports, RetraceComesAndGoesOrNever) {
  Ports toggling(true);
  int seen = 0;
  for (int i = 0; i < 10; ++i) seen += (toggling.read(0x3DA) & 0x08) ? 1 : 0;
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(toggling.retrace_waits(), 5u);

  Ports never(false);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(never.read(0x3DA) & 0x08, 0);
  EXPECT_EQ(never.retrace_waits(), 0u);

  never.write(0x3D8, 0x09);
  never.write(0x3D9, 0x01);  // not the mode register
  EXPECT_EQ(never.mode_control_writes(), std::vector<uint8_t>{0x09});
}

// ---- program segment

TEST(ProgramSegment, CommandTailAsDosBuildsIt) {
  const struct {
    std::string typed;
    std::string bytes;  // from offset 80h, through the CR
  } cases[] = {
      {"", std::string("\x00\r", 2)},
      {" ", "\x01 \r"},
      {" /s", "\x03 /s\r"},
      {" /h extra", "\x09 /h extra\r"},
  };
  for (const auto& c : cases) {
    ProgramSegment psp;
    psp.set_tail(c.typed);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(psp.tail_area()),
                          c.bytes.size()),
              c.bytes)
        << '"' << c.typed << '"';
  }
  ProgramSegment psp;
  psp.set_tail(std::string(200, 'x'));  // the command line holds 126
  EXPECT_EQ(psp.tail_area()[0], 126);
  EXPECT_EQ(psp.tail_area()[127], 0x0D);
}

TEST(Document, KeptExactlySized) {
  Document doc;
  std::vector<uint8_t> bytes(42, 0);
  bytes[0] = 1;
  bytes[39] = 2;  // one record: "hi"
  bytes[40] = 'h';
  bytes[41] = 'i';
  doc.load(bytes);
  EXPECT_EQ(doc.size(), 42u);
  EXPECT_EQ(doc.header()[0], 1);
  EXPECT_EQ(doc.first_record()[0], 2);
  EXPECT_THROW(doc.load(std::vector<uint8_t>(38)), std::invalid_argument);
}

#if defined(__SANITIZE_ADDRESS__)
// The blocks end exactly where the document and the program segment end, so
// the address sanitizer stops a read past the last record and a write past
// the 128 bytes of the command-tail area.
TEST(DeathTest, ReadsPastTheDocumentAndTheSegmentAreCaught) {
  Document doc;
  doc.load(std::vector<uint8_t>(40, 0));
  EXPECT_DEATH(
      {
        volatile uint8_t b = doc.first_record()[1];
        (void)b;
      },
      "heap-buffer-overflow");
  ProgramSegment psp;
  EXPECT_DEATH(psp.tail_area()[128] = 0, "heap-buffer-overflow");
}
#endif

}  // namespace
}  // namespace host
