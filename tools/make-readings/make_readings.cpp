// Writes the 31 December day documents (decNN.txt) from the SWORD module
// engKJV2006eb: the reading plan, the clean-up of the module's text to plain
// ASCII, and the layout of the records (dated heading, blank lines, chapter
// headings, verse lines wrapped into continuation lines).
//
// Each record is one LF-ended line of the file, written byte for byte as the
// binder takes it: leading tabs as 09h, the chapter mark as 00h.
#include <swmgr.h>
#include <swmodule.h>
#include <markupfiltmgr.h>
#include <versekey.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The longest record, the opening tab counted as one byte.
constexpr std::size_t max_record = 63;

struct Chapters {
  const char* book;  // the module's English name, e.g. "1 Corinthians"
  int first;
  int last;
};

// Days 335 to 365 of a whole-Bible plan in canonical order, each day ending
// at the chapter end nearest to day x 31,102 / 365 verses.
const std::vector<std::vector<Chapters>> plan = {
    {{"1 Corinthians", 5, 8}},
    {{"1 Corinthians", 9, 11}},
    {{"1 Corinthians", 12, 14}},
    {{"1 Corinthians", 15, 16}},
    {{"2 Corinthians", 1, 4}},
    {{"2 Corinthians", 5, 9}},
    {{"2 Corinthians", 10, 13}},
    {{"Galatians", 1, 3}},
    {{"Galatians", 4, 6}, {"Ephesians", 1, 1}},
    {{"Ephesians", 2, 4}},
    {{"Ephesians", 5, 6}, {"Philippians", 1, 1}},
    {{"Philippians", 2, 4}, {"Colossians", 1, 1}},
    {{"Colossians", 2, 4}, {"1 Thessalonians", 1, 1}},
    {{"1 Thessalonians", 2, 5}},
    {{"2 Thessalonians", 1, 3}, {"1 Timothy", 1, 2}},
    {{"1 Timothy", 3, 6}, {"2 Timothy", 1, 1}},
    {{"2 Timothy", 2, 4}, {"Titus", 1, 1}},
    {{"Titus", 2, 3}, {"Philemon", 1, 1}, {"Hebrews", 1, 2}},
    {{"Hebrews", 3, 7}},
    {{"Hebrews", 8, 10}},
    {{"Hebrews", 11, 12}},
    {{"Hebrews", 13, 13}, {"James", 1, 3}},
    {{"James", 4, 5}, {"1 Peter", 1, 2}},
    {{"1 Peter", 3, 5}, {"2 Peter", 1, 1}},
    {{"2 Peter", 2, 3}, {"1 John", 1, 2}},
    {{"1 John", 3, 5}, {"2 John", 1, 1}, {"3 John", 1, 1}},
    {{"Jude", 1, 1}, {"Revelation", 1, 3}},
    {{"Revelation", 4, 8}},
    {{"Revelation", 9, 13}},
    {{"Revelation", 14, 18}},
    {{"Revelation", 19, 22}},
};

// The name in a heading has no blanks: "1 Corinthians" becomes
// "1.Corinthians".
std::string heading_name(const std::string& book) {
  std::string name = book;
  if (name.size() > 2 && name[0] >= '1' && name[0] <= '3' && name[1] == ' ') {
    name[1] = '.';
  }
  return name;
}

bool starts_with(const std::string& s, std::size_t at, const char* prefix) {
  return s.compare(at, std::strlen(prefix), prefix) == 0;
}

// What the clean-up changed over the whole run, reported with --report so
// that a new quirk of the module shows up as a changed count.
struct Tally {
  int nd_tokens = 0;
  int brackets = 0;
  std::vector<std::string> bracket_verses;
  int trailing_blanks = 0;
};

// Turns the module's plain rendering of one verse into the ASCII text of the
// document: the few non-ASCII characters mapped, the stray "\nd " markup and
// the square brackets deleted, blanks collapsed and trimmed. Anything else
// outside 20h-7Eh is an error, so a new quirk cannot slip through.
std::string clean_verse(const std::string& raw, const std::string& where,
                        Tally& tally) {
  std::string mapped;
  for (std::size_t i = 0; i < raw.size();) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (starts_with(raw, i, "\xE2\x80\x99")) {  // U+2019 right single quote
      mapped += '\'';
      i += 3;
    } else if (starts_with(raw, i, "\xE2\x80\x94")) {  // U+2014 em dash
      mapped += "--";
      i += 3;
    } else if (starts_with(raw, i, "\xC2\xB6")) {  // U+00B6 pilcrow
      i += 2;
    } else if (starts_with(raw, i, "\xC3\xA6")) {  // U+00E6 ae
      mapped += "ae";
      i += 2;
    } else if (starts_with(raw, i, "\xC3\x86")) {  // U+00C6 AE
      mapped += "Ae";
      i += 2;
    } else if (starts_with(raw, i, "\\nd ")) {  // stray divine-name markup
      ++tally.nd_tokens;
      i += 4;
    } else if (c == '[' || c == ']') {
      if (tally.bracket_verses.empty() || tally.bracket_verses.back() != where)
        tally.bracket_verses.push_back(where);
      ++tally.brackets;
      ++i;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      mapped += ' ';
      ++i;
    } else if (c >= 0x20 && c <= 0x7E) {
      mapped += static_cast<char>(c);
      ++i;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02Xh", c);
      throw std::runtime_error(where + ": unexpected byte " + hex +
                               " in the module's text");
    }
  }
  if (!mapped.empty() && mapped.back() == ' ') ++tally.trailing_blanks;
  std::string text;
  for (char c : mapped) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.find('\\') != std::string::npos) {
    throw std::runtime_error(where + ": markup left in the text: " + text);
  }
  if (text.empty()) throw std::runtime_error(where + ": empty verse");
  return text;
}

