#include "drill/question_bank.h"

#include <cstring>

#include "crt/stdio.h"
#include "crt/stdlib.h"
#include "drill/bank_path.h"
#include "framework/input_wait.h"

QuestionBank question_bank;

namespace {

const char kCannotOpen[] = "Drel> 問題集テキストが読めないよぉ(;_;)\n";
const char kFileName[] = "      file:%s\n";
const char kNoData[] = "Drel> 問題集テキストにデータがないよぉ(;_;)\n";
const char kTitleLength[] = "Drel> 問題集テキストの行の長さが違うよぉ(;_;)\n";
const char kLineLength[] = "Drel> 問題集テキストの行の長さが違うよぉ(;_;) %d\n";
// Line numbers are 16-bit: a bank with more lines is refused rather than indexed wrapped.
const char kTooManyLines[] = "Drel> 問題集テキストの行が多すぎるよぉ(;_;)\n";
const char kMissing[] = "Drel> 問題集テキストの問%2d.が抜けてるよん。\n";

bool is_header(const char* line) {
  return line[0] == '?' && line[1] == 'Q' && line[4] == '.';
}

bool is_separator(const char* line) {
  return line[0] == '-' && line[1] == '-' && line[kBankLineBytes - 1] == '-';
}

// The question number of a header, bytes 3 and 4 read as atoi reads them.
int header_number(const char* line) {
  const char digits[3] = {line[2], line[3], '\0'};
  return crt::atoi(digits);
}

// The answer of a header: byte 6 minus "0". A character other than "0" to "4" would give an
// answer that the answer grid cannot show; such a variant is taken as having none.
int16_t header_answer(const char* line) {
  const int answer = static_cast<unsigned char>(line[5]) - '0';
  return answer >= 0 && answer <= 4 ? static_cast<int16_t>(answer) : 0;
}

void take_title(const char* line) {
  QuestionBank& bank = question_bank;
  std::memcpy(bank.title, line, kBankLineBytes);
  bank.title[kBankLineBytes] = '\0';
  char* blank = static_cast<char*>(std::memchr(bank.title, ' ', sizeof bank.title));
  if (blank != nullptr) *blank = '\0';
}

void clear_index() {
  QuestionBank& bank = question_bank;
  std::memset(bank.variant_count, 0, sizeof bank.variant_count);
  std::memset(bank.start_line, 0, sizeof bank.start_line);
  std::memset(bank.answer, 0, sizeof bank.answer);
  std::memset(bank.line_count, 0, sizeof bank.line_count);
}

}  // namespace

int16_t load_question_bank() {
  QuestionBank& bank = question_bank;
  if (bank_path_too_long || open_text_file(bank_path, kBankSlot) != 0) {
    crt::printf(kCannotOpen);
    crt::printf(kFileName, bank_path);
    return 1;
  }
  text_line_length = kBankLineStride;
  char line[kBankLineStride];
  if (read_line(line, kBankSlot) != 0) {
    crt::printf(kNoData);
    return 1;
  }
  if (std::strlen(line) != static_cast<size_t>(kBankLineBytes)) {
    crt::printf(kTitleLength);
    return 1;
  }
  take_title(line);
  clear_index();

  int16_t line_number = 1;
  int16_t open_question = -1;  // the variant that a separator closes; -1 for none
  int16_t open_variant = 0;
  bool failed = false;
  while (read_line(line, kBankSlot) == 0) {
    if (line_number == kBankMaxLines) {
      crt::printf(kTooManyLines);
      failed = true;
      break;
    }
    ++line_number;
    const size_t length = std::strlen(line);
    if (length != static_cast<size_t>(kBankLineBytes)) {
      crt::printf(kLineLength, static_cast<int>(length));
      failed = true;
      break;
    }
    if (is_header(line)) {
      const int number = header_number(line);
      open_question = -1;
      // A number outside 1 to 24 belongs to no question; the header is passed over, as one
      // beyond the 32nd variant of a question is, and closes nothing.
      if (number < 1 || number > kQuestions) continue;
      const int16_t q = static_cast<int16_t>(number - 1);
      if (bank.variant_count[q] == kVariants) continue;
      const int16_t v = bank.variant_count[q]++;
      bank.start_line[q][v] = line_number;
      bank.answer[q][v] = header_answer(line);
      open_question = q;
      open_variant = v;
    } else if (is_separator(line)) {
      if (open_question >= 0) {
        bank.line_count[open_question][open_variant] =
            static_cast<int16_t>(line_number - bank.start_line[open_question][open_variant]);
      }
    }
  }
  if (failed) wait_for_reader();

  for (int16_t q = 0; q < kQuestions; ++q) {
    if (bank.variant_count[q] == 0) {
      crt::printf(kMissing, q + 1);
      failed = true;
    }
  }
  return failed ? 1 : 0;
}
