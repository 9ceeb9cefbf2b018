/*
 * Scans C++ source once, token by token, and copies everything except the non-ASCII runs of
 * ordinary string literals, which go through to_cp932 and hex_escapes. Rewriter::step picks a
 * handler from the next character, and the handler consumes its whole token, so a quote inside a
 * comment or a raw string opens nothing. The handlers share the read position, the line count and
 * the output; the first one to set error_ ends the run, and the partial output is dropped.
 */
#include "tools/shift_jis_literals/literal_rewriter.h"

#include <iconv.h>

#include <cstdio>

namespace shift_jis_literals {

namespace {

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_non_ascii(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// The CP932 bytes of a run of UTF-8 text, or nothing when a character has no CP932 form.
bool to_cp932(std::string_view utf8, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(utf8);
  // Ample room: a CP932 character takes at most two bytes, and a non-ASCII one has at least two in
  // UTF-8.
  std::string output(input.size() * 2 + 8, '\0');
  char* in_ptr = input.data();
  size_t in_left = input.size();
  char* out_ptr = output.data();
  size_t out_left = output.size();
  // Success needs the whole input consumed as well as the final flush; a character that iconv
  // cannot convert makes the first call return -1.
  bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
            in_left == 0 &&
            iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  out.assign(output.data(), static_cast<size_t>(out_ptr - output.data()));
  return true;
}

std::string hex_escapes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    char buffer[8];
    // The cast stops a negative char from being sign-extended: byte 82h must print as \x82, not as
    // \xffffff82, which would not fit the buffer.
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
    out += buffer;
  }
  return out;
}

class Rewriter {
 public:
  explicit Rewriter(std::string_view source) : in_(source) {}

  RewriteResult run() {
    while (pos_ < in_.size() && error_.empty()) step();
    // line_ is still the line where the handler stopped, which gives the "LINE: reason" form.
    if (!error_.empty()) return {false, {}, std::to_string(line_) + ": " + error_};
    return {true, std::move(out_), {}};
  }

 private:
  // Past the end this yields '\0', so handlers can look ahead without checking bounds.
  char peek(size_t ahead = 0) const { return pos_ + ahead < in_.size() ? in_[pos_ + ahead] : '\0'; }

  // Moves input to output and stops at the end of the input. Newlines are counted here, so code
  // that advances pos_ by itself must not skip one.
  void copy(size_t n = 1) {
    for (size_t i = 0; i < n && pos_ < in_.size(); ++i) {
      if (in_[pos_] == '\n') ++line_;
      out_ += in_[pos_++];
    }
  }

  void step() {
    char c = peek();
    if (c == '/' && peek(1) == '/') return line_comment();
    if (c == '/' && peek(1) == '*') return block_comment();
    if (c == '"') return string_literal();
    if (c == '\'') return char_literal("");
    if (is_identifier_char(c)) return word();
    copy();
  }

  void line_comment() {
    while (pos_ < in_.size() && peek() != '\n') copy();
  }

  void block_comment() {
    copy(2);
    while (pos_ < in_.size() && !(peek() == '*' && peek(1) == '/')) copy();
    copy(2);
  }

  // An identifier or a number (with its digit separators), or the prefix of a literal.
  void word() {
    size_t start = pos_;
    bool number = peek() >= '0' && peek() <= '9';
    while (pos_ < in_.size()) {
      char c = peek();
      // The apostrophe in 1'000 belongs to the number; left to step, it would open a character
      // literal.
      if (is_identifier_char(c) ||
          (number && (c == '.' || (c == '\'' && is_identifier_char(peek(1)))))) {
        copy();
      } else if (number && (c == '+' || c == '-') &&
                 (in_[pos_ - 1] == 'e' || in_[pos_ - 1] == 'E' || in_[pos_ - 1] == 'p' ||
                  in_[pos_ - 1] == 'P')) {
        copy();
      } else {
        break;
      }
    }
    if (number) return;
    // The whole word is compared, so an identifier that merely ends in R or L is no prefix; the
    // quote after it then starts an ordinary literal in the next step.
    std::string_view prefix = in_.substr(start, pos_ - start);
    bool encoding = prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    bool raw =
        prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR";
    if (raw && peek() == '"') return raw_literal();
    if (encoding && peek() == '"') return kept_literal('"');
    if (encoding && peek() == '\'') return char_literal(prefix);
  }

