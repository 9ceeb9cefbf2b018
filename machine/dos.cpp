// MS-DOS of our own: int 21h and int DCh for the running program.
//
// Functions: 00h, 01h, 02h, 06h, 07h, 08h, 09h, 0Ah, 0Bh, 0Ch, 0Eh, 19h, 1Ah, 25h, 2Ah, 2Ch,
// 2Eh, 2Fh, 30h (3.30), 33h, 35h, 3Bh, 3Ch-43h, 4400h, 47h, 48h-4Ah, 4Ch, 50h, 51h, 54h, 62h.
// Every other function answers carry set with AX = 1 (invalid function). A failure is answered
// as MS-DOS answers it: carry set and the error code (machine/dos_error.h) in AX.
// 0Bh (input status) and 06h never wait. When they find nothing, they let the front end wait a
// little for input (Core::idle), as a poll of the keyboard BIOS does, so that a program that
// polls through MS-DOS costs the host no CPU and gets the keys typed meanwhile.
//
// int 21h 06h with DL = FFh polls without waiting: a character in AL with ZF clear, or ZF set
// and AL = 0. Keys without a character give their key definition (the cursor keys 0Bh, 08h,
// 0Ch, 0Ah...), one byte per call; keys with neither character nor definition are passed over.
// Inside 0Ch (flush, then 06h) it does not ask the front end: the flush loop that calls it ends
// at the first empty answer and takes only the keys that were there.
#include "machine/dos.h"

#include <cerrno>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/console.h"
#include "machine/console_input.h"
#include "machine/core.h"
#include "machine/dos_error.h"
#include "machine/dos_files.h"
#include "machine/dos_layout.h"
#include "machine/dos_memory.h"
#include "machine/drives.h"
#include "machine/file_record.h"
#include "machine/key_definitions.h"
#include "machine/process.h"

