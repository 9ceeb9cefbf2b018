/*
 * Serves line-based reading from numbered streams, with a null stream marking an empty slot:
 * opening fills it, closing nulls it, and seeking or reading on it returns 1. init_text_files has
 * to come first, because the line length shared by seek_line and read_line is zero until then. It
 * nulls the streams without closing them, so open files must be closed before it runs again.
 */
#include "drill/text_file_slots.h"

#include <cstring>

TextFileSlot text_file_slots[kTextFileSlots];
int16_t text_line_length;

namespace {

// The stream of a slot number, or null for an empty slot or a number outside 1 to 4.
crt::FILE* slot_stream(int16_t slot) {
  if (slot < 1 || slot > kTextFileSlots) return nullptr;
  return text_file_slots[slot - 1].stream;
}

}  // namespace

void init_text_files() {
  text_line_length = 1024;
  for (TextFileSlot& s : text_file_slots) s.stream = nullptr;
}

int16_t open_text_file(const char* name, int16_t slot) {
  if (slot < 1 || slot > kTextFileSlots) return 1;
  TextFileSlot& s = text_file_slots[slot - 1];
  if (s.stream != nullptr) return 2;
  s.stream = crt::fopen(name, "rt");
  return s.stream == nullptr ? 10 : 0;
}

void close_text_file(int16_t slot) {
  if (slot < 1 || slot > kTextFileSlots) return;
  TextFileSlot& s = text_file_slots[slot - 1];
  if (s.stream == nullptr) return;
  crt::fclose(s.stream);
  s.stream = nullptr;
}

void close_all_text_files() {
  for (int16_t slot = 1; slot <= kTextFileSlots; ++slot) close_text_file(slot);
}

int16_t seek_line(int16_t line, int16_t slot) {
  crt::FILE* stream = slot_stream(slot);
  if (stream == nullptr) return 1;
  // 32-bit offset: line numbers run to 32767, the stride to 1024.
  const long offset = (static_cast<long>(line) - 1) * text_line_length;
  return crt::fseek(stream, offset, crt::kSeekSet) != 0 ? 1 : 0;
}

int16_t read_line(char* buffer, int16_t slot) {
  buffer[0] = '\0';
  crt::FILE* stream = slot_stream(slot);
  if (stream == nullptr) return 1;
  if (crt::fgets(buffer, text_line_length, stream) == nullptr) {
    buffer[0] = '\0';
    return 1;
  }
  const size_t length = std::strlen(buffer);
  // A last line without a newline stays whole.
  if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = '\0';
  return 0;
}
