// The disk copy (Alt-F) and the printout (Alt-H) on the model: the bytes of
// both streams, the answers to the two questions, and the failed create and
// writes that end the program with the screen as the dialog left it.
#include <gtest/gtest.h>

#include "command_steps.h"
#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;
using session::Step;
namespace scan = session::scan;

namespace {

const std::string clone_question =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
const std::string print_question = "Printer ready? <y/n>: ";
const std::string write_error = "DOS Write Error.\r\n";
const std::string clone_file = "QOR23.TXT";

// A line of each kind: tabs, the chapter mark, the three attribute marks, an
// empty record and a lone blank; and the stream that the viewer writes of it.
const std::vector<std::string> small_records = {
    "ab\tc", steps::heading("James   4"), "x\xE0y\xE1z\xE2", "", " ", "\t"};
const std::string small_stream =
    std::string("ab        c\r\n") +
    std::string("         \0James   4\r\n", 21) +
    "x\xE0y\xE1z\xE2\r\n" + "\r\n" + " \r\n" + "        \r\n";

struct Dialog {
  const char* name;
  uint8_t scan_code;
  const std::string& question;
  int column;
};
const Dialog dialogs[] = {
    {"Alt-F", scan::alt_f, clone_question, 5},
    {"Alt-H", scan::alt_h, print_question, 29},
};

// What a dialog wrote: the disk-copy file or the printer stream.
std::optional<std::string> written(const ViewerDriver& driver,
                                   const Dialog& dialog) {
  if (dialog.scan_code == scan::alt_h) {
    if (driver.printer_bytes().empty()) return std::nullopt;
    return driver.printer_bytes();
  }
  return driver.file(clone_file);
}

// Each line's text with its tabs as 8 blanks, then CR LF.
std::string expanded_stream(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& record : records) {
    for (char byte : record) out += byte == '\t' ? std::string(8, ' ') : std::string(1, byte);
    out += "\r\n";
  }
  return out;
}

}  // namespace

// Both streams, byte for byte, for a day reading and for the small document.
TEST(Output, StreamsByteForByte) {
  const std::vector<std::string> day =
      docformat::read_reading(std::string(QOR_READINGS_DIR) + "/dec23.txt");
  struct Case {
    const char* name;
    std::vector<uint8_t> document;
    std::string expect;
  } cases[] = {
      {"day 23", fixtures::day(23), expanded_stream(day)},
      {"tabs, 00h, marks and an empty record", fixtures::document(small_records),
       small_stream},
      // The viewer cuts a line at the 128 bytes of its expansion buffer
      // (the format allows no longer line) and goes on with the next one.
      {"lines past 128 expanded bytes",
       fixtures::document({std::string(17, '\t'), std::string(130, 'a'), "end"}),
       std::string(128, ' ') + "\r\n" + std::string(128, 'a') + "\r\nend\r\n"},
  };
  for (const Case& c : cases) {
    for (const Dialog& d : dialogs) {
      SCOPED_TRACE(std::string(c.name) + " " + d.name);
      ViewerDriver driver;
      driver.document(c.document)
          .script({session::extended(d.scan_code), session::key('y'),
                   session::key(0x1B)});
      EXPECT_EQ(driver.run(), host::RunEnd::terminated);
      EXPECT_EQ(written(driver, d), c.expect);
    }
  }
}

TEST(Output, ZeroLinesGiveAnEmptyFileAndNothingToThePrinter) {
  ViewerDriver driver;
  driver.document(fixtures::document({}))
      .script({session::extended(scan::alt_f), session::key('y'),
               session::extended(scan::alt_h), session::key('y'),
               session::key(0x1B)});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  EXPECT_EQ(driver.file(clone_file), std::string());
  EXPECT_EQ(driver.printer_bytes(), "");
}

TEST(Output, SecondDiskCopyReplacesTheFirst) {
  ViewerDriver driver;
  driver.document(fixtures::document(small_records))
      .script({session::extended(scan::alt_f), session::key('y'),
               session::extended(scan::alt_f), session::key('Y'),
               session::key(0x1B)});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  ASSERT_EQ(driver.machine().files().size(), 1u);
  EXPECT_EQ(driver.file(clone_file), small_stream);
}

