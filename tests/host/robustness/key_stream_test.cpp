// Key and mouse streams of every kind on the viewer: each ordinary byte and
// each scan code, button and motion steps, in every place that reads input,
// and long random streams over the documents at the format limits. Every run
// must end by the viewer's own exit (return code 0), a break, or its stream
// running out, and write text memory only on the screen and in its fills.
#include <random>

#include "robustness.h"

namespace robustness {
namespace {

using Kind = Event::Kind;
using session::Adapter;

// A place that reads input, reached from the start of a run.
struct Context {
  const char* name;
  std::string tail;
  Stream lead;  // the events that bring the viewer there
  Adapter adapter = Adapter::ega_colour;
  bool mouse_present = true;
};

std::vector<Context> contexts() {
  using namespace session::scan;
  return {
      {"first page", "", {}},
      {"last page", "", {extended(end), extended(page_down)}},
      {"find prompt", "", {extended(f7)}},
      {"find prompt, part typed", "", {key('f'), key('L'), key('o')}},
      {"page field", "", {key('1')}},
      {"page field, full", "", {key('9'), key('9')}},
      {"help box", "", {extended(f1)}},
      {"disk copy question", "", {extended(alt_f)}},
      {"printer question", "", {extended(alt_h)}},
      {"hard copy question", " /h", {}},
      {"standard output", " /s", {extended(page_down)}},
      {"pause mode", " /p", {}},
      {"retrace wait", " /c", {}},
      {"monochrome", "", {extended(page_down)}, Adapter::hercules},
      {"colour without EGA, no mouse", "", {}, Adapter::cga, false},
  };
}

// What follows the key under test: the viewer must still answer, and quit
// on the closing Esc keys.
Stream continuation() {
  using namespace session::scan;
  return {key('\r'), extended(page_down), extended(f8), extended(up),
          mouse(Kind::left_click), motion(-30), key(0x1B), key(0x1B)};
}

Case run_of(const Context& c, const std::vector<uint8_t>& document,
            const Stream& middle) {
  Case run;
  run.document = &document;
  run.tail = c.tail;
  run.adapter = c.adapter;
  run.mouse_present = c.mouse_present;
  run.stream = c.lead;
  run.stream.insert(run.stream.end(), middle.begin(), middle.end());
  Stream rest = continuation();
  run.stream.insert(run.stream.end(), rest.begin(), rest.end());
  return run;
}

TEST(KeyStreams, EveryByteAndEveryScanCodeWhereverInputIsRead) {
  const auto& doc = documents().day23;
  std::vector<Case> cases;
  for (const Context& c : contexts()) {
    for (int b = 0; b < 256; ++b) {
      cases.push_back(run_of(c, doc, {key(uint8_t(b))}));
      cases.push_back(run_of(c, doc, {extended(uint8_t(b))}));
      // The same byte twice: a second field character, a second command.
      cases.push_back(run_of(c, doc, {key(uint8_t(b)), key(uint8_t(b))}));
    }
  }
  expect_rules_kept(cases, true);
}

TEST(MouseStreams, ButtonStepsAndMotionWhereverInputIsRead) {
  static const Kind buttons[] = {Kind::left_press,  Kind::left_release,
                                 Kind::right_press, Kind::right_release,
                                 Kind::left_click,  Kind::right_click};
  std::vector<Stream> middles;
  // Every sequence of up to three button steps, held buttons included.
  for (Kind a : buttons) {
    middles.push_back({mouse(a)});
    for (Kind b : buttons) {
      middles.push_back({mouse(a), mouse(b)});
      for (Kind c : buttons) middles.push_back({mouse(a), mouse(b), mouse(c)});
    }
  }
  // Motion on both sides of the threshold, up to the counter's extremes,
  // alone and added up over several steps.
  for (int dy = -60; dy <= 60; ++dy) middles.push_back({motion(int16_t(dy))});
  for (int dy : {-32768, -32767, -10000, -1000, 1000, 10000, 32766, 32767}) {
    middles.push_back({motion(int16_t(dy))});
    middles.push_back({motion(int16_t(dy)), motion(int16_t(dy))});
  }
  middles.push_back({motion(5), motion(5), motion(1)});
  middles.push_back({mouse(Kind::left_press), motion(40), mouse(Kind::left_click)});

  std::vector<Case> cases;
  for (const Context& c : contexts()) {
    for (const Stream& m : middles) {
      cases.push_back(run_of(c, documents().day23, m));
    }
  }
  expect_rules_kept(cases, true);
}

// Long random streams: per row a document and a seed; the tail, the adapter
// and the mouse are drawn per run.
struct RandomRow {
  const char* name;
  const std::vector<uint8_t>* document;
  unsigned seed;
  int runs;
  size_t length;
  bool quits = true;  // false: no Esc, right button or break in the stream
};

void PrintTo(const RandomRow& row, std::ostream* out) { *out << row.name; }

class RandomStreams : public ::testing::TestWithParam<RandomRow> {};

TEST_P(RandomStreams, KeepEveryRule) {
  const RandomRow& row = GetParam();
  std::mt19937 random(row.seed);
  static const char* const tails[] = {"", " /s", " /c", " /p", "", ""};
  static const Adapter adapters[] = {Adapter::ega_colour, Adapter::ega_colour,
                                     Adapter::cga, Adapter::hercules};
  std::vector<Case> cases;
  for (int i = 0; i < row.runs; ++i) {
    Case run;
    run.document = row.document;
    run.tail = tails[random() % 6];
    run.adapter = adapters[random() % 4];
    run.mouse_present = random() % 5 != 0;
    run.redirect_stdout = random() % 4 == 0;
    run.printer_fails = random() % 8 == 0;
    run.create_fails = random() % 8 == 0;
    if (!row.quits) {  // nothing that ends the run before its stream does
      if (run.tail == " /p") run.tail = " /s";
      run.printer_fails = run.create_fails = false;
    }
    run.stream = random_stream(random, row.length, row.quits);
    cases.push_back(std::move(run));
  }
  expect_rules_kept(cases);
}

const Documents& d = documents();
INSTANTIATE_TEST_SUITE_P(
    Documents, RandomStreams,
    ::testing::Values(
        RandomRow{"day23", &d.day23, 2301, 2000, 1000},
        RandomRow{"day23_long", &d.day23, 2302, 50, 50000, false},
        RandomRow{"empty", &d.empty, 1, 300, 500},
        RandomRow{"one_line", &d.one_line, 2, 300, 500},
        RandomRow{"lines_6143", &d.lines_6143, 6143, 200, 1000},
        RandomRow{"lines_6144", &d.lines_6144, 6144, 200, 1000},
        RandomRow{"lines_32767", &d.lines_32767, 32767, 100, 1000},
        RandomRow{"long_records", &d.long_records, 254, 500, 1000},
        RandomRow{"full_expansions", &d.full_expansions, 128, 500, 1000}),
    [](const ::testing::TestParamInfo<RandomRow>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace robustness
