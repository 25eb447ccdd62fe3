// The generator. Every entry into an edit field (the page and find prompts,
// which read the keyboard alone) is one keys step that also ends the entry,
// so no mouse step ever waits behind a prompt and no run stalls. Ctrl-C is
// left out: it ends a run wherever DOS looks for it, which the hand-picked
// and the break tests cover.
#include "generated.h"

#include <random>

namespace dos_sessions {

using namespace session;

namespace {

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // 0 to n - 1. std::mt19937 is the same on every library; the modulo bias
  // is of no interest here.
  int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  bool percent(int p) { return below(100) < p; }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937 engine_;
};

// A word of the day's reading, in the case it is written or folded, or a few
// letters that need not occur anywhere.
std::string find_text(Random& random, int day) {
  if (random.percent(25)) {
    std::string letters;
    for (int n = 1 + random.below(5); n > 0; --n) letters += char('a' + random.below(26));
    return letters;
  }
  const std::vector<std::string>& records = day_records(day);
  const std::string& line = records[size_t(random.below(int(records.size())))];
  std::vector<std::string> words;
  std::string word;
  for (char c : line + ' ') {
    if (c == ' ' || c == '\t' || c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (words.empty()) return "the";
  std::string text = words[size_t(random.below(int(words.size())))];
  if (random.percent(30) && text.size() < 8) {  // two words, with the blank
    text += ' ' + words[size_t(random.below(int(words.size())))];
  }
  if (random.percent(30)) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
  }
  return text;
}

// The bytes of one entry into a field of `capacity` characters: `wanted`,
// with now and then a key the field drops or a backspace, ended by Enter or
// Esc unless the field fills up and ends it by itself.
std::string entry(Random& random, const std::string& wanted, int capacity, bool digits) {
  static const char dropped_any[] = {'\x01', '\x09', '\x1A', '\x80', '\xE1', '\xFF'};
  std::string bytes;
  int stored = 0;
  for (char c : wanted) {
    if (random.percent(8)) {
      const int kind = random.below(3);
      if (kind == 0) {
        bytes += random.pick(dropped_any);
      } else if (kind == 1) {
        bytes += '\0';
        bytes += char(scan::down);  // an extended key: both bytes dropped
      } else if (digits) {
        bytes += 'x';
      } else if (stored > 0 && stored + 1 < capacity) {
        bytes += "z\b\b";  // one stored and rubbed out, and one more
        --stored;
      }
    }
    bytes += c;
    if (++stored == capacity) return bytes;
  }
  if (random.percent(5)) bytes += '\b';
  bytes += random.percent(85) ? '\r' : '\x1B';
  return bytes;
}

// An answer to a yes-or-no question, or any other event that says no.
Step answer(Random& random) {
  switch (random.below(9)) {
    case 0: case 1: return key('y');
    case 2: return key('Y');
    case 3: return extended(scan::shift_f6);  // scan code 59h: yes too
    case 4: return key('n');
    case 5: return key('\r');
    case 6: return key(0x1B);
    case 7: return left_click();
    default: return motion(int16_t(random.percent(50) ? 25 : -25));
  }
}

// One command of the viewer, as one or more steps. `left_down` follows the
// left button: a button that is down is let go before it is pressed again,
// since no mouse can report a second press of a button still held.
void add_command(Random& random, const Run& run, Script& script, bool& left_down) {
  auto let_go = [&] {
    if (left_down) script.push_back(left_release());
    left_down = false;
  };
  static const uint8_t moves[] = {scan::page_down, scan::page_down, scan::page_up,
                                  scan::down,      scan::up,        scan::home,
                                  scan::end};
  static const uint8_t no_commands[] = {scan::f4, scan::left, scan::right, scan::shift_f6,
                                        scan::alt_2, 0x3F /* F5 */};
  const int choice = random.below(100);
  if (choice < 30) {
    script.push_back(extended(random.pick(moves)));
  } else if (choice < 35) {
    script.push_back(extended(random.pick(no_commands)));
  } else if (choice < 43) {  // page jump: the key that opens the prompt, then the page
    static const char openers[] = {'0', '3', '7', '9', '\x81', '\xE4'};
    script.push_back(key(uint8_t(random.pick(openers))));
    std::string page;
    for (int n = random.below(4); n > 0; --n) page += char('0' + random.below(10));
    if (random.percent(50) && !page.empty()) page = std::to_string(1 + random.below(12));
    script.push_back(keys(entry(random, page, 3, true)));
  } else if (choice < 56) {  // find
    static const char openers[] = {'f', 'F', 'f'};
    if (random.percent(30)) {
      script.push_back(extended(scan::f7));
    } else {
      script.push_back(key(uint8_t(random.pick(openers))));
    }
    std::string text = random.percent(5) ? "" : find_text(random, run.day);
    if (text.size() > 12) text.resize(12);
    script.push_back(keys(entry(random, text, 12, false)));
  } else if (choice < 64) {  // repeat
    static const Step repeats[] = {key('r'), key('R'), extended(scan::f8)};
    script.push_back(random.pick(repeats));
  } else if (choice < 70) {
    script.push_back(extended(random.percent(80) ? scan::f2 : scan::f3));
  } else if (choice < 74) {  // the help box: a few events it drops, then Esc
    script.push_back(extended(scan::f1));
    for (int n = random.below(3); n > 0; --n) {
      if (random.percent(50)) {
        script.push_back(extended(scan::page_down));
      } else {
        let_go();
        script.push_back(left_click());
      }
    }
    script.push_back(run.mouse_present && random.percent(30) ? right_click() : key(0x1B));
  } else if (choice < 78) {
    script.push_back(extended(random.percent(60) ? scan::alt_f : scan::alt_h));
    let_go();
    script.push_back(answer(random));
  } else if (choice < 84) {
    let_go();
    script.push_back(left_click());
  } else if (choice < 87) {  // a press held over a poll, let go now or later
    let_go();
    script.push_back(left_press());
    left_down = true;
    if (random.percent(70)) let_go();
  } else if (choice < 93) {
    static const int16_t moves_dy[] = {5, 10, 11, 30, 200, -5, -10, -11, -40};
    script.push_back(motion(random.pick(moves_dy)));
  } else if (choice < 95) {
    let_go();
    for (const Step& step : left_and_right_click()) script.push_back(step);
  } else {  // an ordinary character that is no command
    static const char others[] = {'x', ' ', '\r', 'q', '\x7F'};
    script.push_back(key(uint8_t(random.pick(others))));
  }
}

Run make_run(Random& random) {
  Run run;
  run.day = random.percent(50) ? 23 : 1 + random.below(31);
  static const Adapter adapters[] = {Adapter::ega_colour, Adapter::cga, Adapter::hercules};
  run.adapter = random.pick(adapters);
  const int mouse = random.below(100);
  run.mouse_driver = mouse >= 7;
  run.mouse_present = mouse >= 15;
  run.printer_fails = random.percent(6);
  run.clone_create_fails = random.percent(6);

  const int mode = random.below(100);
  if (mode < 8) {
    run.tail = " ";
  } else if (mode < 20) {
    run.tail = random.percent(80) ? " /s" : "\t/s";
    run.redirect_stdout = true;
  } else if (mode < 26) {
    run.tail = " /c";
  } else if (mode < 34) {
    run.tail = " /p";
    run.redirect_stdout = random.percent(60);
  } else if (mode < 40) {
    run.tail = random.percent(70) ? " /h" : " /hx";
    run.redirect_stdout = random.percent(50);
  } else if (mode < 44) {
    static const char* bad[] = {" /x", " /S", " -s", "/s", "  ", " /", "\t", " /H"};
    run.tail = random.pick(bad);
    run.redirect_stdout = random.percent(50);
  } else if (mode >= 90) {
    run.redirect_stdout = true;  // the dialogs' questions into the file
  }

  if (run.tail.find("/h") != std::string::npos) {
    run.script.push_back(answer(random));
    return run;
  }
  const bool pause = run.tail == " /p";
  bool left_down = false;
  for (int n = 2 + random.below(pause ? 10 : 16); n > 0; --n) {
    if (pause) {
      static const Step any[] = {key(' '), extended(scan::page_up), left_click(),
                                 motion(40), key('7')};
      run.script.push_back(random.pick(any));
    } else {
      add_command(random, run, run.script, left_down);
    }
    if (random.percent(50)) run.script.push_back(snapshot());
  }
  if (random.percent(70)) {
    run.script.push_back(run.mouse_present && random.percent(25) ? right_click() : key(0x1B));
  }
  return run;
}

}  // namespace

std::vector<NamedRun> generated_sessions(uint32_t seed, int count) {
  std::vector<NamedRun> table;
  for (int n = 0; n < count; ++n) {
    // Each session from its own seed, so that one can be made again alone.
    Random random(seed + 0x9E3779B9u * static_cast<uint32_t>(n));
    table.push_back({"generated session " + std::to_string(n) + " of seed " +
                         std::to_string(seed),
                     make_run(random)});
  }
  return table;
}

}  // namespace dos_sessions
