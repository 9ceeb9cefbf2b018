// Question banks for tests, written from readable UTF-8 lines: each line turned into Shift-JIS
// (CP932) and padded with blanks to the bank's 40 bytes, ended by CR LF.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/shift_jis.h"
#include "tests/support/temp_folder.h"

namespace drill_test {

using test_support::sjis;
using test_support::utf8;
// The line in Shift-JIS, padded with blanks to `width` bytes (cut when longer).
std::string pad(const std::string& utf8_line, size_t width = 40);

// What the program wrote to the console, its text-mode line ends CR LF read as '\n'.
std::string console_text(std::string written);

class BankBuilder {
 public:
  explicit BankBuilder(const std::string& title = "試験問題集");
  // Any line, padded to 40 bytes.
  BankBuilder& line(const std::string& utf8_line);
  // A variant: header "?Qnn.a", text lines, a separator unless `closed` is false.
  BankBuilder& variant(int question, char answer, const std::vector<std::string>& text = {},
                       bool closed = true);
  // One variant for every question 1 to 24, each with the answer and a text line "Qnn Vv".
  BankBuilder& every_question(char answer = '1');
  // The bank's bytes: every line padded and ended by CR LF.
  std::string bytes() const;
  int lines() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<std::string> lines_;  // padded Shift-JIS
  int variants_[25] = {};
};

std::string header(int question, char answer);
std::string separator();

// A fresh folder under the system's temporary folder, removed with the object.
using TempDir = test_support::TempFolder;

}  // namespace drill_test
