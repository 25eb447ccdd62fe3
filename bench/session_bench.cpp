// Times whole scripted sessions of day 23 on the host model (no sanitizers):
// a session of 1,000 keys (page down, page up, find and find again) against
// the bare session that opens the viewer and quits. Prints one line:
//   <seconds of the long session> <seconds of the bare one> <their ratio>
// each the best of the given number of repetitions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docformat.h"
#include "host_session.h"

namespace {

double best_of(int repetitions, const session::Run& run,
               const std::vector<uint8_t>& document) {
  double best = 1e9;
  for (int i = 0; i < repetitions; ++i) {
    auto start = std::chrono::steady_clock::now();
    session::Result result = host_session::run_on_host(run, document);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result.end != session::End::terminated) {
      std::fprintf(stderr, "the session did not end by its own exit\n");
      std::exit(1);
    }
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 20;
  const std::vector<uint8_t> document = docformat::document_image(
      23, docformat::read_reading(std::string(QOR_READINGS_DIR) + "/dec23.txt"));
  using namespace session;

  Run bare;
  bare.script = {key(0x1B)};

  // 1,000 keys: 47 rounds of 21 (six page downs, six page ups, a find of a
  // word typed into the prompt, three finds again), 12 page downs and Esc.
  Run long_session;
  Script& s = long_session.script;
  for (int round = 0; round < 47; ++round) {
    for (int i = 0; i < 6; ++i) s.push_back(extended(scan::page_down));
    for (int i = 0; i < 6; ++i) s.push_back(extended(scan::page_up));
    s.push_back(extended(scan::f7));
    for (char c : std::string("lord\r")) s.push_back(key(uint8_t(c)));
    for (int i = 0; i < 3; ++i) s.push_back(extended(scan::f8));
  }
  for (int i = 0; i < 12; ++i) s.push_back(extended(scan::page_down));
  s.push_back(key(0x1B));

  const double full = best_of(repetitions, long_session, document);
  const double base = best_of(repetitions, bare, document);
  std::printf("%.6f %.6f %.1f\n", full, base, full / base);
  return 0;
}
