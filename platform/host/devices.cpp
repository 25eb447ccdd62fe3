// The device classes of the PC model.
#include "devices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

// ---- text memory ------------------------------------------------------------

TextMemory::TextMemory(uint16_t displayed_segment)
    : bytes_(size, 0), displayed_(displayed_segment) {}

void TextMemory::write(uint16_t segment, uint16_t offset, uint8_t value) {
  uint32_t linear = uint32_t(segment) * 16 + offset;
  uint32_t screen = uint32_t(displayed_) * 16;
  if (linear < screen || linear >= screen + visible_bytes) ++off_screen_;
  if (linear < base || linear >= base + size) {
    ++outside_;
    return;
  }
  bytes_[linear - base] = value;
}

uint8_t TextMemory::read(uint16_t segment, uint16_t offset) const {
  uint32_t linear = uint32_t(segment) * 16 + offset;
  if (linear < base || linear >= base + size) return 0xFF;
  return bytes_[linear - base];
}

const uint8_t* TextMemory::at(uint16_t segment) const {
  return bytes_.data() + (uint32_t(segment) * 16 - base);
}

// ---- video BIOS ---------------------------------------------------------------

VideoBios::VideoBios(TextMemory& memory, EgaAnswer ega, uint16_t equipment_word)
    : memory_(memory), ega_(ega), equipment_(equipment_word) {}

void VideoBios::set_cursor_shape(uint8_t start, uint8_t end) {
  start_ = start;
  end_ = end;
}

void VideoBios::set_cursor_position(uint8_t row, uint8_t column) {
  row_ = row;
  column_ = column;
}

uint16_t VideoBios::cell_offset(int row, int column) const {
  return uint16_t((row * screen_columns + column) * 2);
}

void VideoBios::clear_window(uint8_t attribute, uint8_t top, uint8_t left,
                             uint8_t bottom, uint8_t right) {
  int last_row = std::min<int>(bottom, screen_rows - 1);
  int last_column = std::min<int>(right, screen_columns - 1);
  uint16_t segment = memory_.displayed_segment();
  for (int r = top; r <= last_row; ++r) {
    for (int c = left; c <= last_column; ++c) {
      memory_.write(segment, cell_offset(r, c), ' ');
      memory_.write(segment, cell_offset(r, c) + 1, attribute);
    }
  }
}

void VideoBios::write_char_attr(uint8_t ch, uint8_t attribute) {
  uint16_t offset = cell_offset(row_, column_);
  memory_.write(memory_.displayed_segment(), offset, ch);
  memory_.write(memory_.displayed_segment(), offset + 1, attribute);
}

void VideoBios::write_char(uint8_t ch) {
  memory_.write(memory_.displayed_segment(), cell_offset(row_, column_), ch);
}

void VideoBios::scroll_up(uint8_t attribute) {
  uint16_t segment = memory_.displayed_segment();
  for (int r = 0; r < screen_rows - 1; ++r) {
    for (int b = 0; b < screen_columns * 2; ++b) {
      uint16_t to = uint16_t(r * screen_columns * 2 + b);
      memory_.write(segment, to, memory_.read(segment, to + screen_columns * 2));
    }
  }
  for (int c = 0; c < screen_columns; ++c) {
    memory_.write(segment, cell_offset(screen_rows - 1, c), ' ');
    memory_.write(segment, cell_offset(screen_rows - 1, c) + 1, attribute);
  }
}

bool VideoBios::teletype(uint8_t ch) {
  auto line_feed = [this] {
    if (row_ < screen_rows - 1) {
      ++row_;
    } else {
      // The new bottom row takes the attribute of the cell at the cursor,
      // which after a wrap is column 0 of the bottom row.
      scroll_up(memory_.read(memory_.displayed_segment(),
                             cell_offset(row_, column_) + 1));
    }
  };
  switch (ch) {
    case 0x07:
      return false;
    case 0x08:
      if (column_ > 0) --column_;
      return true;
    case 0x0A:
      line_feed();
      return true;
    case 0x0D:
      column_ = 0;
      return true;
    default:
      write_char(ch);
      if (++column_ == screen_columns) {
        column_ = 0;
        line_feed();
      }
      return true;
  }
}

