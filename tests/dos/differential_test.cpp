// The day programs in DOSBox against the host model: each run of the table
// goes through the real QORnn.EXE under the harness and through the viewer
// on the PC model with the same document, and the two results must agree
// field by field (screens at every snapshot, streams, files, end, return
// code). All runs of one adapter share one DOSBox launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dosbox_runner.h"
#include "host_session.h"
#include "session.h"

namespace {

using namespace session;

// The document as the deliverable carries it: the 39 header bytes behind the
// entry jump and the records behind the viewer image.
std::vector<uint8_t> document_of(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "/QOR%02d.EXE", day);
  std::ifstream in(std::string(QOR_DOS_PROGRAMS_DIR) + name, std::ios::binary);
  std::vector<uint8_t> exe(std::istreambuf_iterator<char>(in), {});
  const size_t viewer = std::filesystem::file_size(QOR_DOS_VIEWER_IMAGE);
  const size_t image = 16u * (exe.at(8) | exe.at(9) << 8);
  std::vector<uint8_t> document(exe.begin() + image + 3, exe.begin() + image + 42);
  document.insert(document.end(), exe.begin() + image + viewer, exe.end());
  return document;
}

struct Case {
  std::string name;
  Run run;
  // The "^C" echo ends with a line feed on row 24, so the screen scrolls.
  // DOSBox's video BIOS fills the new bottom row in 07h; the model, like the
  // IBM BIOS, takes the attribute at the cursor. Only that row's attributes
  // of the last snapshot are then left out of the comparison.
  bool break_scrolls = false;
};

Run run_of(Script script, std::string tail = "", Adapter adapter = Adapter::ega_colour) {
  Run run;
  run.script = std::move(script);
  run.tail = std::move(tail);
  run.adapter = adapter;
  return run;
}

template <typename F>
Run with(Run run, F change) {
  change(run);
  return run;
}

std::vector<Case> cases() {
  const Step esc = key(0x1B);
  std::vector<Case> c;
  c.push_back({"quit at once", run_of({esc})});
  c.push_back({"paging", run_of({extended(scan::page_down), snapshot(),
                                 extended(scan::end), snapshot(),
                                 extended(scan::page_up), snapshot(),
                                 extended(scan::up), extended(scan::home),
                                 snapshot(), esc})});
  c.push_back({"help box", run_of({extended(scan::f1), snapshot(), esc, snapshot(), esc})});
  c.push_back({"find and repeat", run_of({extended(scan::f7), snapshot(), keys("God\r"),
                                          snapshot(), key('r'), snapshot(),
                                          extended(scan::f2), snapshot(), esc})});
  c.push_back({"page jump", run_of({key('3'), snapshot(), keys("\r"), snapshot(), esc})});
  c.push_back({"mouse", run_of({left_click(), snapshot(), left_press(), snapshot(),
                                left_release(), motion(30), snapshot(), motion(-11),
                                snapshot(), right_click()})});
  c.push_back({"disk copy", run_of({extended(scan::alt_f), snapshot(), key('y'),
                                    snapshot(), esc})});
  c.push_back({"disk copy cannot be created",
               with(run_of({extended(scan::alt_f), key('Y')}),
                    [](Run& r) { r.clone_create_fails = true; })});
  c.push_back({"printout", run_of({extended(scan::alt_h), key('y'), snapshot(), esc})});
  c.push_back({"printer fails", with(run_of({extended(scan::alt_h), key('y')}),
                                     [](Run& r) { r.printer_fails = true; })});
  c.push_back({"standard output mode",
               with(run_of({extended(scan::page_down), key('f'), keys("sin\r"), esc}, " /s"),
                    [](Run& r) { r.redirect_stdout = true; })});
  c.push_back({"pause mode", run_of({key(' '), snapshot(), key(' '), snapshot(),
                                     key(' '), key(' '), key(' '), key(' '),
                                     key(' '), key(' '), key(' '), key(' '),
                                     key(' '), key(' '), key(' '), key(' ')},
                                    " /p")});
  c.push_back({"hard copy", run_of({key('y')}, " /h")});
  c.push_back({"unknown switch", run_of({}, " /q")});
  c.push_back({"retrace switch", run_of({extended(scan::page_down), snapshot(), esc}, " /c")});
  c.push_back({"ctrl-c at the find prompt",
               run_of({extended(scan::f7), keys("ab\x03")}), true});
  c.push_back({"script runs out", run_of({extended(scan::page_down)})});
  c.push_back({"no mouse driver, cga",
               with(run_of({left_click(), extended(scan::down), snapshot(), esc}, "",
                           Adapter::cga),
                    [](Run& r) { r.mouse_driver = false; })});
  c.push_back({"driver without mouse",
               with(run_of({right_click(), extended(scan::down), snapshot(), esc}),
                    [](Run& r) { r.mouse_present = false; })});
  c.push_back({"hercules", run_of({extended(scan::page_down), snapshot(), extended(scan::f1),
                                   snapshot(), esc, key('f'), keys("the\r"), snapshot(),
                                   esc},
                                  "", Adapter::hercules)});
  c.push_back({"hercules standard output",
               run_of({extended(scan::page_down), snapshot(), esc}, " /s", Adapter::hercules)});
  // Every day program: its first and last page, and the disk copy, which
  // holds the whole document.
  for (int day = 1; day <= 31; ++day) {
    c.push_back({"day " + std::to_string(day),
                 with(run_of({snapshot(), extended(scan::end), snapshot(),
                              extended(scan::alt_f), key('y'), esc}),
                      [day](Run& r) { r.day = day; })});
  }
  return c;
}

TEST(DayProgramsInDosbox, AgreeWithTheHostModel) {
  const std::vector<Case> table = cases();
  std::vector<session::Run> runs;
  for (const Case& c : table) runs.push_back(c.run);

  dosbox::Options options;
  options.programs_dir = QOR_DOS_PROGRAMS_DIR;
  options.harness = QOR_DOS_HARNESS;
  options.work_dir = QOR_DOS_WORK_DIR "/differential";
  const std::vector<Result> dos = dosbox::run_sessions(options, runs);

  std::map<int, std::vector<uint8_t>> documents;
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    const session::Run& run = table[i].run;
    if (!documents.count(run.day)) documents[run.day] = document_of(run.day);
    const Result host = host_session::run_on_host(run, documents[run.day]);
    Result on_dos = dos[i];
    EXPECT_NE(on_dos.end, End::timed_out);
    if (table[i].break_scrolls && !on_dos.snapshots.empty() &&
        !host.snapshots.empty()) {
      Snapshot& last = on_dos.snapshots.back();
      for (int column = 0; column < 80; ++column) {
        EXPECT_EQ(last.attribute(24, column), 0x07) << column;
        last.cells[(24 * 80 + column) * 2 + 1] = host.snapshots.back().attribute(24, column);
      }
    }
    const std::optional<std::string> difference = first_difference(on_dos, host);
    EXPECT_FALSE(difference) << "DOSBox vs host: " << *difference;
  }
}

}  // namespace