// Greedy word wrap: the verse line takes as many words as fit in 63 bytes,
// each continuation line likewise.
void wrap_verse(int verse, const std::string& text, const std::string& where,
                std::vector<std::string>& records) {
  std::string line = "\t   " + std::to_string(verse) + ".";
  bool line_has_word = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (line_has_word && line.size() + 1 + word.size() > max_record) {
      records.push_back(line);
      line = "\t ";
    }
    line += ' ';
    line += word;
    line_has_word = true;
    if (line.size() > max_record) {
      throw std::runtime_error(where + ": the word \"" + word +
                               "\" does not fit a line");
    }
  }
  records.push_back(line);
}

std::string right_aligned(int number, std::size_t width) {
  std::string digits = std::to_string(number);
  return std::string(width - digits.size(), ' ') + digits;
}

std::vector<std::string> day_records(sword::SWModule& module, int day,
                                     Tally& tally) {
  std::vector<std::string> records;
  records.push_back("\t\t\t\t" + std::string(day < 10 ? 3 : 2, ' ') +
                    "December " + std::to_string(day));
  records.push_back(" ");
  records.push_back(" ");
  for (const Chapters& part : plan[day - 1]) {
    for (int chapter = part.first; chapter <= part.last; ++chapter) {
      sword::VerseKey key;
      key.setAutoNormalize(false);
      key.setText((std::string(part.book) + " " + std::to_string(chapter) +
                   ":1").c_str());
      if (key.popError() || key.getChapter() != chapter) {
        throw std::runtime_error(std::string("no chapter ") + part.book +
                                 " " + std::to_string(chapter));
      }
      records.push_back(" ");
      records.push_back(std::string("\t \0", 3) + heading_name(part.book) +
                        right_aligned(chapter, 4));
      records.push_back(" ");
      int verses = key.getVerseMax();
      for (int verse = 1; verse <= verses; ++verse) {
        key.setVerse(verse);
        module.setKey(key);
        std::string where = std::string(part.book) + " " +
                            std::to_string(chapter) + ":" +
                            std::to_string(verse);
        std::string raw = module.renderText().c_str();
        wrap_verse(verse, clean_verse(raw, where, tally), where, records);
      }
    }
  }
  records.push_back(" ");
  return records;
}

// Compares the file `reference` with the freshly written `fresh`; returns
// an empty string when they are the same bytes, else what differs.
std::string compare_files(const std::string& reference,
                          const std::string& fresh) {
  std::ifstream a(reference, std::ios::binary);
  if (!a) return reference + ": missing";
  std::ifstream b(fresh, std::ios::binary);
  std::string line_a;
  std::string line_b;
  for (std::size_t line = 1;; ++line) {
    bool more_a = static_cast<bool>(std::getline(a, line_a));
    bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) break;
    if (more_a != more_b || line_a != line_b || a.eof() != b.eof()) {
      return reference + ":" + std::to_string(line) +
             ": differs from the regenerated " + fresh;
    }
  }
  return {};
}

int usage() {
  std::cerr << "usage: make-readings [--report] [--compare REFDIR] OUTDIR\n"
               "Writes OUTDIR/dec01.txt .. dec31.txt from the SWORD module "
               "engKJV2006eb.\n"
               "--report prints the lines and bytes of records of each day.\n"
               "--compare then compares each file byte for byte with the one "
               "in REFDIR,\n"
               "names the first differing line of each and fails if any "
               "differs.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool report = false;
  std::string outdir;
  std::string refdir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--report") {
      report = true;
    } else if (arg == "--compare" && i + 1 < argc) {
      refdir = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else if (outdir.empty()) {
      outdir = arg;
    } else {
      return usage();
    }
  }
  if (outdir.empty()) return usage();

  try {
    sword::SWMgr manager(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    sword::SWModule* module = manager.getModule("engKJV2006eb");
    if (module == nullptr) {
      throw std::runtime_error(
          "the SWORD module engKJV2006eb is not installed (sword-text-kjv)");
    }
    std::filesystem::create_directories(outdir);
    Tally tally;
    std::size_t all_lines = 0;
    int differing = 0;
    for (int day = 1; day <= 31; ++day) {
      std::vector<std::string> records = day_records(*module, day, tally);
      char name[16];
      std::snprintf(name, sizeof name, "dec%02d.txt", day);
      std::string path = outdir + "/" + name;
      std::ofstream out(path, std::ios::binary);
      std::size_t bytes = 0;
      std::size_t longest = 0;
      for (const std::string& record : records) {
        out << record << '\n';
        bytes += record.size();
        longest = std::max(longest, record.size());
      }
      out.close();
      if (!out) throw std::runtime_error("cannot write " + path);
      all_lines += records.size();
      if (!refdir.empty()) {
        std::string fault = compare_files(refdir + "/" + name, path);
        if (!fault.empty()) {
          std::cerr << fault << "\n";
          ++differing;
        }
      }
      if (report) {
        std::printf("%s: %zu lines, %zu bytes of records, longest %zu\n",
                    name, records.size(), bytes, longest);
      }
    }
    if (report) {
      std::printf("%zu lines in all; removed %d \\nd tokens, %d brackets; "
                  "%d verses ended in blanks\n",
                  all_lines, tally.nd_tokens, tally.brackets,
                  tally.trailing_blanks);
      for (const std::string& verse : tally.bracket_verses) {
        std::printf("brackets removed in %s\n", verse.c_str());
      }
    }
    if (differing != 0) {
      std::cerr << "make-readings: " << differing
                << " of the 31 readings differ from a fresh run\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "make-readings: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
