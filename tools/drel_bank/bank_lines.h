// A bank file cut into lines as the drill's text-mode reading sees it, and the loader's rules
// for telling headers, separators and text apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drel_bank {

inline constexpr size_t line_bytes = 40;      // bytes of every bank line, without its line end
inline constexpr int question_count = 24;     // questions 1-12 regulations, 13-24 engineering
inline constexpr int max_variants = 32;       // variants indexed per question
inline constexpr int shown_text_lines = 17;   // text lines the drill shows of a variant
inline constexpr int max_bank_lines = 32767;  // line numbers are 16-bit signed in the drill
inline constexpr int regulation_questions = 12;

enum class LineEnd : uint8_t { crlf, lf, none };

struct BankLine {
  std::string_view bytes;  // without the line end, in the file that BankText keeps
  int number = 0;          // 1 for the title line
  LineEnd end = LineEnd::crlf;
};

struct BankText {
  // The file as it was read, shared by every copy: the lines are views of it.
  std::shared_ptr<const std::string> file;
  std::vector<BankLine> lines;
  bool has_ctrl_z = false;         // a Ctrl-Z (1Ah) ended the text
  bool text_after_ctrl_z = false;  // and something other than line ends stood behind it
  int ctrl_z_line = 0;             // line on which the Ctrl-Z stands
  size_t ctrl_z_column = 0;
};

// Cuts a bank file into lines: at each LF (a CR just before it belongs to the line end), up to a
// Ctrl-Z or the end of the file. A last line without a line end is a line; nothing after the
// last line end is not.
BankText split_bank(std::shared_ptr<const std::string> file);
// The same of a copy of the file.
BankText split_bank(std::string_view file);

// Whether a line that split_bank cuts ends in LF alone (LineEnd::lf), found without cutting the
// file into lines.
bool has_lf_line_end(std::string_view file);

// Byte 1 "?", byte 2 "Q" (upper case only), byte 5 ".".
bool is_header(std::string_view line);
// Bytes 1 and 2 "--", byte 40 "-".
bool is_separator(std::string_view line);
// The question number of a header: bytes 3 and 4 read as atoi reads them.
int header_question(std::string_view line);
// The answer of a header: byte 6 minus the code of "0" (the byte taken as unsigned).
int header_answer(std::string_view line);

}  // namespace drel_bank
