#include "framework/definitions.h"

#include <cstring>

#include "framework/drawing.h"
#include "framework/settings.h"
#include "pc98/system/dos_services.h"

DefinitionFile shared_definitions = {0, 0};
DefinitionFile program_definitions = {0, 0};

namespace {

constexpr uint16_t kBlockSize = 30720;  // bytes of a definition file that are read
// A definition file's name (12 characters) and directory (80 characters), with their zeros.
constexpr size_t kNameSize = sizeof(framework_settings.shared_definition_name);
constexpr size_t kDirSize = sizeof(framework_settings.definition_dir);
constexpr size_t kPathMax = 80;  // a directory and a name together
constexpr size_t kRawValueMax = kKeyValueSize - 1;
constexpr size_t kValueMax = kKeyTextSize - 1;

// Copies `source` into a buffer of `size` bytes when it fits; false (buffer untouched) if not.
bool copy_if_fits(char* destination, size_t size, const char* source) {
  const size_t length = std::strlen(source);
  if (length >= size) return false;
  std::memcpy(destination, source, length + 1);
  return true;
}

// Loads `name` from the definition directory, else from the program's directory.
void load_definition(DefinitionFile& file, const char* name) {
  file.origin = 0;
  if (name[0] == '\0') return;  // no file name to look for
  const char* dirs[2] = {framework_settings.definition_dir, framework_settings.program_dir};
  const uint16_t origins[2] = {2, 1};
  for (int i = 0; i < 2; ++i) {
    const size_t dir_length = std::strlen(dirs[i]);
    const size_t name_length = std::strlen(name);
    if (dir_length + name_length > kPathMax) continue;  // a cut path would name another file
    char path[kPathMax + 1];
    std::memcpy(path, dirs[i], dir_length);
    std::memcpy(path + dir_length, name, name_length + 1);
    if (load_file(path, kBlockSize, file.block) != 0) {
      file.origin = origins[i];
      return;
    }
  }
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

void locate_program_files() {
  framework_settings.program_dir[0] = '\0';
  framework_settings.program_definition_name[0] = '\0';
  char path[64];
  std::strncpy(path, program_path(), sizeof(path) - 1);
  path[sizeof(path) - 1] = '\0';
  char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return;
  char name[sizeof(path)];
  std::strcpy(name, slash + 1);
  char* dot = std::strrchr(name, '.');
  if (dot != nullptr) *dot = '\0';
  // The stem and ".def" must fit the name's 12 characters; a longer one names no file.
  if (std::strlen(name) + 4 < kNameSize) {
    std::strcat(name, ".def");
    std::strcpy(framework_settings.program_definition_name, name);
  }
  slash[1] = '\0';
  copy_if_fits(framework_settings.program_dir, sizeof(framework_settings.program_dir),
               path);  // kProgramPathSize bytes
}

void locate_definition_dir() {
  const char* env = get_env_value("ZTDEF");
  if (env == nullptr) {
    std::strcpy(framework_settings.definition_dir, framework_settings.program_dir);
    return;
  }
  char v[kEnvValueSize + 2] = {};
  std::strncpy(v, env, kEnvValueSize);
  char name[kNameSize] = "";
  bool names_file = false;
  bool fits = true;
  if (std::strchr(v, '.') != nullptr) {
    names_file = true;
    char* slash = std::strrchr(v, '\\');
    char file[sizeof(v)] = "";
    if (slash != nullptr) {
      std::strcpy(file, slash + 1);
      slash[1] = '\0';
    } else if (v[0] != '\0' && v[1] == ':') {
      // A drive and a file name but no directory: the file is looked for in that drive's root.
      std::strcpy(file, v + 2);
      v[2] = '\\';
      v[3] = '\0';
    } else {
      std::strcpy(file, v);
      v[0] = '\0';
    }
    // Blanks behind the name (typed with the SET command) are no part of an MS-DOS file name.
    size_t name_length = std::strlen(file);
    while (name_length > 0 && file[name_length - 1] == ' ') --name_length;
    fits = name_length < sizeof(name);
    if (fits) {
      std::memcpy(name, file, name_length);
      name[name_length] = '\0';
    }
  }
  char dir[sizeof(v) + 4] = "";
  if (v[0] == '\0' || v[1] != ':') {
    copy_substring(dir, framework_settings.program_dir, 0, 3);  // drive letter, colon and backslash
  }
  std::strcat(dir, v);
  size_t length = std::strlen(dir);
  if (length == 0 || dir[length - 1] != '\\') {
    while (length > 1 && dir[length - 1] == ' ') dir[--length] = '\0';
    dir[length++] = '\\';
    dir[length] = '\0';
  }
  // A value that does not fit the directory's 80 characters or the name's 12 is not used at all:
  // the definition files are then looked for as if ZTDEF were not set.
  if (!fits || length >= kDirSize) {
    std::strcpy(framework_settings.definition_dir, framework_settings.program_dir);
    return;
  }
  std::strcpy(framework_settings.definition_dir, dir);
  if (names_file) std::strcpy(framework_settings.shared_definition_name, name);
}

void read_definitions() {
  shared_definitions.block = alloc_block(kBlockSize);
  if (shared_definitions.block == 0) return;
  load_definition(shared_definitions, framework_settings.shared_definition_name);
  program_definitions.block = alloc_block(kBlockSize);
  if (program_definitions.block == 0) return;
  load_definition(program_definitions, framework_settings.program_definition_name);

  if (framework_settings.program_file_first == 0)
    framework_settings.program_file_first = get_switch("DF+", "DF-");
  struct NumberKey {
    const char* key;
    int16_t* setting;
  };
  const NumberKey numbers[] = {
      {"BACK_COLOR_R", &framework_settings.BACK_COLOR_R},
      {"BACK_COLOR_G", &framework_settings.BACK_COLOR_G},
      {"BACK_COLOR_B", &framework_settings.BACK_COLOR_B},
      {"LINE_COLOR", &framework_settings.LINE_COLOR},
  };
  const int16_t defaults[] = {6, 6, 6, 4};
  for (size_t i = 0; i < sizeof(numbers) / sizeof(numbers[0]); ++i) {
    const int16_t value = get_key_number(numbers[i].key);
    *numbers[i].setting = value < 0 ? defaults[i] : value;
  }
  framework_settings.key_click = get_switch("B+", "B-");
  if (framework_settings.guest_mode == 0 && get_switch("G-", "G+") == 1)
    framework_settings.graphics_mode = 0;
}

void release_definitions() {
  DefinitionFile* files[2] = {&shared_definitions, &program_definitions};
  for (DefinitionFile* file : files) {
    if (file->block != 0) free_block(file->block);
    file->block = 0;
    file->origin = 0;
  }
}

int16_t find_key(uint16_t block, const char* key, char* value) {
  const size_t n = std::strlen(key);
  // The text ends at its zero byte, which load_file puts directly behind the data read; the
  // block's size bounds the search all the same.
  auto at = [block](size_t offset) -> char {
    return offset < kBlockSize ? static_cast<char>(block_byte(block, static_cast<uint16_t>(offset)))
                               : '\0';
  };
  size_t pos = 0;
  for (;;) {
    while (is_blank(at(pos))) ++pos;
    size_t i = 0;
    while (i < n && at(pos + i) == key[i]) ++i;
    if (i == n) {
      // The value runs to a CR, an LF (lines may end in a bare LF), a comment or the end.
      size_t length = 0;
      for (size_t p = pos + n;; ++p) {
        const char c = at(p);
        if (c == '\0' || c == '\r' || c == '\n' || c == ';') break;
        if (c == '\t') continue;
        if (length < kRawValueMax) value[length++] = c;  // a longer value is cut
      }
      value[length] = '\0';
      return 1;
    }
    // The next line begins behind the next LF, which may be the byte that ended the comparison.
    pos += i;
    char c = at(pos);
    while (c != '\0' && c != '\n') c = at(++pos);
    if (c == '\0') return 0;
    ++pos;
  }
}

// Returns which file had the key, in the order of the search, rather than found or not: 0 for
// none, 1 for the file searched first, 2 for the second; get_switch weighs the two.
int16_t get_key_text(const char* key, char* output) {
  output[0] = '\0';
  const DefinitionFile* order[2] = {&shared_definitions, &program_definitions};
  if (framework_settings.program_file_first != 0) {
    order[0] = &program_definitions;
    order[1] = &shared_definitions;
  }
  char raw[kRawValueMax + 1];
  int16_t answer = 0;
  for (int16_t i = 0; i < 2 && answer == 0; ++i) {
    if (order[i]->origin != 0 && find_key(order[i]->block, key, raw) != 0) {
      answer = static_cast<int16_t>(i + 1);
    }
  }
  if (answer == 0) return 0;
  const char* start = raw;
  while (is_blank(*start)) ++start;
  size_t length = std::strlen(start);
  if (length > kValueMax) length = kValueMax;
  std::memcpy(output, start, length);
  output[length] = '\0';
  return answer;
}

int16_t get_switch(const char* on_key, const char* off_key) {
  char text[kValueMax + 1];
  const int16_t a = get_key_text(on_key, text);
  if (a == 1) return 1;
  const int16_t b = get_key_text(off_key, text);
  if (b == 1) return 0;
  if (a == 2) return 1;
  return 0;
}

int16_t get_key_number(const char* key) {
  char text[kValueMax + 1];
  if (get_key_text(key, text) == 0) return -1;
  // 16-bit arithmetic: a value above 32767 wraps negative. The digits may be followed by one
  // letter A-F, which adds 10-15 to them, or by '+', which adds 10, and which ends the number:
  // "A" is 10, "1A" 11, "2+" 12: the definition files' way to write a reversed colour.
  uint16_t value = 0;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      value = static_cast<uint16_t>(value * 10 + (c - '0'));
    } else if (c >= 'A' && c <= 'F') {
      value = static_cast<uint16_t>(value + 10 + (c - 'A'));
      break;
    } else if (c == '+') {
      value = static_cast<uint16_t>(value + 10);
      break;
    } else {
      break;
    }
  }
  return static_cast<int16_t>(value);
}
