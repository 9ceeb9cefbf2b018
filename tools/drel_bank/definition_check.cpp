/*
 * Checks a definition file by reading it as the program does, and warns where that reading may
 * differ from what the text seems to say. DefinitionChecker::run cuts the file to the bytes that
 * are read, splits them into lines, checks the encoding over all lines and then the keys line by
 * line, and sorts the findings by place. The keys seen so far are carried from line to line, so
 * lines must be read in file order. looks_like_definitions uses the same line cutting and key
 * lookup to recognise such a file.
 */
#include "tools/drel_bank/definition_check.h"

#include <cstdint>
#include <map>

#include "tools/drel_bank/nearest_word.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// Repeats are reported for every form. Beyond that, a number has its value checked, a switch is
// compared with its partner, and a family key gets no further check. switch_on marks the key that
// wins when both are given; for the G pair that is "G-", so the sign in the name does not decide.
enum class KeyForm { number, switch_on, switch_off, family };

struct Key {
  const char* name;
  KeyForm form;
  // For LINE_COLOR the ranges are written out in in_range and range_text, which do not use these
  // two fields for it.
  int low = 0;                  // numbers: the range that means what the key's table says
  int high = 0;                 // (a second range of reversed colours for LINE_COLOR)
  const char* other = nullptr;  // switches: the key of the other state
};

// The keys the framework reads, and those that other programs of the family read (which the
// framework passes over).
const Key kKeys[] = {
    {"DF+", KeyForm::switch_on, 0, 0, "DF-"},
    {"DF-", KeyForm::switch_off, 0, 0, "DF+"},
    {"BACK_COLOR_R", KeyForm::number, 0, 15},
    {"BACK_COLOR_G", KeyForm::number, 0, 15},
    {"BACK_COLOR_B", KeyForm::number, 0, 15},
    {"LINE_COLOR", KeyForm::number, 0, 17},
    {"B+", KeyForm::switch_on, 0, 0, "B-"},
    {"B-", KeyForm::switch_off, 0, 0, "B+"},
    {"G-", KeyForm::switch_on, 0, 0, "G+"},
    {"G+", KeyForm::switch_off, 0, 0, "G-"},
    {"DIR_COLOR", KeyForm::family},
    {"HIDDEN_COLOR", KeyForm::family},
    {"SYSTEM_COLOR", KeyForm::family},
    {"R_ONLY_COLOR", KeyForm::family},
    {"NORMAL_COLOR", KeyForm::family},
    {"VOL_COLOR", KeyForm::family},
    {"INFO_COLOR", KeyForm::family},
    {"INFO_DATA_COLOR", KeyForm::family},
    {"FUNC_COMMAND", KeyForm::family},
    {"UNDER_TITLE", KeyForm::family},
    {"ERROR_MES", KeyForm::family},
    {"WARNING_MES", KeyForm::family},
    {"GUIDE_MES", KeyForm::family},
    {"WIN_TITLE", KeyForm::family},
    {"SAVER_TIME", KeyForm::family},
    {"SAVER_PRO", KeyForm::family},
    {"E+", KeyForm::family},
    {"E-", KeyForm::family},
};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The longest key the line begins with, as the framework compares them (case counts).
const Key* key_at(std::string_view rest) {
  // Only the start of the line is compared and no word end is required, so "BACK_COLOR_RED" finds
  // BACK_COLOR_R. No name in kKeys begins with another one at present; the length test matters
  // once such a name is added.
  const Key* found = nullptr;
  for (const Key& key : kKeys) {
    const std::string_view name = key.name;
    if (rest.substr(0, name.size()) == name &&
        (found == nullptr || name.size() > std::string_view(found->name).size())) {
      found = &key;
    }
  }
  return found;
}

struct DefinitionLine {
  int number = 0;
  std::string_view bytes;  // without CR LF
  size_t offset = 0;       // of its first byte in the file
};

// The text the framework reads (up to the first NUL, at most 30720 bytes) cut at each LF.
std::vector<DefinitionLine> definition_lines(std::string_view text) {
  std::vector<DefinitionLine> lines;
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? text.size() : lf;
    size_t stop = end;
    // Takes off one CR, also at the end of a text that lacks its last LF. A CR elsewhere in the
    // line stays in it for check_encoding to find.
    if (stop > pos && text[stop - 1] == '\r') --stop;
    lines.push_back({++number, text.substr(pos, stop - pos), pos});
    // Without an LF this lands past the end and stops the loop. A text that ends in LF gets no
    // empty line after it.
    pos = end + 1;
  }
  return lines;
}

