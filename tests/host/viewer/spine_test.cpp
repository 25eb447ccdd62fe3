// The viewer's spine on the host model: the choice of text segment, the
// start-up clear by adapter, the saved cursor shape, the quit after Esc and
// the retrace waits.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "lifecycle.h"
#include "pc.h"
#include "run_routine.h"
#include "screen.h"
#include "viewer_driver.h"

namespace {

using host_session::ViewerDriver;
using session::Adapter;

constexpr uint8_t fill_char = 'X', fill_attr = 0x4F;

// Marks 16 KB and a little more of a segment, so that a fill and its extent
// show: the viewer's fill covers exactly 16,384 bytes.
void mark_segment(host::Machine& m, uint16_t segment) {
  for (uint32_t offset = 0; offset < 0x4100; offset += 2) {
    m.text().write(segment, uint16_t(offset), fill_char);
    m.text().write(segment, uint16_t(offset + 1), fill_attr);
  }
}

// The first offset in [from, to) of `segment` whose cell is not ch/attr.
long first_other_cell(const host::Machine& m, uint16_t segment, uint32_t from,
                      uint32_t to, uint8_t ch, uint8_t attr) {
  for (uint32_t offset = from; offset < to; offset += 2) {
    const uint8_t* cell = m.text_memory() + (segment - 0xB000) * 16 + offset;
    if (cell[0] != ch || cell[1] != attr) return long(offset);
  }
  return -1;
}

TEST(DetectScreenSegment, EgaAnswerThenEquipmentBits) {
  struct Case {
    const char* name;
    host::EgaAnswer ega;
    uint16_t equipment;
    uint16_t segment;
  } cases[] = {
      {"EGA colour beats mono equipment", host::EgaAnswer::colour, 0xD036,
       0xB800},
      {"EGA monochrome beats colour equipment", host::EgaAnswer::monochrome,
       0xD026, 0xB000},
      {"no EGA, bits 3", host::EgaAnswer::none, 0x0030, 0xB000},
      {"no EGA, bits 0", host::EgaAnswer::none, 0xFFCF, 0xB800},
      {"no EGA, bits 1", host::EgaAnswer::none, 0x0010, 0xB800},
      {"no EGA, bits 2", host::EgaAnswer::none, 0x0020, 0xB800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MachineConfig config;
    config.ega = c.ega;
    config.equipment_word = c.equipment;
    config.monochrome_display = c.segment == 0xB000;
    ViewerDriver driver(config);
    driver.document(fixtures::document({"first"}));
    EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
    EXPECT_EQ(viewer_state.screen_segment, c.segment);
    // The page went to that segment.
    EXPECT_EQ(driver.machine().cell_char(c.segment, 0, 0), 'f');
  }
}

TEST(StartUp, ColourFillsSixteenKilobytesInNormalAttribute) {
  for (Adapter adapter : {Adapter::ega_colour, Adapter::cga}) {
    SCOPED_TRACE(adapter == Adapter::cga ? "cga" : "ega");
    ViewerDriver driver(adapter);
    host::Machine& m = driver.machine();
    mark_segment(m, 0xB800);
    m.video().set_border(5);
    driver.document(fixtures::with_header_byte(
        fixtures::document({"first"}), 2, 0x2E));  // normal attribute 2Eh
    EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
    // Past the visible screen the fill stands as written: blanks in 2Eh up
    // to 16 KB and nothing beyond.
    EXPECT_EQ(first_other_cell(m, 0xB800, 4000, 0x4000, ' ', 0x2E), -1);
    EXPECT_EQ(first_other_cell(m, 0xB800, 0x4000, 0x4100, fill_char,
                               fill_attr), -1);
    // Column 79 of row 24 keeps the fill's blank.
    EXPECT_EQ(driver.character(24, 79), ' ');
    EXPECT_EQ(driver.attribute(24, 79), 0x2E);
    EXPECT_EQ(viewer_state.current_attribute, 0x2E);
    EXPECT_EQ(driver.border(), 2);  // background of 2Eh
    EXPECT_EQ(m.mode_control_writes(), std::vector<uint8_t>{0x09});
    EXPECT_EQ(m.retrace_waits(), 1u);  // the fill's wait, without /c
    EXPECT_TRUE(m.cursor_hidden());
  }
}

TEST(StartUp, MonochromeClearsThroughBiosInSeven) {
  ViewerDriver driver(Adapter::hercules);
  host::Machine& m = driver.machine();
  mark_segment(m, 0xB000);
  m.video().set_border(5);
  driver.document(fixtures::document({"first"}));
  EXPECT_EQ(driver.run(), host::RunEnd::input_exhausted);
  // The BIOS clear blanked the 25 rows in 07h; nothing past them changed.
  EXPECT_EQ(driver.character(24, 79), ' ');
  EXPECT_EQ(driver.attribute(24, 79), 0x07);
  EXPECT_EQ(first_other_cell(m, 0xB000, 4000, 0x4100, fill_char, fill_attr),
            -1);
  EXPECT_EQ(viewer_state.current_attribute, 0x07);
  EXPECT_EQ(driver.border(), 5);
  EXPECT_TRUE(m.mode_control_writes().empty());
  EXPECT_EQ(m.status_port_reads(), 0u);  // no fill, so no retrace wait
  // The page text is in 07h on the text area's clear in the normal attribute.
  EXPECT_EQ(driver.character(0, 0), 'f');
  EXPECT_EQ(driver.attribute(0, 0), 0x07);
  EXPECT_EQ(driver.character(0, 5), 0x00);
  EXPECT_EQ(driver.attribute(0, 5), 0x1F);
}

TEST(CursorShape, SavedShapeComesBackExactly) {
  const uint16_t shapes[] = {0x0607, 0x0B0C, 0x2000, 0x2607,
                             0x0F01, 0x0000, 0x3FE7, 0xC8FF};
  for (uint16_t shape : shapes) {
    for (const char* tail : {"", " /q"}) {  // Esc, and the usage path
      SCOPED_TRACE(testing::Message() << std::hex << shape << " tail '"
                                      << tail << "'");
      host::MachineConfig config;
      config.cursor_start = uint8_t(shape >> 8);
      config.cursor_end = uint8_t(shape);
      ViewerDriver driver(config);
      driver.document(fixtures::document({"a"}))
          .tail(tail)
          .script({session::snapshot(), session::key(0x1B)});
      EXPECT_EQ(driver.run(), host::RunEnd::terminated);
      EXPECT_EQ(driver.cursor_shape(), shape);
      if (*tail == '\0') {
        ASSERT_EQ(driver.snapshots().size(), 1u);
        EXPECT_EQ(driver.snapshots()[0].cursor_start, 0x20);  // hidden
        EXPECT_EQ(driver.snapshots()[0].cursor_end, 0x00);
      }
    }
  }
}

TEST(Quit, EscBlanksSixteenKilobytesInSevenOnEitherAdapter) {
  struct Case {
    Adapter adapter;
    const char* tail;
    std::vector<uint8_t> mode_writes;
  } cases[] = {
      {Adapter::ega_colour, "", {0x09, 0x09}},
      {Adapter::ega_colour, " /s", {0x09, 0x09}},
      {Adapter::ega_colour, " /p", {0x09, 0x09}},
      {Adapter::ega_colour, " /c", {0x09, 0x09}},
      {Adapter::hercules, "", {0x09}},
      {Adapter::hercules, " /s", {0x09}},
      {Adapter::hercules, " /p", {0x09}},
  };
  for (const Case& c : cases) {
    const bool mono = c.adapter == Adapter::hercules;
    const uint16_t segment = mono ? 0xB000 : 0xB800;
    SCOPED_TRACE(testing::Message() << (mono ? "mono" : "colour") << " tail '"
                                    << c.tail << "'");
    ViewerDriver driver(c.adapter);
    host::Machine& m = driver.machine();
    mark_segment(m, segment);
    m.video().set_border(5);
    const uint16_t shape = driver.cursor_shape();
    driver.document(fixtures::numbered_lines(30))
        .tail(c.tail)
        .script({session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    EXPECT_EQ(m.return_code(), 0);
    EXPECT_EQ(first_other_cell(m, segment, 0, 0x4000, ' ', 0x07), -1);
    EXPECT_EQ(first_other_cell(m, segment, 0x4000, 0x4100, fill_char,
                               fill_attr), -1);
    EXPECT_EQ(driver.border(), 0);
    EXPECT_EQ(m.mode_control_writes(), c.mode_writes);
    EXPECT_EQ(driver.cursor_row(), 24);
    EXPECT_EQ(driver.cursor_column(), 34);
    EXPECT_EQ(driver.cursor_shape(), shape);
    EXPECT_EQ(viewer_state.current_attribute, 0x07);
  }
}

TEST(Quit, EndOfPauseModeSkipsTheBiosClearAndStatusLine) {
  // 20 lines fit the first page; the next key ends the run.
  ViewerDriver driver;
  host::Machine& m = driver.machine();
  m.redirect_stdout(true);
  mark_segment(m, 0xB800);
  const uint16_t shape = driver.cursor_shape();
  driver.document(fixtures::numbered_lines(20))
      .tail(" /p")
      .script({session::key(' ')});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  EXPECT_EQ(m.return_code(), 0);
  EXPECT_EQ(first_other_cell(m, 0xB800, 0, 0x4000, ' ', 0x07), -1);
  EXPECT_EQ(driver.border(), 0);
  EXPECT_EQ(driver.cursor_row(), 0);  // where the stdout drawer left it
  EXPECT_EQ(driver.cursor_column(), 0);
  EXPECT_EQ(driver.cursor_shape(), shape);
}

TEST(ClearVideoMemory, BorderIsTheBackgroundOfTheAttribute) {
  struct Case {
    uint16_t segment;
    uint8_t attribute, border;
  } cases[] = {{0xB800, 0x1F, 1}, {0xB800, 0x07, 0}, {0xB800, 0x9E, 9},
               {0xB800, 0xF0, 15}, {0xB000, 0x07, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.segment << " "
                                    << int(c.attribute));
    host::Machine m;
    mark_segment(m, c.segment);
    routine::run(m, [&] {
      viewer_state.screen_segment = c.segment;
      viewer_state.current_attribute = c.attribute;
      clear_video_memory();
    });
    EXPECT_EQ(first_other_cell(m, c.segment, 0, 0x4000, ' ', c.attribute), -1);
    EXPECT_EQ(first_other_cell(m, c.segment, 0x4000, 0x4100, fill_char,
                               fill_attr), -1);
    EXPECT_EQ(m.border(), c.border);
    EXPECT_EQ(m.mode_control_writes(), std::vector<uint8_t>{0x09});
    EXPECT_EQ(m.retrace_waits(), 1u);
  }
}

TEST(WaitRetrace, ReturnsAtOnceWhileTheBitReadsOne) {
  host::Machine m;
  routine::run(m, [] {
    port_read(0x3DA);  // the model's next read shows the bit
    wait_retrace();
  });
  EXPECT_EQ(m.status_port_reads(), 2u);  // one read inside the wait
  EXPECT_EQ(m.retrace_waits(), 1u);
}

TEST(WaitRetrace, NeverTogglingPortDoesNotHangAndLaterWaitsReturnAtOnce) {
  host::MachineConfig config;
  config.retrace_toggles = false;  // a colour setup whose bit 3 never shows
  ViewerDriver driver(config);
  driver.document(fixtures::numbered_lines(30))
      .tail(" /c")
      .script({session::snapshot(), session::key(0x1B)});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  // The start-up fill's wait ran out once; the page's waits (clear and
  // cells) and the exit fill's wait read the port no more.
  EXPECT_EQ(driver.machine().status_port_reads(), 65535u);
  EXPECT_EQ(viewer_state.retrace_absent, 1);
  ASSERT_EQ(driver.snapshots().size(), 1u);
  EXPECT_EQ(driver.snapshots()[0].row_text(23).substr(0, 7), "line 23");
}

TEST(WaitRetrace, WaitsCountedByMode) {
  // Seven text bytes (a b c x y 00h z); a tab, two marks and an empty record
  // wait for nothing.
  const auto doc = fixtures::document(
      {"ab\tc", "", std::string("x\xE0y\xE0\0z", 6)});
  struct Case {
    const char* tail;
    unsigned after_first_page, after_esc;
  } cases[] = {
      // Without /c only the two 16 KB fills wait.
      {"", 1, 2},
      // /c: the start-up fill, the text-area clear, one per text byte; then
      // the exit fill.
      {" /c", 1 + 1 + 7, 1 + 1 + 7 + 1},
      {" /s", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ViewerDriver first_page;
    first_page.document(doc).tail(c.tail);
    EXPECT_EQ(first_page.run(), host::RunEnd::input_exhausted);
    EXPECT_EQ(first_page.machine().retrace_waits(), c.after_first_page);

    ViewerDriver quit;
    quit.document(doc).tail(c.tail).script({session::key(0x1B)});
    EXPECT_EQ(quit.run(), host::RunEnd::terminated);
    EXPECT_EQ(quit.machine().retrace_waits(), c.after_esc);
  }
}

}  // namespace
