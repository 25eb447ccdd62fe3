// Both dialogs clear the text area, ask at row 10 and, on Y or y, write the
// document through write_document. A failed create, or any write that DOS
// reports failed or carries out only in part, prints the error and ends the
// program with the screen as the dialog left it.
#include "output.h"

#include "document.h"
#include "input.h"
#include "lifecycle.h"
#include "page.h"
#include "pc.h"
#include "screen.h"

const char printer_prompt[22] = {'P', 'r', 'i', 'n', 't', 'e', 'r', ' ',
                                 'r', 'e', 'a', 'd', 'y', '?', ' ', '<',
                                 'y', '/', 'n', '>', ':', ' '};

namespace {
constexpr char clone_prompt[] =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
static_assert(sizeof(clone_prompt) - 1 == 68);
constexpr char write_error_text[] = "DOS Write Error.\r\n";
static_assert(sizeof(write_error_text) - 1 == 18);
constexpr uint8_t question_row = 10;

[[noreturn]] void write_failed() {
  write_stdout(write_error_text, sizeof(write_error_text) - 1);
  terminate_program();
}

bool ask(const char* question, uint16_t length, uint8_t column) {
  clear_text_area();
  set_cursor(question_row, column);
  write_stdout(question, length);
  return key::is_yes(read_input_event());
}

void dialog_done() {
  viewer_state.redraw_due = 1;
  viewer_state.keep_position = 1;
}
}  // namespace

void write_handle(uint16_t handle, const void* data, uint16_t count) {
  uint16_t written;
  if (!dos_write_handle(handle, data, count, &written) || written != count) {
    write_failed();
  }
}

void write_document(uint16_t handle) {
  const uint16_t lines = document_header().line_count;
  if (lines == 0) return;
  const uint8_t* record = document_first_record();
  for (;;) {
    Expansion line = expand_tabs(record + 1, *record);
    ++viewer_state.top_line;
    if (line.length != 0) write_handle(handle, line.bytes, line.length);
    write_handle(handle, crlf, 2);
    if (viewer_state.top_line == lines) return;
    record = line.next;
  }
}

void clone_text_copy() {
  if (ask(clone_prompt, sizeof(clone_prompt) - 1, 5)) {
    // The name is the header's 9 bytes, ended by the 00h behind them.
    uint16_t clone_handle;
    if (!dos_create_file(document_header().clone_file_name, 0,
                         &clone_handle)) {
      write_failed();
    }
    viewer_state.top_line = 0;
    write_document(clone_handle);
    dos_close_handle(clone_handle);
  }
  dialog_done();
}

void print_document() {
  if (ask(printer_prompt, sizeof(printer_prompt), 29)) {
    viewer_state.top_line = 0;
    write_document(printer_handle);
  }
  dialog_done();
}