// The value as get_key_text gives it: up to ";" or CR, TABs left out, leading blanks skipped,
// at most 80 characters.
std::string key_value(std::string_view after_key) {
  std::string raw;
  for (char c : after_key) {
    if (c == ';' || c == '\r') break;
    // TABs are dropped wherever they stand, so digits on both sides of one join: "1", TAB, "2"
    // gives "12".
    if (c != '\t') raw += c;
  }
  size_t start = 0;
  while (start < raw.size() && raw[start] == ' ') ++start;
  return raw.substr(start, 80);
}

// get_key_number's reading of a value; `used` tells how many of its characters it took.
// `letter_adds` tells that a letter followed digits ("1C" is 13, not 28).
int16_t key_number(const std::string& value, size_t& used, bool& wraps, bool& letter_adds) {
  // n is the 16-bit sum the program gets, and wide is the same sum in 32 bits, kept to notice the
  // overflow. wraps stays set once wide has passed 32767, so a number long enough to overflow wide
  // as well is still caught.
  uint32_t wide = 0;
  uint16_t n = 0;
  used = 0;
  wraps = false;
  letter_adds = false;
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      n = static_cast<uint16_t>(n * 10 + (c - '0'));
      wide = wide * 10 + static_cast<uint32_t>(c - '0');
      if (wide > 32767) wraps = true;
      ++used;
    } else if ((c >= 'A' && c <= 'F') || c == '+') {
      // "1C" gives 1 + 12 = 13 and sets letter_adds; "C" alone gives 12 and "3+" gives 13, both
      // without setting it. Reading ends after this character, so a second letter is not used.
      letter_adds = used > 0 && c != '+';
      const int add = c == '+' ? 10 : 10 + (c - 'A');
      n = static_cast<uint16_t>(n + add);
      wide += static_cast<uint32_t>(add);
      if (wide > 32767) wraps = true;
      ++used;
      break;
    } else {
      break;
    }
  }
  // 40000 comes out as 40000 - 65536 = -25536.
  return static_cast<int16_t>(n);
}

bool in_range(const Key& key, int value) {
  // No lower bound is needed for the first range: read_number returns early for a number that
  // wrapped, and one that did not is not negative.
  if (std::string_view(key.name) == "LINE_COLOR") return value <= 7 || (value >= 10 && value <= 17);
  return value >= key.low && value <= key.high;
}

Text range_text(const Key& key) {
  // States in words what in_range tests, so the two must change together.
  if (std::string_view(key.name) == "LINE_COLOR") {
    return {"0 to 7, or 10 to 17 for reversed colours", "0～7、反転は 10～17"};
  }
  return {format("%d to %d", key.low, key.high), format("%d～%d", key.low, key.high)};
}

int default_of(const Key& key) {
  return std::string_view(key.name) == "LINE_COLOR" ? 4 : 6;
}

// One object serves one run: run moves diagnostics_ out, and the keys and the CR flag it has noted
// are not reset. The bytes behind file_ must live until run returns.
class DefinitionChecker {
 public:
  explicit DefinitionChecker(std::string_view file) : file_(file) {}

  std::vector<Diagnostic> run() {
    std::string_view text = file_.substr(0, definition_bytes_read);
    // Searched only within the bytes that are read. A NUL further on does not end the reading, and
    // such a file is reported for its length instead.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::vector<DefinitionLine> lines = definition_lines(text);
    check_encoding(lines);
    for (const DefinitionLine& line : lines) read_line(line);
    if (nul != std::string_view::npos) {
      at_offset(lines, nul, "nul-byte",
                {"NUL byte: the program's reading of the file ends here",
                 "NUL バイトがあります (ファイルはここまでしか読まれません)"});
    } else if (file_.size() > definition_bytes_read) {
      at_offset(lines, definition_bytes_read, "beyond-read-bytes",
                {format("the program reads the first %zu bytes of a definition file: nothing "
                        "from here on is read",
                        definition_bytes_read),
                 format("定義ファイルは先頭の %zu バイトしか読まれません (ここから先は読まれま"
                        "せん)",
                        definition_bytes_read)});
    }
    // Findings were added check by check, encoding before keys, so they are not yet in file order.
    sort_by_place(diagnostics_);
    return std::move(diagnostics_);
  }

