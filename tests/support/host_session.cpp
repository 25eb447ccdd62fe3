// Whole viewer runs on the host model, fed by a script.
#include "host_session.h"

#include <cstring>

#include "find.h"
#include "lifecycle.h"

namespace host_session {

using Kind = session::Step::Kind;

bool ScriptInput::wait(host::Machine& machine) {
  // A key is wanted while the program will not read the mouse before it has
  // one: nothing may be fed, and nothing else will happen.
  if (machine.mouse_input_waiting() && !machine.keys_waiting()) {
    machine.stop(host::RunEnd::stalled);
  }
  bool applied = false;
  while (next_ < script_.size() && !machine.keys_waiting() &&
         !machine.mouse_input_waiting()) {
    apply(script_[next_++], machine);
    applied = true;
  }
  return applied;
}

void ScriptInput::apply(const session::Step& step, host::Machine& m) {
  switch (step.kind) {
    case Kind::keys: m.push_keys(step.bytes); break;
    case Kind::left_press: m.mouse_press(0); break;
    case Kind::left_release: m.mouse_release(0); break;
    case Kind::right_press: m.mouse_press(1); break;
    case Kind::right_release: m.mouse_release(1); break;
    case Kind::motion: m.mouse_move(step.dy); break;
    case Kind::snapshot:
      if (snapshots_ != nullptr) snapshots_->push_back(take_snapshot(m));
      break;
    case Kind::left_click:
      m.mouse_press(0);
      m.mouse_release(0);
      break;
    case Kind::right_click:
      m.mouse_press(1);
      m.mouse_release(1);
      break;
    case Kind::left_and_right_click:
      m.mouse_press(0);
      m.mouse_release(0);
      m.mouse_press(1);
      m.mouse_release(1);
      break;
  }
}

session::Snapshot take_snapshot(const host::Machine& machine) {
  session::Snapshot s;
  std::memcpy(s.cells, machine.screen(), sizeof s.cells);
  s.cursor_row = machine.cursor_row();
  s.cursor_column = machine.cursor_column();
  s.cursor_start = machine.cursor_start();
  s.cursor_end = machine.cursor_end();
  s.border = machine.border();
  return s;
}

host::MachineConfig adapter_config(session::Adapter adapter) {
  host::MachineConfig c;
  switch (adapter) {
    case session::Adapter::ega_colour:
      c.ega = host::EgaAnswer::colour;
      c.equipment_word = 0xD026;
      break;
    case session::Adapter::cga:
      c.ega = host::EgaAnswer::none;
      c.equipment_word = 0xD026;
      break;
    case session::Adapter::hercules:
      c.ega = host::EgaAnswer::none;
      c.equipment_word = 0xD036;
      c.monochrome_display = true;
      c.cursor_start = 0x0B;
      c.cursor_end = 0x0C;
      c.retrace_toggles = false;
      break;
  }
  return c;
}

host::MachineConfig config_for(const session::Run& run) {
  host::MachineConfig c = adapter_config(run.adapter);
  c.mouse_driver = run.mouse_driver;
  c.mouse_present = run.mouse_present;
  return c;
}

void show_blank_screen(host::Machine& machine) {
  host::TextMemory& text = machine.text();
  for (uint16_t offset = 0; offset < host::visible_bytes; offset += 2) {
    text.write(text.displayed_segment(), offset, ' ');
    text.write(text.displayed_segment(), uint16_t(offset + 1), 0x07);
  }
  text.reset_counters();
}

void reset_viewer_records() {
  viewer_state = ViewerState{};
  find_state = FindState{};
}

session::End end_of(host::RunEnd end) {
  switch (end) {
    case host::RunEnd::terminated: return session::End::terminated;
    case host::RunEnd::input_exhausted: return session::End::script_ended;
    case host::RunEnd::broken: return session::End::broken;
    case host::RunEnd::stalled: return session::End::timed_out;
  }
  return session::End::timed_out;
}

session::Result run_on_host(const session::Run& run,
                            const std::vector<uint8_t>& document) {
  session::Result result;
  host::Machine machine(config_for(run));
  machine.load_document(document);
  machine.set_command_tail(run.tail);
  machine.redirect_stdout(run.redirect_stdout);
  machine.faults().printer_write_fails = run.printer_fails;
  machine.faults().printer_short_write_bytes = run.printer_short_writes ? 1 : -1;
  machine.faults().create_fails = run.clone_create_fails;
  show_blank_screen(machine);
  ScriptInput input(run.script, &result.snapshots);
  machine.set_input(&input);
  reset_viewer_records();
  result.end = end_of(machine.run());
  result.return_code = machine.return_code();
  result.snapshots.push_back(take_snapshot(machine));
  result.stdout_bytes = machine.stdout_bytes();
  result.printer_bytes = machine.printer_bytes();
  for (const auto& [name, contents] : machine.files()) {
    result.files[name] = contents;
  }
  return result;
}

}  // namespace host_session
