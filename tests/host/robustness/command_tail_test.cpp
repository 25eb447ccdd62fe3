// Command tails of every byte: all tails of up to two bytes, every tail of
// three and four bytes over the characters that matter to the switch, a
// seeded sample of three and four arbitrary bytes, and tails at the length
// limit. Each run keeps the rules of every run and takes the path that the
// tail's bytes in the program segment call for: the length byte 0 with CR
// behind it, or 1 with a blank, opens the viewer plainly; a "/" as the second
// character and s, c, p or h as the third select that switch; anything else
// prints the usage text.
#include <random>

#include "robustness.h"

namespace robustness {
namespace {

enum class Path { plain, s, c, p, h, usage };

// The path from the tail area as DOS lays it out: length, text, CR.
Path expected_path(const std::string& typed) {
  uint8_t area[128] = {};
  size_t n = typed.size() < 126 ? typed.size() : 126;
  area[0] = uint8_t(n);
  for (size_t i = 0; i < n; ++i) area[1 + i] = uint8_t(typed[i]);
  area[1 + n] = 0x0D;
  if ((area[0] == 0 && area[1] == 0x0D) || (area[0] == 1 && area[1] == ' ')) {
    return Path::plain;
  }
  if (area[2] == '/') {
    switch (area[3]) {
      case 's': return Path::s;
      case 'c': return Path::c;
      case 'p': return Path::p;
      case 'h': return Path::h;
    }
  }
  return Path::usage;
}

// The broken expectation of a tail's run, or an empty string.
std::string check_tail(const std::string& typed) {
  Case run;
  run.document = &documents().day23;
  run.tail = typed;
  run.redirect_stdout = true;
  run.stream = {key(0x1B)};  // quits the viewer, answers the printer "no"
  Outcome o = run_case(run);
  if (auto rule = broken_rule(o)) return *rule + ": " + describe(run);
  const Path path = expected_path(typed);
  const std::string unknown = "Unknown Parameter.";
  bool ok = o.end == host::RunEnd::terminated;
  switch (path) {
    case Path::usage:
      ok = ok && !o.stream_used_up && o.stdout_bytes.size() == 148 + 18 &&
           o.stdout_bytes.compare(0, 2, "\r\n") == 0 &&
           o.stdout_bytes.compare(148, 18, unknown) == 0;
      break;
    case Path::h:
      ok = ok && o.stream_used_up &&
           o.stdout_bytes == "Printer ready? <y/n>: " && o.printer_bytes.empty();
      break;
    default: {
      const uint8_t direct = path == Path::s || path == Path::p ? 0 : 1;
      ok = ok && o.stream_used_up && o.direct_video == direct &&
           o.no_retrace_wait == (path == Path::c ? 0 : 1) &&
           o.pause_mode == (path == Path::p ? 1 : 0) &&
           o.stdout_bytes.empty() == (direct == 1);
    }
  }
  if (ok) return "";
  static const char* const names[] = {"no switch", "/s", "/c",
                                      "/p", "/h",        "the usage text"};
  return std::string("expected ") + names[int(path)] + ", got flags " +
         std::to_string(o.direct_video) + std::to_string(o.no_retrace_wait) +
         std::to_string(o.pause_mode) + " and " +
         std::to_string(o.stdout_bytes.size()) + " bytes of stdout: " +
         describe(run);
}

void expect_paths(const std::vector<std::string>& tails) {
  size_t broken = 0;
  for (const std::string& t : tails) {
    std::string fault = check_tail(t);
    if (!fault.empty() && ++broken <= 5) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(broken, 0u) << "of " << tails.size() << " tails";
}

TEST(CommandTails, EveryTailOfUpToTwoBytes) {
  std::vector<std::string> tails{""};
  for (int a = 0; a < 256; ++a) {
    tails.push_back(std::string(1, char(a)));
    for (int b = 0; b < 256; ++b) tails.push_back(std::string{char(a), char(b)});
  }
  expect_paths(tails);
}

TEST(CommandTails, EveryThreeAndFourByteTailOverTheSwitchCharacters) {
  const std::string chars = std::string(" \t/-scphSCPHx\r\xFF") + '\0';
  std::vector<std::string> tails;
  for (char a : chars) {
    for (char b : chars) {
      for (char c : chars) {
        tails.push_back(std::string{a, b, c});
        for (char d : chars) tails.push_back(std::string{a, b, c, d});
      }
    }
  }
  expect_paths(tails);
}

TEST(CommandTails, SampleOfThreeAndFourArbitraryBytes) {
  std::mt19937 random(1231);
  std::vector<std::string> tails;
  for (int i = 0; i < 40000; ++i) {
    std::string t(3 + i % 2, ' ');
    for (char& ch : t) ch = char(random() & 0xFF);
    if (i % 4 == 0) t[1] = '/';  // many reach the switch letter
    tails.push_back(t);
  }
  expect_paths(tails);
}

TEST(CommandTails, AtTheCommandLineLimit) {
  std::vector<std::string> tails;
  for (size_t n : {125u, 126u, 127u, 200u, 255u, 300u}) {
    tails.push_back(std::string(n, 'x'));
    tails.push_back(" /s" + std::string(n - 3, 'x'));
    tails.push_back(" /h" + std::string(n - 3, '\r'));
    tails.push_back(std::string(n, '\0'));
  }
  expect_paths(tails);
}

}  // namespace
}  // namespace robustness