namespace machine {

using namespace dos_layout;

namespace {

// The vectors MS-DOS installs routines of its own for: the STOP key (06h), 20h-2Fh and the
// extended MS-DOS (DCh).
bool dos_vector(int v) {
  return v == 0x06 || (v >= 0x20 && v <= 0x2F) || v == 0xDC;
}

void fail(Regs& r, DosError error) {
  r.cf = true;
  r.ax = error;
}

void succeed(Regs& r) {
  r.cf = false;
}

}  // namespace

struct Dos::State {
  explicit State(Core& m) : console(m), arena(m), input(m, keys) {}
  Console console;
  Drives drives;
  FileTable files;
  FileRecord record;
  Arena arena;
  KeyDefinitions keys;
  ConsoleInput input;
  bool booted = false;
  bool break_check = false;
  bool flushing = false;  // inside int 21h 0Ch: an empty poll does not ask the front end
  uint8_t verify = 0;
  Process process;
  uint16_t dta_seg = 0, dta_off = 0;
  int allocations = 0;
};

Dos::Dos(Core& machine) : machine_(machine), state_(std::make_unique<State>(machine)) {}
Dos::~Dos() = default;

uint16_t Dos::psp_segment() const {
  return state_->process.psp;
}

const FileRecord& Dos::file_record() const {
  return state_->record;
}

void Dos::console_write(const char* data, size_t n) {
  machine_.log_console(data, n);
  state_->console.write(data, n);
}

void Dos::start_program(const std::vector<std::string>& args) {
  State& s = *state_;
  uint8_t* ram = machine_.ram();
  if (!s.booted) {
    // MS-DOS starts once per machine: its routines and vectors, the console, the key
    // definitions. Later programs find them as the one before left them.
    s.booted = true;
    for (int i = 0; i < 256; ++i) ram[(kCodeSegment << 4) + i] = 0xCF;  // IRET
    for (int v = 0; v < 256; ++v) {
      if (!dos_vector(v)) continue;
      uint8_t* p = ram + v * 4;
      p[0] = static_cast<uint8_t>(v);
      p[1] = 0;
      p[2] = static_cast<uint8_t>(kCodeSegment);
      p[3] = static_cast<uint8_t>(kCodeSegment >> 8);
    }
    s.console.boot(machine_.config().start_in_20_rows);
    s.keys.reset();
  }
  s.drives.configure(machine_.config());
  s.files.reset();
  s.record.clear();
  s.input.forget();
  s.flushing = false;
  s.allocations = 0;
  s.process = create_process(machine_, s.arena, args);
  write_job_file_table(machine_, s.process.psp, s.files);
  s.dta_seg = s.process.psp;
  s.dta_off = 0x80;
}

void Dos::end_program() {
  State& s = *state_;
  s.files.close_all();
  if (s.process.psp == 0) return;
  write_job_file_table(machine_, s.process.psp, s.files);
  // The vectors 22h-24h come back from the PSP, as MS-DOS puts them back at the end.
  uint8_t* ram = machine_.ram();
  const uint8_t* psp = ram + (static_cast<uint32_t>(s.process.psp) << 4);
  for (int i = 0; i < 12; ++i) ram[0x22 * 4 + i] = psp[0x0A + i];
  // The program's blocks are free again.
  s.arena.free(s.process.environment);
  s.arena.free(s.process.psp);
}

namespace {

// An ASCIIZ path at seg:off; false when no zero byte ends it within MS-DOS's limit.
bool read_path(Core& m, uint16_t seg, uint16_t off, std::string& out) {
  out.clear();
  for (size_t i = 0; i <= Drives::kMaxPath; ++i) {
    uint8_t b = m.read8(Core::linear(seg, static_cast<uint16_t>(off + i)));
    if (b == 0) return true;
    out += static_cast<char>(b);
  }
  return false;
}

}  // namespace

void Dos::int21(Regs& r) {
  try {
    dispatch21(r);
  } catch (const std::exception&) {
    // Nothing of the host escapes into the program: the request failed.
    fail(r, kAccessDenied);
  }
}

void Dos::dispatch21(Regs& r) {
  State& s = *state_;
  switch (r.ah()) {
    case 0x00:  // terminate
      machine_.stop(0);
    case 0x01: {  // character input with echo
      uint8_t c = s.input.wait();
      while (c == 0x03) {
        s.input.break_typed();
        c = s.input.wait();
      }
      char ch = static_cast<char>(c);
      console_write(&ch, 1);
      r.set_al(c);
      return;
    }
    case 0x02: {  // character output
      char ch = static_cast<char>(r.dl());
      console_write(&ch, 1);
      r.set_al(r.dl());
      return;
    }
    case 0x06:  // direct console I/O
      direct_console(r);
      return;
    case 0x07:  // character input, no echo, no break check
      r.set_al(s.input.wait());
      return;
    case 0x08: {  // character input, no echo
      uint8_t c = s.input.wait();
      while (c == 0x03) {
        s.input.break_typed();
        c = s.input.wait();
      }
      r.set_al(c);
      return;
    }
    case 0x09: {  // "$"-ended string
      std::string text;
      for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t b = machine_.read8(Core::linear(r.ds, static_cast<uint16_t>(r.dx + i)));
        if (b == '$') break;
        text += static_cast<char>(b);
      }
      console_write(text.data(), text.size());
      r.set_al('$');
      return;
    }
    case 0x0A:  // buffered line input: DS:DX = max, count, bytes
      buffered_input(r);
      return;
    case 0x0B: {  // input status
      bool ready = s.input.ready();
      r.set_al(ready ? 0xFF : 0x00);
      if (!ready && !s.flushing) machine_.idle();
      return;
    }
    case 0x0C: {  // flush the keyboard buffer, then an input function
      s.input.flush();
      uint8_t f = r.al();
      if (f == 0x01 || f == 0x06 || f == 0x07 || f == 0x08 || f == 0x0A) {
        r.set_ah(f);
        struct Flushing {
          bool& flag;
          ~Flushing() { flag = false; }
        } flushing{s.flushing};
        s.flushing = true;
        dispatch21(r);
        r.set_ah(0x0C);
      } else {
        r.set_al(0);
      }
      return;
    }
    case 0x0E:  // select drive: the drives stay as they are; AL = number of drives
      r.set_al(3);
      return;
    case 0x19:  // current drive
      r.set_al(s.drives.current_drive());
      return;
    case 0x1A:
      s.dta_seg = r.ds;
      s.dta_off = r.dx;
      return;
    case 0x25: {  // set vector AL to DS:DX
      uint8_t* p = machine_.ram() + r.al() * 4;
      p[0] = static_cast<uint8_t>(r.dx);
      p[1] = static_cast<uint8_t>(r.dx >> 8);
      p[2] = static_cast<uint8_t>(r.ds);
      p[3] = static_cast<uint8_t>(r.ds >> 8);
      return;
    }
    case 0x2A:
      get_date(r);
      return;
    case 0x2C:
      get_time(r);
      return;
    case 0x2F:
      r.es = s.dta_seg;
      r.bx = s.dta_off;
      return;
    case 0x30:  // version 3.30
      r.ax = 0x1E03;
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x33:
      switch (r.al()) {
        case 0x00:
          r.set_dl(s.break_check ? 1 : 0);
          return;
        case 0x01:
          s.break_check = r.dl() != 0;
          return;
        case 0x05:  // boot drive: A:
          r.set_dl(1);
          return;
        default:
          r.set_al(0xFF);
          return;
      }
    case 0x35: {  // get vector AL into ES:BX
      const uint8_t* p = machine_.ram() + r.al() * 4;
      r.bx = static_cast<uint16_t>(p[0] | (p[1] << 8));
      r.es = static_cast<uint16_t>(p[2] | (p[3] << 8));
      return;
    }
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x41:
    case 0x43:
      path_function(r);
      return;
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x42:
    case 0x44:
      handle_function(r);
      return;
    case 0x47: {  // current directory of drive DL into DS:SI (64 bytes)
      uint8_t drive = r.dl() == 0 ? s.drives.current_drive() : static_cast<uint8_t>(r.dl() - 1);
      std::string dir;
      if (!s.drives.current_directory(drive, dir)) return fail(r, kInvalidDrive);
      if (dir.size() > 63) dir.resize(63);
      for (size_t i = 0; i <= dir.size(); ++i) {
        uint8_t b = i < dir.size() ? static_cast<uint8_t>(dir[i]) : 0;
        machine_.write8(Core::linear(r.ds, static_cast<uint16_t>(r.si + i)), b);
      }
      succeed(r);
      r.ax = 0x0100;
      return;
    }
    case 0x48:
    case 0x49:
    case 0x4A:
      memory_function(r);
      return;
    case 0x4C:
      machine_.stop(r.al());
    case 0x50:
      s.process.psp = r.bx;
      return;
    case 0x51:
    case 0x62:
      r.bx = s.process.psp;
      return;
    case 0x54:
      r.set_al(s.verify);
      return;
    case 0x2E:
      s.verify = r.al() ? 1 : 0;
      return;
    default:
      fail(r, kInvalidFunction);
      return;
  }
}