  // An ordinary string literal: non-ASCII runs become CP932 byte escapes. A hex escape reads
  // every hex digit after it, so a literal hex digit that follows one is moved into a literal
  // of its own ("\x82" "A"), which concatenation joins again.
  void string_literal() {
    copy();  // opening quote
    bool after_hex_escape = false;
    while (pos_ < in_.size()) {
      char c = peek();
      if (c == '"') {
        copy();
        return;
      }
      if (c == '\n') {
        error_ = "unterminated string literal";
        return;
      }
      if (c == '\\') {
        bool hex = peek(1) == 'x';
        // The backslash and the character after it go together, so \" does not end the literal and
        // a backslash before a newline continues it on the next line.
        copy(2);
        if (hex) {
          while (is_hex_digit(peek())) copy();
        }
        after_hex_escape = hex;
        continue;
      }
      if (is_non_ascii(c)) {
        // The run is skipped, not copied, because its escapes replace it. It holds no newline, so
        // line_ stays right.
        size_t start = pos_;
        while (pos_ < in_.size() && is_non_ascii(peek())) ++pos_;
        std::string bytes;
        if (!to_cp932(in_.substr(start, pos_ - start), bytes)) {
          error_ = "text without a CP932 form in a string literal";
          return;
        }
        out_ += hex_escapes(bytes);
        after_hex_escape = true;
        continue;
      }
      // あ is 82 A0 in CP932, so "あA" becomes "\x82\xa0" "A"; without the split the compiler would
      // read \xa0A as one escape.
      if (after_hex_escape && is_hex_digit(c)) out_ += "\" \"";
      after_hex_escape = false;
      copy();
    }
    error_ = "unterminated string literal";
  }

  // A literal whose bytes depend on its prefix: copied as it is, and refused if not ASCII.
  void kept_literal(char quote) {
    copy();
    while (pos_ < in_.size() && peek() != quote && peek() != '\n') {
      if (is_non_ascii(peek())) {
        error_ = "non-ASCII text in a prefixed literal";
        return;
      }
      copy(peek() == '\\' ? 2 : 1);
    }
    copy();
  }

  void char_literal(std::string_view /*prefix*/) {
    copy();
    // Stopping at the newline keeps an unpaired apostrophe, as in the text of an #error line, from
    // swallowing the lines below it.
    while (pos_ < in_.size() && peek() != '\'' && peek() != '\n') {
      if (is_non_ascii(peek())) {
        error_ = "non-ASCII text in a character literal (write its bytes in a string)";
        return;
      }
      copy(peek() == '\\' ? 2 : 1);
    }
    copy();
  }

  void raw_literal() {
    copy();  // the quote
    std::string delimiter;
    while (pos_ < in_.size() && peek() != '(') {
      delimiter += peek();
      copy();
    }
    // Only this full sequence closes the literal: in R"x(a"b)x" it is )x", so the quote after a is
    // plain content. Backslashes have no meaning here and are copied singly.
    std::string end = ")" + delimiter + "\"";
    while (pos_ < in_.size() && in_.substr(pos_, end.size()) != end) {
      if (is_non_ascii(peek())) {
        error_ = "non-ASCII text in a raw string literal";
        return;
      }
      copy();
    }
    copy(end.size());
  }

  // A view, not a copy: the source must outlive the Rewriter.
  std::string_view in_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string out_;
  std::string error_;
};

}  // namespace

RewriteResult rewrite_literals(std::string_view source) {
  return Rewriter(source).run();
}

}  // namespace shift_jis_literals
