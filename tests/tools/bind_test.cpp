// The 31 readings as the binder sees them, the host image that the build
// generates, and the bind command line: what it writes, and that a failed
// run writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docformat.h"

extern const unsigned char qor_document_image[];
extern const unsigned int qor_document_image_size;

namespace fs = std::filesystem;

namespace {

std::string reading(int day) {
  char name[16];
  std::snprintf(name, sizeof name, "/dec%02d.txt", day);
  return std::string(QOR_READINGS_DIR) + name;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder for one test.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::path(QOR_TEST_SCRATCH) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct BindResult {
  int status;
  std::string stderr_text;
};

BindResult run_bind(const std::string& args, const fs::path& dir) {
  fs::path err = dir / "stderr.txt";
  std::string command = std::string(QOR_BIND_PATH) + " " + args + " 2>" +
                        err.string() + " >/dev/null";
  int raw = std::system(command.c_str());
  BindResult run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(err)};
  fs::remove(err);
  return run;
}

TEST(Readings, AllDaysKeepTheConventions) {
  std::size_t all_lines = 0;
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE(day);
    std::vector<docformat::Record> records = docformat::read_reading(reading(day));
    EXPECT_NO_THROW(docformat::check_conventions(records, reading(day), day));
    std::size_t chapters = 0;
    std::size_t longest = 0;
    for (const auto& r : records) {
      chapters += r.find('\0') != std::string::npos;
      longest = std::max(longest, r.size());
    }
    EXPECT_GE(chapters, 2u);
    EXPECT_LE(chapters, 5u);
    EXPECT_EQ(longest, 63u);
    EXPECT_GE(records.size(), 186u);
    EXPECT_LE(records.size(), 310u);
    all_lines += records.size();
  }
  EXPECT_EQ(all_lines, 7415u);
}

TEST(HostImage, GeneratedSourceHoldsTheDocumentImage) {
  auto expected =
      docformat::document_image(23, docformat::read_reading(reading(23)));
  ASSERT_EQ(qor_document_image_size, expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(
                qor_document_image, qor_document_image + qor_document_image_size),
            expected);
}

TEST(BindCli, ExeIsTheLibrarysDeliverable) {
  fs::path dir = scratch("exe");
  std::vector<std::uint8_t> viewer(0x200, 0xC3);
  std::fill(viewer.begin() + 3, viewer.begin() + 42, 0);
  std::ofstream(dir / "viewer.img", std::ios::binary)
      .write(reinterpret_cast<const char*>(viewer.data()), viewer.size());
  BindResult run = run_bind("--exe " + (dir / "viewer.img").string() +
                         " --day 9 --conventions " + reading(9) + " -o " +
                         (dir / "QOR09.EXE").string(),
                     dir);
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  auto expected = docformat::deliverable(
      viewer, 9, docformat::read_reading(reading(9)), "", "");
  EXPECT_EQ(slurp(dir / "QOR09.EXE"),
            std::string(expected.begin(), expected.end()));
}

TEST(BindCli, FailedRunsWriteNoFile) {
  fs::path dir = scratch("fail");
  std::ofstream(dir / "viewer.img", std::ios::binary) << std::string(64, '\0');
  std::ofstream(dir / "bad.txt", std::ios::binary) << "ok\n" << std::string(255, 'x') << "\n";
  std::ofstream(dir / "open.txt", std::ios::binary) << "no final LF";
  const std::string out = (dir / "OUT").string();
  const std::string img = (dir / "viewer.img").string();
  const std::string bad = (dir / "bad.txt").string();
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"--exe " + img + " --day 1 " + bad + " -o " + out, 1,
       bad + ":2: the line has 255 bytes"},
      {"--host-image --day 1 " + bad + " -o " + out, 1, bad + ":2:"},
      {"--check " + reading(1) + " " + (dir / "open.txt").string(), 1,
       "open.txt:1: the last line does not end with LF"},
      {"--host-image --day 2 --conventions " + reading(1) + " -o " + out, 1,
       "names December 1, not December 2"},
      {"--exe " + (dir / "none.img").string() + " --day 1 " + reading(1) +
           " -o " + out, 1, "none.img: cannot open the file"},
      {"--host-image --day 1 " + reading(1) + " -o " + (dir / "no/dir/x").string(),
       1, "cannot create the file"},
      {"--host-image --day 32 " + reading(1) + " -o " + out, 2,
       "a day from 1 to 31"},
      {"--check --exe " + img + " " + reading(1), 2, "one mode only"},
      {reading(1), 2, "give --check, --exe or --host-image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    BindResult run = run_bind(c.args, dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos)
        << run.stderr_text;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"bad.txt", "open.txt", "viewer.img"}));
  }
  EXPECT_EQ(run_bind("--check --conventions " + reading(1) + " " + reading(31), dir)
                .status,
            0);
}

}  // namespace