void Dos::direct_console(Regs& r) {
  State& s = *state_;
  if (r.dl() != 0xFF) {
    char ch = static_cast<char>(r.dl());
    console_write(&ch, 1);
    r.set_al(r.dl());
    return;
  }
  uint8_t c = 0;
  if (s.input.poll(c)) {
    r.set_al(c);
    r.zf = false;
  } else {
    r.set_al(0);
    r.zf = true;
    if (!s.flushing) machine_.idle();
  }
}

void Dos::buffered_input(Regs& r) {
  State& s = *state_;
  uint8_t max = machine_.read8(Core::linear(r.ds, r.dx));
  if (max == 0) return;
  std::string line = s.input.read_line(static_cast<size_t>(max - 1));
  machine_.write8(Core::linear(r.ds, static_cast<uint16_t>(r.dx + 1)),
                  static_cast<uint8_t>(line.size()));
  line += '\r';
  for (size_t i = 0; i < line.size(); ++i) {
    machine_.write8(Core::linear(r.ds, static_cast<uint16_t>(r.dx + 2 + i)),
                    static_cast<uint8_t>(line[i]));
  }
}

void Dos::get_time(Regs& r) {
  const auto& fixed = machine_.config().fixed_clock;
  if (fixed) {
    r.set_ch(fixed->hour);
    r.set_cl(fixed->minute);
    r.set_dh(fixed->second);
    r.set_dl(fixed->hundredths);
    return;
  }
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  r.set_ch(static_cast<uint8_t>(local.tm_hour));
  r.set_cl(static_cast<uint8_t>(local.tm_min));
  r.set_dh(static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec));
  r.set_dl(static_cast<uint8_t>(now.tv_nsec / 10000000));
}