// Y and y answer yes, by the low byte of the code alone (Shift-F6 and Alt-2
// by their scan codes too); every other key and every mouse event answers no.
// Either way the viewer goes on and the page from before the question is
// drawn again.
TEST(Output, YesAndNoAnswers) {
  struct Answer {
    const char* name;
    std::vector<Step> steps;
    bool yes;
  } answers[] = {
      {"Y", {session::key('Y')}, true},
      {"y", {session::key('y')}, true},
      {"Shift-F6 (scan code 59h)", {session::extended(scan::shift_f6)}, true},
      {"Alt-2 (scan code 79h)", {session::extended(scan::alt_2)}, true},
      {"Enter", {session::key('\r')}, false},
      {"n", {session::key('n')}, false},
      {"Esc", {session::key(0x1B)}, false},
      {"PgDn", {session::extended(scan::page_down)}, false},
      {"left button", {session::left_click()}, false},
      {"right button", {session::right_click()}, false},
      {"mouse motion", {session::motion(50)}, false},
  };
  for (const Dialog& d : dialogs) {
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(d.name) + " answered " + a.name);
      session::Script script = {session::extended(scan::page_down),
                                session::snapshot(),
                                session::extended(d.scan_code),
                                session::snapshot()};
      script.insert(script.end(), a.steps.begin(), a.steps.end());
      script.push_back(session::snapshot());
      script.push_back(session::key(0x1B));
      ViewerDriver driver;
      driver.document(fixtures::numbered_lines(60)).script(script);
      EXPECT_EQ(driver.run(), host::RunEnd::terminated);
      const auto& shots = driver.snapshots();
      ASSERT_EQ(shots.size(), 3u);
      EXPECT_EQ(shots[1].row_text(10).substr(size_t(d.column), d.question.size()),
                d.question);
      EXPECT_EQ(shots[1].cursor_start, 0x20);  // hidden while it asks
      EXPECT_TRUE(steps::same_cells(shots[2], shots[0]));
      EXPECT_EQ(written(driver, d).has_value(), a.yes);
      if (a.yes) {
        EXPECT_EQ(written(driver, d)->substr(0, 8), "line 0\r\n");
      }
    }
  }
}

// A failed create, and any write (a line's text or its CR LF) that fails or
// writes only part of its bytes, end the program at once with "DOS Write
// Error." behind the question: text area cleared, status line kept, cursor
// shape back, no exit sequence, return code 0. Records of length 0 have no
// text write, so there the CR LF is the write that fails.
TEST(Output, FailedCreateAndWrites) {
  struct Case {
    const char* name;
    const Dialog& dialog;
    host::Faults faults;
    std::vector<std::string> records;
    bool error;
    std::optional<std::string> left;  // the file or printer stream after it
  } cases[] = {
      {"create fails", dialogs[0], {.create_fails = true}, small_records, true,
       std::nullopt},
      {"file write fails", dialogs[0], {.file_write_fails = true},
       small_records, true, ""},
      {"short file write", dialogs[0], {.short_write_bytes = 3}, small_records,
       true, "ab "},
      {"printer write fails", dialogs[1], {.printer_write_fails = true},
       small_records, true, std::nullopt},
      {"short printer write", dialogs[1], {.short_write_bytes = 3},
       small_records, true, "ab "},
      {"empty records, file writes fail", dialogs[0], {.file_write_fails = true},
       {"", ""}, true, ""},
      {"empty records, short file writes", dialogs[0], {.short_write_bytes = 1},
       {"", ""}, true, "\r"},
      {"empty records, short printer writes", dialogs[1], {.short_write_bytes = 1},
       {"", ""}, true, "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDriver driver;
    driver.machine().faults() = c.faults;
    driver.document(fixtures::document(c.records))
        .script({session::extended(c.dialog.scan_code), session::key('y'),
                 session::snapshot(), session::key(0x1B)});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    EXPECT_EQ(driver.machine().return_code(), 0);
    EXPECT_EQ(written(driver, c.dialog), c.left);
    if (!c.error) {
      EXPECT_EQ(driver.snapshots().size(), 1u);  // the viewer went on
      continue;
    }
    EXPECT_TRUE(driver.snapshots().empty());
    // Rows 0 to 23 as one text: cleared, the question at row 10 and the
    // message right behind it, running on into the next row.
    std::string text = std::string(10 * 80 + size_t(c.dialog.column), '\0') +
                       c.dialog.question + "DOS Write Error.";
    text.resize(24 * 80, '\0');
    for (int r = 0; r < 24; ++r) {
      EXPECT_EQ(driver.row_text(r), text.substr(size_t(r) * 80, 80)) << r;
      for (int col = 0; col < 80; ++col) ASSERT_EQ(driver.attribute(r, col), 0x1F);
    }
    EXPECT_EQ(driver.row_text(24).substr(0, 9), " ESC:Exit");
    EXPECT_EQ(driver.cursor_shape(), 0x0607);
    EXPECT_EQ(driver.border(), 1);  // as start-up set it: no exit sequence
    EXPECT_EQ(driver.mode_control_writes().size(), 1u);
  }
}

// With the standard output redirected the question and the error go there;
// the screen shows the cleared text area and the status line only.
TEST(Output, RedirectedQuestionAndError) {
  struct Case {
    const Dialog& dialog;
    host::Faults faults;
    std::string expect;
  } cases[] = {
      {dialogs[0], {.create_fails = true}, clone_question + write_error},
      {dialogs[1], {.printer_write_fails = true}, print_question + write_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog.name);
    ViewerDriver driver;
    driver.machine().faults() = c.faults;
    driver.machine().redirect_stdout(true);
    driver.document(fixtures::numbered_lines(60))
        .script({session::extended(c.dialog.scan_code), session::snapshot(),
                 session::key('y')});
    EXPECT_EQ(driver.run(), host::RunEnd::terminated);
    EXPECT_EQ(driver.stdout_bytes(), c.expect);
    ASSERT_EQ(driver.snapshots().size(), 1u);
    for (int r = 0; r < 24; ++r) {
      EXPECT_EQ(driver.snapshots()[0].row_text(r), std::string(80, '\0')) << r;
      EXPECT_EQ(driver.row_text(r), std::string(80, '\0')) << r;
    }
    EXPECT_EQ(driver.row_text(24).substr(0, 9), " ESC:Exit");
  }
}
