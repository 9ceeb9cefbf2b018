// Small banks for tests, written from UTF-8 lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank::testing {

// The Shift-JIS form of a UTF-8 text (every character must have one).
std::string sjis(std::string_view utf8);

// A bank line from UTF-8: in Shift-JIS, padded to 40 bytes with blanks, or with "-" when it
// starts with "--".
std::string line40(std::string_view utf8);

// A bank as lines of Shift-JIS bytes, each with its own line end.
struct FixtureBank {
  std::vector<std::string> lines;
  std::vector<std::string> ends;  // "\r\n" unless a test changes it
  std::string tail;               // bytes after the last line

  // Adds a line of UTF-8 text, padded to 40 bytes.
  void add(std::string_view utf8, size_t at = static_cast<size_t>(-1));
  // Line n (1-based).
  std::string& line(int n) { return lines[static_cast<size_t>(n - 1)]; }
  void erase(int first, int count);
  std::string file() const;
};

// Title "Test", then for each question 1 to 24 (header of question q at line 3q - 1): the
// header "?Qnn.a" with answer (q - 1) % 4 + 1, one text line "問nn", a separator; 73 lines.
FixtureBank base_bank();

// The first lines of the diagnostics, "FILE:LINE:COLUMN: error|warning: message", in English.
std::vector<std::string> headings(const std::string& file, const std::vector<Diagnostic>& list);

// Row `row` (0-based) of the first screen of a drel screen dump, as the dump writes it.
std::string dump_row(const std::string& dump, int row);

// Writes a file in the test's temporary folder and returns its path.
std::string write_temp_file(const std::string& name, const std::string& contents);

// Removes the file or folder when the test program ends (folders after what they hold).
void remove_at_exit(const std::string& path);

// Reads a whole file; empty when it does not exist.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace drel_bank::testing