void Dos::get_date(Regs& r) {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  r.cx = static_cast<uint16_t>(local.tm_year + 1900);
  r.set_dh(static_cast<uint8_t>(local.tm_mon + 1));
  r.set_dl(static_cast<uint8_t>(local.tm_mday));
  r.set_al(static_cast<uint8_t>(local.tm_wday));
}

void Dos::open_function(Regs& r, const std::string* path) {
  State& s = *state_;
  const bool creating = r.ah() == 0x3C;
  // Every open and create goes into the machine's file record, whatever its result.
  FileOpen noted;
  noted.create = creating;
  noted.access = creating ? 2 : static_cast<uint8_t>(r.al() & 0x07);
  noted.dos_name = path ? *path : std::string();
  auto opened = [&](DosError error, uint16_t handle, int host_errno) {
    noted.handle = error ? -1 : handle;
    noted.dos_error = static_cast<uint16_t>(error);
    noted.host_errno = host_errno;
    s.record.note_open(std::move(noted));
    if (error) return fail(r, error);
    write_job_file_table(machine_, s.process.psp, s.files);
    succeed(r);
    r.ax = handle;
  };
  // No path within MS-DOS's 128 bytes.
  if (!path) return opened(kPathNotFound, 0, ENAMETOOLONG);
  uint16_t handle = 0;
  if (char device = Drives::device(*path)) {
    noted.device = true;
    const DosError error = s.files.open_device(
        device == 'C' ? FileTable::Kind::console : FileTable::Kind::null_device, handle);
    return opened(error, handle, 0);
  }
  const Drives::Resolved where = s.drives.resolve(*path, !creating);
  noted.host_path = where.host.string();
  if (where.error) return opened(where.error, 0, where.host_errno);
  const DosError error = creating ? s.files.create(where.host, handle)
                                  : s.files.open(where.host, noted.access, handle);
  opened(error, handle, error ? s.files.last_errno() : 0);
}

