#include "machine/process.h"

#include <cstring>

#include "machine/core.h"
#include "machine/dos_files.h"
#include "machine/dos_layout.h"
#include "machine/dos_memory.h"

namespace machine {

namespace {

void put16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// The block's strings "NAME=value\0..." that fit, and (when asked) those left out.
std::string environment_strings(const MachineConfig& config, std::vector<std::string>* left_out) {
  std::string program_path = "A:\\" + config.program_name;
  // Room for the end of the strings, the count and the path.
  size_t tail = 1 + 2 + program_path.size() + 1;
  std::string env;
  for (const std::string& s : config.environment) {
    // A string with a zero byte in it would end early; an empty one would end the strings.
    const bool fits = !s.empty() && s.find('\0') == std::string::npos &&
                      env.size() + s.size() + 1 + tail <= kMaxEnvironment;
    if (!fits) {
      if (left_out) left_out->push_back(s);
      continue;
    }
    env += s;
    env += '\0';
  }
  return env;
}

std::string environment_bytes(const MachineConfig& config) {
  std::string env = environment_strings(config, nullptr);
  // The empty string that ends the strings (the block's first byte when there are none).
  env += '\0';
  env += '\x01';
  env += '\0';
  env += "A:\\" + config.program_name;
  env += '\0';
  return env;
}

}  // namespace

std::vector<std::string> environment_left_out(const MachineConfig& config) {
  std::vector<std::string> left_out;
  environment_strings(config, &left_out);
  return left_out;
}

std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) tail += ' ';
    tail += args[i];
  }
  if (tail.size() > kMaxCommandTail) tail.resize(kMaxCommandTail);
  return tail;
}

std::string owner_name(const std::string& program_name) {
  std::string name = program_name.substr(0, program_name.find('.'));
  if (name.size() > 8) name.resize(8);
  return name;
}

Process create_process(Core& m, Arena& arena, const std::vector<std::string>& args) {
  const MachineConfig& config = m.config();
  std::string env = environment_bytes(config);
  uint16_t env_paragraphs = static_cast<uint16_t>((env.size() + 15) / 16);

  Process p;
  uint16_t largest = 0;
  arena.reset(dos_layout::kArenaStart, dos_layout::kArenaEnd);
  arena.allocate(env_paragraphs, 0xFFFF, p.environment, largest);
  arena.allocate(arena.largest_free(), 0xFFFF, p.psp, largest);
  std::string name = owner_name(config.program_name);
  arena.set_owner(p.environment, p.psp, name);
  arena.set_owner(p.psp, p.psp, name);

  uint8_t* ram = m.ram();
  std::memcpy(ram + (static_cast<uint32_t>(p.environment) << 4), env.data(), env.size());

  uint8_t* psp = ram + (static_cast<uint32_t>(p.psp) << 4);
  std::memset(psp, 0, 256);
  psp[0x00] = 0xCD;  // INT 20h
  psp[0x01] = 0x20;
  put16(psp + 0x02, dos_layout::kArenaEnd);
  // The vectors 22h-24h in force when the program started, put back when it ends.
  std::memcpy(psp + 0x0A, ram + 0x22 * 4, 12);
  put16(psp + 0x16, p.psp);  // no parent: the program is its own
  put16(psp + 0x2C, p.environment);
  put16(psp + 0x32, FileTable::kHandles);
  put16(psp + 0x34, 0x0018);
  put16(psp + 0x36, p.psp);
  psp[0x50] = 0xCD;  // INT 21h, RETF
  psp[0x51] = 0x21;
  psp[0x52] = 0xCB;
  std::memset(psp + 0x5D, ' ', 11);
  std::memset(psp + 0x6D, ' ', 11);
  std::string tail = command_tail(args);
  psp[0x80] = static_cast<uint8_t>(tail.size());
  std::memcpy(psp + 0x81, tail.data(), tail.size());
  psp[0x81 + tail.size()] = 0x0D;
  return p;
}

void write_job_file_table(Core& m, uint16_t psp, const FileTable& files) {
  uint8_t* table = m.ram() + (static_cast<uint32_t>(psp) << 4) + 0x18;
  for (int i = 0; i < FileTable::kHandles; ++i) {
    table[i] = files.table_byte(static_cast<uint16_t>(i));
  }
}

}  // namespace machine
