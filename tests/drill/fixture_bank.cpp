/*
 * Builds a bank in memory as a list of lines. The builder's methods all store through line, which
 * pads, so a line's file offset is its index times 42 once bytes adds CR LF.
 */
#include "tests/drill/fixture_bank.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace drill_test {

std::string pad(const std::string& utf8_line, size_t width) {
  std::string s = sjis(utf8_line);
  // The width counts Shift-JIS bytes: three kanji take 6 and get 34 blanks.
  s.resize(width, ' ');
  return s;
}

std::string console_text(std::string written) {
  std::erase(written, '\r');
  return written;
}

std::string header(int question, char answer) {
  char text[16];
  std::snprintf(text, sizeof text, "?Q%02d.%c", question, answer);
  return text;
}

std::string separator() {
  return "--" + std::string(37, ' ') + "-";
}

BankBuilder::BankBuilder(const std::string& title) {
  line(title);
}

BankBuilder& BankBuilder::line(const std::string& utf8_line) {
  lines_.push_back(pad(utf8_line));
  return *this;
}

BankBuilder& BankBuilder::variant(int question, char answer, const std::vector<std::string>& text,
                                  bool closed) {
  line(header(question, answer) + " 問題");
  for (const std::string& t : text) line(t);
  if (closed) line(separator());
  // Other question numbers still write their lines but are not counted, which keeps the index
  // inside the array.
  if (question >= 1 && question <= 24) ++variants_[question];
  return *this;
}

BankBuilder& BankBuilder::every_question(char answer) {
  for (int q = 1; q <= 24; ++q) {
    char text[32];
    // Read before variant raises the count, so a question's first variant is V0.
    std::snprintf(text, sizeof text, "Q%02d V%d", q, variants_[q]);
    variant(q, answer, {text});
  }
  return *this;
}

std::string BankBuilder::bytes() const {
  std::string out;
  for (const std::string& l : lines_) out += l + "\r\n";
  return out;
}

}  // namespace drill_test