void Dos::path_function(Regs& r) {
  State& s = *state_;
  std::string path;
  const uint8_t function = r.ah();
  const bool readable = read_path(machine_, r.ds, r.dx, path);
  if (function == 0x3C || function == 0x3D) return open_function(r, readable ? &path : nullptr);
  if (!readable) return fail(r, kPathNotFound);
  if (function == 0x3B) {
    DosError error = s.drives.change_directory(path);
    if (error) return fail(r, error);
    return succeed(r);
  }
  Drives::Resolved where = s.drives.resolve(path, true);
  if (where.error) return fail(r, where.error);
  switch (function) {
    case 0x41: {
      std::error_code ec;
      if (std::filesystem::is_directory(where.host, ec)) return fail(r, kAccessDenied);
      if (!std::filesystem::remove(where.host, ec) || ec)
        return fail(r, ec ? kAccessDenied : kFileNotFound);
      return succeed(r);
    }
    case 0x43: {
      std::error_code ec;
      auto status = std::filesystem::status(where.host, ec);
      if (ec) return fail(r, kFileNotFound);
      if (r.al() == 0x00) {
        uint16_t attributes = std::filesystem::is_directory(status) ? 0x10 : 0x20;
        if ((status.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none) {
          attributes |= 0x01;
        }
        r.cx = attributes;
        return succeed(r);
      }
      if (r.al() == 0x01) return succeed(r);  // attributes are not kept on the host
      return fail(r, kInvalidFunction);
    }
    default:
      return fail(r, kInvalidFunction);
  }
}

void Dos::handle_function(Regs& r) {
  State& s = *state_;
  uint16_t handle = r.bx;
  FileTable::Kind kind = s.files.kind(handle);
  switch (r.ah()) {
    case 0x3E: {
      const uint32_t position = kind == FileTable::Kind::file ? s.files.position(handle) : 0;
      DosError error = s.files.close(handle);
      if (error) return fail(r, error);
      if (kind == FileTable::Kind::file) s.record.note_access(FileOp::close, handle, position);
      write_job_file_table(machine_, s.process.psp, s.files);
      return succeed(r);
    }
    case 0x3F:
      return read_handle(r);
    case 0x40:
      return write_handle(r);
    case 0x42: {  // move the file pointer: AL whence, CX:DX offset; DX:AX the new position
      int32_t offset = static_cast<int32_t>((static_cast<uint32_t>(r.cx) << 16) | r.dx);
      uint32_t position = 0;
      if (DosError error = s.files.seek(handle, r.al(), offset, position)) return fail(r, error);
      if (kind == FileTable::Kind::file) s.record.note_access(FileOp::seek, handle, position);
      succeed(r);
      r.ax = static_cast<uint16_t>(position);
      r.dx = static_cast<uint16_t>(position >> 16);
      return;
    }
    case 0x44: {  // IOCTL: only 00h, the device information
      if (r.al() != 0x00) return fail(r, kInvalidFunction);
      if (kind == FileTable::Kind::free) return fail(r, kInvalidHandle);
      if (kind == FileTable::Kind::console) {
        r.dx = static_cast<uint16_t>(0x80 | (handle == 0 ? 0x01 : 0x02) | 0x10);
      } else if (kind == FileTable::Kind::null_device) {
        r.dx = 0x80;
      } else {
        r.dx = s.drives.current_drive();
      }
      r.ax = r.dx;
      return succeed(r);
    }
    default:
      return fail(r, kInvalidFunction);
  }
}

// int 21h 3Fh: reads CX bytes from handle BX into DS:DX.
void Dos::read_handle(Regs& r) {
  State& s = *state_;
  const uint16_t handle = r.bx;
  const FileTable::Kind kind = s.files.kind(handle);
  std::vector<uint8_t> data(r.cx);
  size_t done = 0;
  if (kind == FileTable::Kind::console) {
    if (!data.empty()) done = s.input.read_handle(data.data(), data.size());
  } else if (kind != FileTable::Kind::null_device) {
    const uint32_t position = s.files.position(handle);
    DosError error = s.files.read(handle, data.data(), data.size(), done);
    if (error) return fail(r, error);
    s.record.note_access(FileOp::read, handle, position, static_cast<uint32_t>(done));
  }
  machine_.write_block(r.ds, r.dx, data.data(), done);
  succeed(r);
  r.ax = static_cast<uint16_t>(done);
}

// int 21h 40h: writes CX bytes from DS:DX to handle BX; none cuts a file at its position.
void Dos::write_handle(Regs& r) {
  State& s = *state_;
  const uint16_t handle = r.bx;
  const FileTable::Kind kind = s.files.kind(handle);
  std::vector<uint8_t> data(r.cx);
  machine_.read_block(r.ds, r.dx, data.data(), data.size());
  size_t done = data.size();
  if (kind == FileTable::Kind::console) {
    console_write(reinterpret_cast<const char*>(data.data()), data.size());
  } else if (kind == FileTable::Kind::null_device) {
    // taken and dropped
  } else if (data.empty()) {
    if (DosError error = s.files.truncate(handle)) return fail(r, error);
  } else if (DosError error = s.files.write(handle, data.data(), data.size(), done)) {
    return fail(r, error);
  }
  succeed(r);
  r.ax = static_cast<uint16_t>(done);
}

void Dos::memory_function(Regs& r) {
  State& s = *state_;
  uint16_t largest = 0;
  switch (r.ah()) {
    case 0x48: {
      // Once the allowance of a test is used up, no memory is left at all.
      int allowed = machine_.config().block_allocations_allowed;
      if (allowed >= 0 && s.allocations >= allowed) {
        fail(r, kInsufficientMemory);
        r.bx = 0;
        return;
      }
      uint16_t segment = 0;
      DosError error = s.arena.allocate(r.bx, s.process.psp, segment, largest);
      if (error) {
        fail(r, error);
        r.bx = largest;
        return;
      }
      ++s.allocations;
      succeed(r);
      r.ax = segment;
      return;
    }
    case 0x49: {
      DosError error = s.arena.free(r.es);
      if (error) return fail(r, error);
      return succeed(r);
    }
    case 0x4A: {
      DosError error = s.arena.resize(r.es, r.bx, largest);
      if (error) {
        fail(r, error);
        if (error == kInsufficientMemory) r.bx = largest;
        return;
      }
      return succeed(r);
    }
    default:
      return fail(r, kInvalidFunction);
  }
}

void Dos::intDC(Regs& r) {
  State& s = *state_;
  switch (r.cl()) {
    case 0x0C:
      s.keys.read(machine_, r.ax, r.ds, r.dx);
      return;
    case 0x0D:
      s.keys.set(machine_, r.ax, r.ds, r.dx);
      return;
    default:
      return;  // other extended functions: nothing
  }
}

}  // namespace machine
