#include "drill/bank_path.h"

#include <cstring>

#include "framework/settings.h"

char bank_path[kBankPathSize];
int16_t bank_path_too_long;

namespace {

// Appends text to bank_path as far as it fits; notes a path that did not fit.
void append_bank_path(const char* text) {
  const size_t used = std::strlen(bank_path);
  const size_t room = kBankPathSize - 1 - used;
  const size_t length = std::strlen(text);
  const size_t copied = length < room ? length : room;
  std::memcpy(bank_path + used, text, copied);
  bank_path[used + copied] = '\0';
  if (copied < length) bank_path_too_long = 1;
}

}  // namespace

void set_bank_path(const char* path) {
  bank_path[0] = '\0';
  bank_path_too_long = 0;
  append_bank_path(path);
}

void set_default_bank_path() {
  // program_dir holds up to 80 characters, so the name may not fit behind it.
  set_bank_path(framework_settings.program_dir);
  append_bank_path("Drel.txt");
}
