/*
 * Turns UTF-8 text into the Shift-JIS bytes of a question bank and gives tests a bank they can
 * damage line by line. Text passes through sjis() and line40() into FixtureBank, and file() joins
 * lines, their ends and the tail into the bytes a checker reads. The paths of temporary files
 * gather in one shared list, which is emptied from disk when the program ends.
 */
#include "bank_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank::testing {

std::string sjis(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    bool valid = false;
    const size_t n = utf8_sequence_length(utf8, pos, &valid);
    const auto converted = utf8_char_to_sjis(utf8.substr(pos, n));
    // EXPECT records the failure and lets the loop go on, so the character is left out and later
    // ones are still converted.
    EXPECT_TRUE(valid && converted) << "no Shift-JIS form in " << utf8;
    if (converted) out += *converted;
    pos += n;
  }
  return out;
}

std::string line40(std::string_view utf8) {
  std::string line = sjis(utf8);
  if (line.size() < line_bytes) {
    // A line already longer than 40 bytes is returned as it is, neither cut nor refused.
    line.append(line_bytes - line.size(), line.substr(0, 2) == "--" ? '-' : ' ');
  }
  return line;
}

void FixtureBank::add(std::string_view utf8, size_t at) {
  // The default position, the largest size_t, is clamped here and so appends.
  if (at > lines.size()) at = lines.size();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line40(utf8));
  // lines and ends must keep the same length, because file() pairs them by index.
  ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(at), "\r\n");
}

void FixtureBank::erase(int first, int count) {
  const auto begin = static_cast<std::ptrdiff_t>(first - 1);
  lines.erase(lines.begin() + begin, lines.begin() + begin + count);
  ends.erase(ends.begin() + begin, ends.begin() + begin + count);
}

std::string FixtureBank::file() const {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + ends[i];
  return out + tail;
}

FixtureBank base_bank() {
  FixtureBank bank;
  bank.add("Test");
  for (int q = 1; q <= question_count; ++q) {
    bank.add(format("?Q%02d.%d", q, (q - 1) % 4 + 1));
    bank.add(format("問%02d", q));
    bank.add("--");
  }
  return bank;
}

std::vector<std::string> headings(const std::string& file, const std::vector<Diagnostic>& list) {
  std::vector<std::string> out;
  for (const Diagnostic& d : list) out.push_back(diagnostic_heading(file, d, Language::english));
  return out;
}

std::string dump_row(const std::string& dump, int row) {
  size_t at = dump.find("--- screen 1\n");
  if (at == std::string::npos) return "";
  // 13 is the length of the marker with its line end.
  at += 13;
  for (int r = 0; r < row && at != std::string::npos; ++r) at = dump.find('\n', at) + 1;
  return dump.substr(at, dump.find('\n', at) - at);
}

namespace {

// Every temporary file and folder of the run, removed when the test program ends.
struct TemporaryPaths {
  std::vector<std::string> paths;
  ~TemporaryPaths() {
    // Newest first: a folder registered before its files is empty by the time it is removed.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
      std::remove(it->c_str());  // files and (emptied) folders alike
    }
  }
};

TemporaryPaths& temporary_paths() {
  static TemporaryPaths paths;
  return paths;
}

}  // namespace

void remove_at_exit(const std::string& path) {
  temporary_paths().paths.push_back(path);
}

std::string write_temp_file(const std::string& name, const std::string& contents) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/drel_bank_test_" +
                     std::to_string(getpid()) + "_" + name;
  // The unnamed stream closes at the end of this statement, so the contents are on disk before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << contents;
  remove_at_exit(path);
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool file_exists(const std::string& path) {
  return std::ifstream(path).good();
}

}  // namespace drel_bank::testing
