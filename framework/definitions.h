// The definition files: the shared "ZT.def" and the per-program file, found through ZTDEF and
// the program's directory, loaded into memory blocks and searched for keys.
#pragma once

#include <cstddef>
#include <cstdint>

struct DefinitionFile {
  uint16_t block;   // segment of the 30720-byte block, 0 when none is held
  uint16_t origin;  // 0 not loaded, 1 from program_dir, 2 from definition_dir
};

extern DefinitionFile shared_definitions;
extern DefinitionFile program_definitions;

void locate_program_files();
void locate_definition_dir();
void read_definitions();
void release_definitions();
// The buffers find_key and get_key_text fill, with the zero.
inline constexpr size_t kKeyValueSize = 256;
inline constexpr size_t kKeyTextSize = 81;

int16_t find_key(uint16_t block, const char* key, char* value);  // value: kKeyValueSize bytes
// output: kKeyTextSize bytes. 0 no file has the key, 1 the file searched first has it, 2 only
// the second.
int16_t get_key_text(const char* key, char* output);
int16_t get_switch(const char* on_key, const char* off_key);
int16_t get_key_number(const char* key);