uint16_t VideoBios::ega_information() const {
  switch (ega_) {
    case EgaAnswer::colour:
      return 0x0003;  // BH 00h colour, BL 03h: 256 KB
    case EgaAnswer::monochrome:
      return 0x0103;
    case EgaAnswer::none:
      break;
  }
  return 0x0010;  // BX as the caller preset it
}

// ---- keyboard -------------------------------------------------------------------

void Keyboard::push(const std::string& bytes) {
  for (char c : bytes) queue_.push_back(static_cast<uint8_t>(c));
}

uint8_t Keyboard::pop() {
  uint8_t b = queue_.front();
  queue_.pop_front();
  return b;
}

bool Keyboard::take_ctrl_break() {
  bool was = ctrl_break_;
  ctrl_break_ = false;
  return was;
}

// ---- DOS handles ------------------------------------------------------------------

namespace {
constexpr uint16_t printer_handle = 4;
constexpr uint16_t aux_handle = 3;

// Upper-cased as the DOS directory keeps it; false for a name with a path
// part, an empty one, or one that the FAT directory cannot hold.
bool plain_dos_name(const char* name, std::string* out) {
  std::string n;
  for (const char* p = name; *p != 0; ++p) {
    char c = *p;
    if (c == '/' || c == '\\' || c == ':') return false;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    n += c;
    if (n.size() > 12) return false;
  }
  if (n.empty()) return false;
  *out = n;
  return true;
}

// The real file behind a created one, opened (created or emptied) in the
// working directory; -1 when the system refuses, which DOS reports as a
// failed create.
int open_through(const std::string& directory, const std::string& name) {
  return ::open((directory + "/" + name).c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
}  // namespace

DosResult DosFiles::create(const char* name, uint16_t /*attribute*/) {
  std::string n;
  if (!plain_dos_name(name, &n)) return {true, dos_error::path_not_found};
  if (faults.create_fails) return {true, dos_error::access_denied};
  int fd = -1;
  if (!directory.empty()) {
    fd = open_through(directory, n);
    if (fd < 0) {
      note_system_error("cannot create ", n, errno);
      return {true, dos_error::access_denied};
    }
  }
  size_t index = 0;
  while (index < files_.size() && files_[index].first != n) ++index;
  if (index == files_.size()) files_.emplace_back(n, std::string());
  files_[index].second.clear();
  // An earlier handle to the same file stays usable, as in DOS.
  uint16_t slot = 0;
  while (slot < open_.size() && open_[slot].file != -1) ++slot;
  if (slot == open_.size()) open_.push_back(OpenFile{});
  open_[slot] = OpenFile{int(index), fd};
  return {false, uint16_t(first_file_handle + slot)};
}

// The bytes a write of `count` takes under the short-write fault and the
// device's own limit `limit` (negative: none).
uint16_t DosFiles::short_count(uint16_t count, int limit) const {
  for (int bound : {faults.short_write_bytes, limit}) {
    if (bound >= 0) count = uint16_t(std::min<int>(count, bound));
  }
  return count;
}

std::string* DosFiles::file_for(uint16_t handle) {
  if (handle < first_file_handle) return nullptr;
  size_t slot = handle - first_file_handle;
  if (slot >= open_.size() || open_[slot].file < 0) return nullptr;
  return &files_[size_t(open_[slot].file)].second;
}

DosResult DosFiles::write(uint16_t handle, const uint8_t* data, uint16_t count) {
  if (handle == 1 && stdout_redirected) {
    stdout_.append(reinterpret_cast<const char*>(data), count);
    if (on_stdout_redirected) on_stdout_redirected(data, count);
    return {false, count};
  }
  if (handle <= 2) {
    if (console) console(data, count);
    return {false, count};
  }
  if (handle == aux_handle) return {false, count};
  if (handle == printer_handle) {
    if (faults.printer_write_fails) return {true, dos_error::write_fault};
    uint16_t n = short_count(count, faults.printer_short_write_bytes);
    if (on_printer_write && !on_printer_write(data, n)) {
      return {true, dos_error::write_fault};
    }
    printer_.append(reinterpret_cast<const char*>(data), n);
    return {false, n};
  }
  std::string* file = file_for(handle);
  if (file == nullptr) return {true, dos_error::invalid_handle};
  if (faults.file_write_fails) return {true, dos_error::access_denied};
  uint16_t n = short_count(count, -1);
  const int fd = open_[handle - first_file_handle].fd;
  if (fd >= 0 && n != 0) {
    // A real disk that fails or fills up answers as DOS would: a failed
    // write when nothing went, a short one when part of it did.
    uint16_t done = 0;
    while (done < n) {
      const ssize_t more = ::write(fd, data + done, n - done);
      if (more < 0 && errno == EINTR) continue;
      if (more <= 0) {
        const std::string& name = files_[size_t(open_[handle - first_file_handle].file)].first;
        note_system_error("cannot write ", name, more < 0 ? errno : ENOSPC);
        break;
      }
      done = uint16_t(done + more);
    }
    if (done == 0) return {true, dos_error::write_fault};
    n = done;
  }
  file->append(reinterpret_cast<const char*>(data), n);
  return {false, n};
}

void DosFiles::note_system_error(const char* what, const std::string& name, int error) {
  const std::string path = directory == "." ? name : directory + "/" + name;
  const std::string line = what + path + ": " + std::strerror(error);
  for (const std::string& earlier : system_errors_) {
    if (earlier == line) return;
  }
  system_errors_.push_back(line);
}

void DosFiles::close(uint16_t handle) {
  if (file_for(handle) == nullptr) return;
  OpenFile& open = open_[handle - first_file_handle];
  if (open.fd >= 0) ::close(open.fd);
  open = OpenFile{};
}

DosFiles::~DosFiles() {
  for (const OpenFile& open : open_) {
    if (open.fd >= 0) ::close(open.fd);
  }
}

// ---- mouse driver -------------------------------------------------------------------

uint16_t MouseDriver::reset() {
  ++reset_calls_;
  if (!installed_ || !present_) return 0x0000;
  presses_[0] = presses_[1] = 0;
  motion_x_ = motion_y_ = 0;
  reset_done_ = true;
  return 0xFFFF;
}

uint16_t MouseDriver::button_presses(uint16_t button, uint16_t* buttons_down) {
  *buttons_down = down_;
  if (button > 1) return 0;
  uint16_t count = presses_[button];
  presses_[button] = 0;
  return count;
}

int16_t MouseDriver::vertical_motion() {
  int16_t dy = motion_y_;
  motion_x_ = motion_y_ = 0;
  return dy;
}

void MouseDriver::press(int button) {
  if (!present_ || button < 0 || button > 1) return;
  uint16_t bit = uint16_t(1u << button);
  if (down_ & bit) return;  // already down: no new press
  down_ |= bit;
  ++presses_[button];
}

void MouseDriver::release(int button) {
  if (button < 0 || button > 1) return;
  down_ &= uint16_t(~(1u << button));
}

void MouseDriver::move(int16_t dx, int16_t dy) {
  if (!present_) return;
  motion_x_ = int16_t(motion_x_ + dx);
  motion_y_ = int16_t(motion_y_ + dy);
}

bool MouseDriver::counts_waiting() const {
  return presses_[0] != 0 || presses_[1] != 0 || motion_y_ != 0 ||
         motion_x_ != 0;
}

// ---- ports ------------------------------------------------------------------------------

uint8_t Ports::read(uint16_t port) {
  if (port != 0x3DA) return 0xFF;
  ++status_reads_;
  if (toggles_ && status_reads_ % 2 == 0) {
    ++retrace_seen_;
    return 0x08;
  }
  return 0x00;
}

void Ports::write(uint16_t port, uint8_t value) {
  if (port == 0x3D8) mode_.push_back(value);
}

// ---- program segment and document ---------------------------------------------------

ProgramSegment::ProgramSegment() : bytes_(new uint8_t[size]()) {
  bytes_[0] = 0xCD;  // INT 20h, as DOS puts it at the start of every PSP
  bytes_[1] = 0x20;
  set_tail("");
}

void ProgramSegment::set_tail(const std::string& typed) {
  size_t n = std::min<size_t>(typed.size(), 126);
  uint8_t* tail = tail_area();
  std::memset(tail, 0, size - tail_offset);
  tail[0] = uint8_t(n);
  std::memcpy(tail + 1, typed.data(), n);
  tail[1 + n] = 0x0D;
}

void Document::load(const std::vector<uint8_t>& header_and_records) {
  if (header_and_records.size() < header_size) {
    throw std::invalid_argument("document shorter than its 39-byte header");
  }
  size_ = header_and_records.size();
  bytes_.reset(new uint8_t[size_]);
  std::memcpy(bytes_.get(), header_and_records.data(), size_);
}

}  // namespace host
