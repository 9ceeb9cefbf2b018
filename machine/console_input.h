// MS-DOS console input (CON): characters from the keyboard BIOS buffer. A key's character code
// is its character; the function and editing keys deliver their key definitions (int DCh), one
// byte at a time; a key with neither (character code 00h and an empty or no definition) is
// dropped. Line input (handle 0, int 21h 0Ah) echoes what is typed, takes BS as a rub-out and
// ends at CR, which is delivered as CR LF.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

class Core;
class KeyDefinitions;

class ConsoleInput {
 public:
  ConsoleInput(Core& machine, const KeyDefinitions& keys) : machine_(machine), keys_(keys) {}

  // The next character, or false when none is waiting (never waits).
  bool poll(uint8_t& c);
  // The next character, waiting for a key (the front end is asked while the buffer is empty).
  uint8_t wait();
  // Whether a character is waiting (takes dropped keys out of the buffer).
  bool ready();
  // Everything waiting: the BIOS buffer and a definition half delivered.
  void flush();
  // What MS-DOS itself holds (a definition half delivered, a line half read); the BIOS buffer
  // stays, so that keys typed before a program starts reach it.
  void forget();

  // Up to `max` bytes of a line typed (without the CR), echoed on the console.
  std::string read_line(size_t max);
  // Reading handle 0: the bytes of the line typed, CR LF included, kept between calls.
  size_t read_handle(uint8_t* out, size_t n);

  // CTRL+C typed at a checking read: MS-DOS calls int 23h; while the vector is MS-DOS's own the
  // program ends, while it is the program's the character is dropped and the read goes on.
  void break_typed();

 private:
  void echo(const std::string& text);
  Core& machine_;
  const KeyDefinitions& keys_;
  std::string pending_;  // the rest of a key definition
  std::string line_;     // the rest of a line read through handle 0
};

}  // namespace machine