 private:
  void add(const DefinitionLine& line, size_t column, const char* code, Text message) {
    Diagnostic d;
    d.code = code;
    d.line = line.number;
    // The column comes in as a byte index from 0 and is shown counted from 1.
    d.column = static_cast<int>(column + 1);
    d.severity = Severity::warning;
    d.message = std::move(message);
    d.excerpt = sjis_line_for_display(line.bytes);
    d.caret = d.column;
    diagnostics_.push_back(std::move(d));
  }

  // A finding at a byte of the file: on the line that holds it, or after the last one.
  void at_offset(const std::vector<DefinitionLine>& lines, size_t offset, const char* code,
                 Text message) {
    DefinitionLine place{lines.empty() ? 1 : lines.back().number + 1, {}, offset};
    for (const DefinitionLine& line : lines) {
      // The position just behind the last byte counts as part of the line, because the text may
      // have been cut there. An LF lies between two lines, so no offset fits both.
      if (offset >= line.offset && offset <= line.offset + line.bytes.size()) place = line;
    }
    const size_t column = offset >= place.offset ? offset - place.offset : 0;
    add(place, column, code, std::move(message));
  }

  // Shift-JIS throughout, or one word for a file written in UTF-8 or in neither.
  void check_encoding(const std::vector<DefinitionLine>& lines) {
    // The first pass looks at the file as a whole: utf8 survives only if no sequence is invalid,
    // and wide tells that some character takes more than one byte. Both are needed, since plain
    // ASCII is valid UTF-8 too.
    bool utf8 = true;
    bool wide = false;
    const std::string_view text = file_.substr(0, definition_bytes_read);
    for (size_t pos = 0; pos < text.size();) {
      bool valid = false;
      const size_t n = utf8_sequence_length(text, pos, &valid);
      if (!valid) utf8 = false;
      if (n > 1) wide = true;
      pos += n;
    }
    for (const DefinitionLine& line : lines) {
      const std::string_view b = line.bytes;
      for (size_t i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c == '\r') {
          // definition_lines has removed the CR of a CR LF, so this one stands inside the line.
          // Only the first is reported, but the scan goes on.
          if (!cr_seen_) {
            add(line, i, "cr-line-end",
                {"CR without LF: the program reads on to the next LF as one line, so a key "
                 "behind this CR is not found",
                 "LF のない CR です (次の LF までが 1 行として読まれ、この CR の後ろのキーは"
                 "見つかりません)"});
          }
          cr_seen_ = true;
          continue;
        }
        if (c < 0x80) continue;
        // Tested before the Shift-JIS check, because UTF-8 bytes can also pass as Shift-JIS
        // characters. One finding stands for the whole file.
        if (utf8 && wide) {
          add(line, i, "utf8-definitions",
              {"the file is UTF-8, not Shift-JIS: its keys work, but its Japanese reads as "
               "garbage on MS-DOS (\"drel-bank build\" writes a UTF-8 source as a Shift-JIS "
               "definition file)",
               "このファイルは Shift-JIS ではなく UTF-8 です (キーは効きますが、日本語は MS-DOS "
               "で文字化けします。\"drel-bank build\" で UTF-8 のソースから Shift-JIS の定義"
               "ファイルを作れます)"});
          return;
        }
        const size_t n = cp932_lead(c) ? 2 : 1;
        // The length is tested first: a lead byte at the end of a line has no second byte to form
        // a character with.
        if (i + n > b.size() || !cp932_to_utf8(b.substr(i, n))) {
          add(line, i, "invalid-shift-jis",
              {format("byte %02Xh is not valid Shift-JIS", c),
               format("%02Xh は Shift-JIS の文字ではありません", c)});
          // Behind a bad byte it is uncertain where the next character starts, so the scan ends
          // with this one finding.
          return;
        }
        // Steps over the second byte of a character, which may look like an ASCII one; the loop's
        // own ++i does the rest.
        i += n - 1;
      }
    }
  }

  void read_line(const DefinitionLine& line) {
    const std::string_view b = line.bytes;
    size_t start = 0;
    while (start < b.size() && is_blank(b[start])) ++start;
    const std::string_view rest = b.substr(start);
    if (rest.empty() || rest[0] == ';') return;
    const Key* key = key_at(rest);
    if (key == nullptr) {
      report_unknown(line, start, rest);
      return;
    }
    const std::string name = key->name;
    // emplace leaves an existing entry alone, so `first` points to the line that gave the key
    // first, whether or not this line is a repeat.
    auto [first, fresh] = first_line_.emplace(name, line.number);
    if (!fresh) {
      add(line, start, "duplicate-key",
          {format("%s is given again: only its first line (line %d) counts", name.c_str(),
                  first->second),
           format("%s が再び書かれています (最初の %d 行目だけが使われます)", name.c_str(),
                  first->second)});
      // The value of a repeated key is not checked, since it does not count.
      return;
    }
    if (key->other != nullptr && first_line_.count(key->other) != 0) {
      const std::string on = key->form == KeyForm::switch_on ? name : key->other;
      add(line, start, "switch-both",
          {format("both %s and %s are in this file: %s wins", key->other, name.c_str(), on.c_str()),
           format("%s と %s の両方がこのファイルにあります (%s が使われます)", key->other,
                  name.c_str(), on.c_str())});
    }
    // What follows the key goes on as it stands, with its blanks and any comment.
    if (key->form == KeyForm::number) read_number(line, start, *key, rest.substr(name.size()));
  }

  void report_unknown(const DefinitionLine& line, size_t start, std::string_view rest) {
    size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end]) && rest[end] != ';') ++end;
    const std::string word = sjis_line_for_display(rest.substr(0, end));
    // This list repeats the names in kKeys. A key added there but not here would be accepted but
    // not suggested for a misspelling.
    const std::string near =
        nearest_word(std::string(rest.substr(0, end)), {"DF+",          "DF-",
                                                        "BACK_COLOR_R", "BACK_COLOR_G",
                                                        "BACK_COLOR_B", "LINE_COLOR",
                                                        "B+",           "B-",
                                                        "G-",           "G+",
                                                        "DIR_COLOR",    "HIDDEN_COLOR",
                                                        "SYSTEM_COLOR", "R_ONLY_COLOR",
                                                        "NORMAL_COLOR", "VOL_COLOR",
                                                        "INFO_COLOR",   "INFO_DATA_COLOR",
                                                        "FUNC_COMMAND", "UNDER_TITLE",
                                                        "ERROR_MES",    "WARNING_MES",
                                                        "GUIDE_MES",    "WIN_TITLE",
                                                        "SAVER_TIME",   "SAVER_PRO",
                                                        "E+",           "E-"});
    if (!near.empty()) {
      add(line, start, "unknown-key",
          {format("unknown key \"%s\": no program reads it, so the line is passed over (did you "
                  "mean %s?)",
                  word.c_str(), near.c_str()),
           format("知らないキー \"%s\" です (どのプログラムも読まないので、この行は無視されます。"
                  "%s のことですか?)",
                  word.c_str(), near.c_str())});
    } else {
      add(line, start, "unknown-key",
          {format("unknown key \"%s\": no program reads it, so the line is passed over (a "
                  "comment starts with \";\")",
                  word.c_str()),
           format("知らないキー \"%s\" です (どのプログラムも読まないので、この行は無視されます。"
                  "注釈は \";\" で始めます)",
                  word.c_str())});
    }
  }

  void read_number(const DefinitionLine& line, size_t start, const Key& key,
                   std::string_view after_key) {
    const std::string name = key.name;
    // Points to the byte right behind the key, not to the first digit.
    const size_t value_column = start + name.size();
    const std::string value = key_value(after_key);
    // Also reached when only blanks, TABs or a comment follow the key.
    if (value.empty()) {
      add(line, value_column, "no-value",
          {format("%s has no value: the program reads 0", name.c_str()),
           format("%s に値がありません (0 として読まれます)", name.c_str())});
      return;
    }
    size_t used = 0;
    bool wraps = false;
    bool letter_adds = false;
    const int16_t number = key_number(value, used, wraps, letter_adds);
    const std::string shown = sjis_line_for_display(value);
    // Has to come before the range test, which a wrapped number could pass: 65540 is read as 65540
    // - 65536 = 4. The return also leaves only numbers from 0 to 32767 for the checks below.
    if (wraps) {
      add(line, value_column, "value-wraps",
          {format("%s %s is above 32767: the 16-bit number wraps, and the program uses the "
                  "default %d or a number it was not given",
                  name.c_str(), shown.c_str(), default_of(key)),
           format("%s %s は 32767 を超えています (16 ビットの数があふれ、省略時の値 %d か別の数"
                  "になります)",
                  name.c_str(), shown.c_str(), default_of(key))});
      return;
    }
    if (!after_key.empty() && !is_blank(after_key[0]) && after_key[0] != ';' &&
        !(after_key[0] >= '0' && after_key[0] <= '9')) {
      // A longer word that begins with the key ("BACK_COLOR_RED") is the key and a value.
      size_t end = 0;
      while (end < after_key.size() && !is_blank(after_key[end]) && after_key[end] != ';') ++end;
      // For "BACK_COLOR_RED" the rest is "ED": E gives 14 and the D is not used. A digit right
      // behind the key, as in "BACK_COLOR_R5", is an ordinary value and does not come here.
      const std::string word = sjis_line_for_display(name + std::string(after_key.substr(0, end)));
      add(line, start, "key-run-on",
          {format("\"%s\" is read as the key %s with the value \"%s\", which gives %d",
                  word.c_str(), name.c_str(), shown.c_str(), number),
           format("\"%s\" はキー %s と値 \"%s\" として読まれます (値は %d)", word.c_str(),
                  name.c_str(), shown.c_str(), number)});
    } else if (letter_adds || value.find_first_not_of(' ', used) != std::string::npos) {
      // Reached for "1C", and for "12 3", where something other than blanks follows the part that
      // was used. Trailing blanks alone are accepted.
      add(line, value_column, "value-not-number",
          {format("the value \"%s\" of %s is read as %d: a number is digits, perhaps followed by "
                  "one of A-F (adding 10-15) or + (adding 10)",
                  shown.c_str(), name.c_str(), number),
           format("%s の値 \"%s\" は %d と読まれます (数は数字の並びで、後ろの A～F は 10～15、"
                  "+ は 10 を足します)",
                  name.c_str(), shown.c_str(), number)});
    }
    // Can add a second finding to one of those above, as for "LINE_COLOR 8x": read as 8, which
    // lies between the two ranges.
    if (!in_range(key, number)) {
      const Text range = range_text(key);
      add(line, value_column, "value-range",
          {format("%s %d is outside %s: the program takes it as it is, and shows another colour "
                  "than one of the range",
                  name.c_str(), number, range.en.c_str()),
           format("%s %d は範囲 (%s) の外です (そのまま使われ、範囲の色とは別の色になります)",
                  name.c_str(), number, range.ja.c_str())});
    }
  }

  std::string_view file_;
  std::vector<Diagnostic> diagnostics_;
  // Maps each key found to the line that gave it first; both the repeat check and the switch check
  // rely on it.
  std::map<std::string, int> first_line_;
  bool cr_seen_ = false;
};

}  // namespace

bool looks_like_definitions(const std::string& name, std::string_view file) {
  // The ending ".def" in upper or lower case settles it without a look at the content.
  if (name.size() >= 4) {
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (ext == ".def") return true;
  }
  int keys = 0;
  for (const DefinitionLine& line : definition_lines(file.substr(0, definition_bytes_read))) {
    size_t start = 0;
    while (start < line.bytes.size() && is_blank(line.bytes[start])) ++start;
    const std::string_view rest = line.bytes.substr(start);
    if (rest.empty() || rest[0] == ';') continue;
    // One line that starts with no known key is enough to refuse the file, so the title line of a
    // bank normally decides at once.
    if (key_at(rest) == nullptr) return false;
    ++keys;
  }
  // A file with nothing but blank lines and comments, or an empty one, is not taken for
  // definitions.
  return keys > 0;
}

std::vector<Diagnostic> check_definitions(std::string_view file) {
  // The checker lives only for this call, and the findings are moved out of it; an empty list
  // means there is nothing to report.
  return DefinitionChecker(file).run();
}

}  // namespace drel_bank
