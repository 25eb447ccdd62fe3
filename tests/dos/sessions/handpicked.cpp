// The hand-picked table. Every script ends with Esc or in a way the feature
// gives (usage text, hard copy, write error, end of pause mode), so each run
// also shows that the program ends cleanly there.
#include "handpicked.h"

#include <cstdio>

namespace dos_sessions {

using namespace session;

std::string handpicked_name(const std::string& what, Adapter adapter) {
  return what + " [" + adapter_name(adapter) + "]";
}

namespace {

struct Builder {
  std::vector<NamedRun> table;

  // One run per machine (or on the machines given).
  template <typename F>
  void add(const std::string& what, Script script, F set_up,
           std::vector<Adapter> adapters = {all_adapters, all_adapters + 3}) {
    for (Adapter adapter : adapters) {
      Run run;
      run.script = script;
      run.adapter = adapter;
      set_up(run);
      table.push_back({handpicked_name(what, adapter), run});
    }
  }
  void add(const std::string& what, Script script) {
    add(what, std::move(script), [](Run&) {});
  }
};

// A script with a snapshot behind every step.
Script snapped(const Script& steps) {
  Script out;
  for (const Step& step : steps) {
    out.push_back(step);
    out.push_back(snapshot());
  }
  return out;
}

Step ext(uint8_t scan_code) { return extended(scan_code); }

auto tail(std::string text) {
  return [text](Run& r) { r.tail = text; };
}

}  // namespace

std::vector<NamedRun> handpicked_sessions() {
  const Step esc = key(0x1B);
  Builder b;

  // Every day program opens on its first page and quits on Esc.
  for (int day = 1; day <= 31; ++day) {
    char what[32];
    std::snprintf(what, sizeof what, "QOR%02d opens and quits", day);
    b.add(what, {snapshot(), esc}, [day](Run& r) { r.day = day; });
  }

  // The command tail: a tail of no accepted form, and the hard copy.
  b.add("QOR23 usage", {}, [](Run& r) {
    r.tail = " /x";
    r.redirect_stdout = true;
  });
  b.add("QOR23 usage on the screen", {}, tail(" /x"));
  b.add("QOR23 hard copy", {key('y')}, [](Run& r) {
    r.tail = " /h";
    r.redirect_stdout = true;
  });
  b.add("QOR23 hard copy on the screen", {key('Y')}, tail(" /h"));
  b.add("QOR23 hard copy declined", {key('n')}, tail(" /h"));
  b.add("QOR23 hard copy declined by a click", {left_click()}, tail(" /h"));

  // Standard-output mode: the page text through handle 1.
  b.add("QOR23 standard output",
        {ext(scan::page_down), ext(scan::down), snapshot(), ext(scan::end), esc},
        [](Run& r) {
          r.tail = " /s";
          r.redirect_stdout = true;
        });

  // Keys and mouse, a snapshot after each.
  b.add("QOR23 keys and mouse",
        snapped({ext(scan::page_down), ext(scan::page_up), ext(scan::down),
                 ext(scan::up), ext(scan::end), ext(scan::home), key('5'),
                 key('\r'), key('1'), key('5'), key('\r'), left_click(), left_press(), left_release(),
                 motion(30), motion(-11), motion(10), ext(scan::f4),
                 ext(scan::page_down), right_click()}));

  // Find, repeat, the chapter jump and the mark search; the highlight is
  // in the cells' attributes.
  b.add("QOR23 find and repeat",
        snapped({ext(scan::f7), keys("God\r"), key('r'), ext(scan::f8), key('R'),
                 ext(scan::page_down), key('f'), keys("LUST\r"), esc}));
  b.add("QOR23 chapter jump",
        snapped({ext(scan::f2), ext(scan::f2), ext(scan::f2), ext(scan::f2),
                 ext(scan::f3), esc}));
  b.add("QOR23 find wraps from the end",
        snapped({ext(scan::end), key('F'), keys("whence\r"), key('r'), esc}));
  b.add("QOR23 find not found", snapped({key('f'), keys("xyzzy\r"), esc}));
  b.add("QOR23 find entry edited",
        snapped({key('f'), keys("ab\x08\x08sin\x1B"), key('f'),
                 keys("abcdefghijkl"), key('f'), keys(std::string("\0\x48wars\r", 7)), esc}));

  // The help box, the disk copy and the printout.
  b.add("QOR23 help box",
        snapped({ext(scan::page_down), ext(scan::f1), esc, ext(scan::f1),
                 ext(scan::page_down), left_click(), esc, esc}));
  b.add("QOR23 disk copy",
        snapped({ext(scan::page_down), ext(scan::alt_f), key('y'), esc}));
  b.add("QOR23 disk copy declined", snapped({ext(scan::alt_f), key('n'), esc}));
  b.add("QOR23 printout", snapped({ext(scan::alt_h), key('Y'), esc}));
  b.add("QOR23 disk copy cannot be created", {ext(scan::alt_f), key('y')},
        [](Run& r) { r.clone_create_fails = true; });
  b.add("QOR23 printer fails", {ext(scan::alt_h), key('y')},
        [](Run& r) { r.printer_fails = true; });
  b.add("QOR23 printer fails, stdout redirected", {ext(scan::alt_h), key('y')},
        [](Run& r) {
          r.printer_fails = true;
          r.redirect_stdout = true;
        });

  // Pause mode through the short day: the first page, then one page per
  // key; the key after the last page ends the program.
  Script pause = {snapshot()};
  for (int page = 1; page < 8; ++page) {
    pause.push_back(key(' '));
    pause.push_back(snapshot());
  }
  pause.push_back(key(' '));
  b.add("pause mode", pause, [](Run& r) {
    r.day = pause_day;
    r.tail = " /p";
  });
  b.add("pause mode, stdout redirected", pause, [](Run& r) {
    r.day = pause_day;
    r.tail = " /p";
    r.redirect_stdout = true;
  });
  b.add("pause mode quit", {ext(scan::page_down), snapshot(), esc}, [](Run& r) {
    r.day = pause_day;
    r.tail = " /p";
  });

  // Waiting for retrace: only the colour card of svga_s3 shows it.
  b.add("QOR23 retrace wait",
        snapped({ext(scan::page_down), key('f'), keys("sin\r"), esc}), tail(" /c"),
        {Adapter::ega_colour});
  return b.table;
}

}  // namespace dos_sessions
