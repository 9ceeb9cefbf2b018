/*
 * Replays the drill's reading of a bank and collects a finding for whatever it would refuse or
 * misread. A single pass over the split lines checks each one's length and encoding, then takes it
 * as title, header, separator or text, which fills the index and tracks the variant that is open.
 * Checks that need the whole file, such as variant lengths and missing questions, run after that
 * pass from the finished index. The findings are sorted at the end, because late checks report at
 * early lines. The file-level entry point also replaces the findings with a single one when a
 * faulty file turns out to be a bank source.
 */
#include "tools/drel_bank/bank_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/drel_bank/file_kind.h"
#include "tools/drel_bank/screen_glyphs.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// Two bytes, so read_text must step over it as a unit; its second byte alone is the code of "@".
constexpr std::string_view fullwidth_blank = "\x81\x40";

// Builds the index line by line exactly as the drill's loader does, and notes on the way
// everything that the loader refuses or lets pass unnoticed.
// A double-byte code that code page 932 assigns and the screen draws as meant: nothing to
// report. Looked up once a code: 0 not yet, 1 plain, 2 not.
bool plain_pair(unsigned char lead, unsigned char trail) {
  static std::array<uint8_t, 0x10000> known{};
  // Lead and trail together make a 16-bit index, so 81h 40h lands at 8140h and the largest
  // possible index, FFFFh, still fits the table.
  uint8_t& entry = known[lead << 8 | trail];
  if (entry == 0) entry = cp932_pair_assigned(lead, trail) && drawn_as_meant(lead, trail) ? 1 : 2;
  return entry == 1;
}

// Holds the state of one check: the result being built, the LF count and the open variant. run()
// moves the result out, so an object serves for one run only.
class Checker {
 public:
  // The text moves in before any line is looked at, so the pointers that are later taken to its
  // lines point into result_ and stay good until run() returns.
  explicit Checker(BankText text) { result_.text = std::move(text); }

  CheckResult run() {
    const auto& lines = result_.text.lines;
    // With no lines there is nothing to index, so this is the only finding; the 24 missing
    // questions are not reported on top of it.
    if (lines.empty()) {
      add("empty-file", 1, 1, Severity::error,
          {"the file holds no line", "ファイルに行がひとつもありません"}, nullptr);
      return std::move(result_);
    }
    for (const BankLine& line : lines) {
      // Both checks come before the line is classified, so the title, headers and separators are
      // held to the same length and encoding rules as text.
      check_line_end_and_length(line);
      check_encoding(line);
      if (line.number == 1) {
        read_title(line);
      } else if (is_header(line.bytes)) {
        read_header(line);
      } else if (is_separator(line.bytes)) {
        read_separator(line);
      } else {
        read_text(line);
      }
    }
    const int last_line = lines.empty() ? 1 : lines.back().number;
    // The last variant has no following header to trigger this check, so the end of the file does
    // it; 0 stands for "no next header".
    close_open_variant(0);
    check_variant_lengths();
    check_missing_and_short_questions(last_line);
    check_ctrl_z();
    check_lf_line_ends();
    // Needed because several findings are added long after their line was passed: an unclosed
    // variant is found at the next header but reported at its own.
    sort_by_place(result_.diagnostics);
    return std::move(result_);
  }

 private:
  struct OpenVariant {
    int question = -1;  // index 0-23, -1 when no variant is open
    int variant = 0;
  };

  // Line and column count from 1, and the column counts bytes of the bank line. A null `shown`
  // leaves the finding without excerpt and caret, for faults that belong to no line.
  void add(const char* code, int line, int column, Severity severity, Text message,
           const BankLine* shown) {
    Diagnostic d;
    d.code = code;
    d.line = line;
    d.column = column;
    d.severity = severity;
    d.message = std::move(message);
    if (shown) {
      d.excerpt = sjis_line_for_display(shown->bytes);
      d.caret = column;
    }
    result_.diagnostics.push_back(std::move(d));
  }

  // Relies on the lines being stored in order and numbered from 1, so line n sits at index n - 1.
  // A number outside the file gives null, which add() takes as "no excerpt".
  const BankLine* line_at(int number) const {
    const auto& lines = result_.text.lines;
    if (number < 1 || number > static_cast<int>(lines.size())) return nullptr;
    return &lines[static_cast<size_t>(number - 1)];
  }

  void check_line_end_and_length(const BankLine& line) {
    const int n = line.number;
    // Compares for equality, not "greater than", so the error comes once, at the first line over
    // the limit, and not again on each line after it.
    if (n == max_bank_lines + 1) {
      add("too-many-lines", n, 1, Severity::error,
          {format("more than %d lines: the drill numbers lines with 16 bits", max_bank_lines),
           format("%d 行を超えています (Drel の行番号は 16 ビットです)", max_bank_lines)},
          &line);
    }
    const size_t size = line.bytes.size();
    const size_t nul = line.bytes.find('\0');
    // Comes first because a NUL shortens the line for the drill whatever its real size, so such a
    // line gets no length finding as well. A NUL at offset 10 means 10 bytes read and column 11.
    if (nul != std::string::npos) {
      add("nul-byte", n, static_cast<int>(nul + 1), Severity::error,
          {format("NUL byte: the drill reads this line as %zu bytes long", nul),
           format("NUL バイトがあります (Drel にはこの行が %zu バイトに見えます)", nul)},
          &line);
    } else if (size == 0) {
      add("empty-line", n, 1, Severity::error,
          {"line is empty: a bank line holds 40 bytes", "行が空です (40 バイトのはず)"}, &line);
    } else if (size != line_bytes) {
      // Points at the first missing or first surplus byte: a line of 38 bytes gives column 39, one
      // of 45 bytes gives column 41.
      const int column = static_cast<int>(size < line_bytes ? size + 1 : line_bytes + 1);
      add("line-length", n, column, Severity::error,
          {format("line is %zu bytes long, not 40: it ends at column %zu", size, size),
           format("行の長さが %zu バイトです (40 バイトのはず): %zu 桁目で終わっています", size,
                  size)},
          &line);
    }
    // The increment is reached only for LF lines, and its old value is 0 only once, so the pointer
    // stays at the first such line while the count goes on.
    if (line.end == LineEnd::lf && lf_lines_++ == 0) first_lf_ = &line;
  }

  // One error for all the lines that end in LF alone, at the first of them, with the fix.
  void check_lf_line_ends() {
    if (lf_lines_ == 0) return;
    const int lines = static_cast<int>(result_.text.lines.size());
    // The column is one past the last byte, the place where the CR should stand.
    add("lf-line-end", first_lf_->number, static_cast<int>(first_lf_->bytes.size() + 1),
        Severity::error,
        {format("%d of %d lines end in LF alone, the first here: the drill counts lines of 42 "
                "bytes with CR LF and reads text from the wrong places (\"drel-bank fix BANK -o "
                "FIXED\" writes them with CR LF)",
                lf_lines_, lines),
         format("%d 行中 %d 行の行末が LF だけです (最初はここ): Drel は CR LF で終わる 42 バイト"
                "の行として位置を数えるので、違う所の文字を読みます (\"drel-bank fix 問題集 -o "
                "直した問題集\" で CR LF にできます)",
                lines, lf_lines_)},
        first_lf_);
  }

  void check_encoding(const BankLine& line) {
    const std::string_view b = line.bytes;
    // Both flags live for one line and are passed on by reference, so a line full of bad bytes
    // yields at most one finding of each of these two kinds.
    bool control_seen = false;
    bool invalid_seen = false;
    size_t i = 0;
    while (i < b.size()) {
      const auto c = static_cast<unsigned char>(b[i]);
      // Most bytes of a bank: a printable single-byte character, or a double-byte character
      // that the screen draws as code page 932 means it.
      if ((c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xDF)) {
        ++i;
      } else if (sjis_lead(c) && i + 1 < b.size() &&
                 plain_pair(c, static_cast<unsigned char>(b[i + 1]))) {
        // Steps over the trail byte too: trail bytes overlap the ASCII range, and read alone one
        // could pass for a character of its own.
        i += 2;
      } else {
        // The step is 1 or 2, never 0, so the loop always moves on.
        i += check_other_bytes(line, i, control_seen, invalid_seen);
      }
    }
  }

  // The bytes at `i` that are no printable character nor a plain pair: checked, and how many
  // there are (1 or 2). Only the line's first control character and first invalid code are
  // told.
  size_t check_other_bytes(const BankLine& line, size_t i, bool& control_seen, bool& invalid_seen) {
    const std::string_view b = line.bytes;
    const auto c = static_cast<unsigned char>(b[i]);
    const int column = static_cast<int>(i + 1);
    const bool pair_follows = i + 1 < b.size();
    // F0h-FCh is let in next to the drill's own lead bytes so that the pair is reported as the one
    // character the writer sees, not as two stray bytes.
    if (pair_follows && (sjis_lead(c) || (c >= 0xF0 && c <= 0xFC)) &&
        cp932_pair_assigned(c, static_cast<unsigned char>(b[i + 1]))) {
      // A character of code page 932; from F0h-FCh the drill reads two single-byte ones.
      check_screen_form(line, column, b.substr(i, 2));
      // Takes both bytes even where the drill sees two characters, so the second byte is not
      // judged again by itself.
      return 2;
    }
    // NUL is left out here because check_line_end_and_length already reports it as an error.
    if ((c < 0x20 && c != 0) || c == 0x7F) {
      if (!control_seen) {
        add("control-character", line.number, column, Severity::warning,
            {format("control character %02Xh: the screen shows it as a symbol", c),
             format("制御文字 %02Xh があります (画面には記号として出ます)", c)},
            &line);
      }
      control_seen = true;
    } else if (sjis_single(c)) {
    } else if (sjis_lead(c) && i + 1 == b.size() && i + 1 == line_bytes) {
      // Only a lead byte that is the 40th and last byte of its line counts as split. One that ends
      // a shorter line, say at byte 30, falls to the invalid case below.
      add("split-character", line.number, column, Severity::warning,
          {"double-byte character split by the 40th byte: only its first byte is in the line",
           "全角文字が 40 バイト目で切れています (1 バイト目だけが行に入っています)"},
          &line);
    } else {
      if (!invalid_seen) report_invalid(line, i);
      invalid_seen = true;
    }
    // Anything that is not an assigned pair advances by one byte, so the byte after a bad lead is
    // examined afresh and may start a good character.
    return 1;
  }

  // Bytes that are no Shift-JIS character; a pair the drill takes as one character shows as two
  // blank cells.
  void report_invalid(const BankLine& line, size_t i) {
    const std::string_view b = line.bytes;
    const auto c = static_cast<unsigned char>(b[i]);
    const bool pair = sjis_lead(c) && i + 1 < b.size();
    const std::string bytes =
        pair ? format("%02Xh %02Xh", c, static_cast<unsigned char>(b[i + 1])) : format("%02Xh", c);
    // The code differs by what the drill does: "no-glyph" only when lead and trail both have valid
    // ranges and the screen form is blank, otherwise "invalid-shift-jis". The trail test guards
    // the screen_form call.
    const bool blank_pair = pair && sjis_trail(static_cast<unsigned char>(b[i + 1])) &&
                            screen_form(b.substr(i, 2)).drawn == Drawn::blank;
    add(blank_pair ? "no-glyph" : "invalid-shift-jis", line.number, static_cast<int>(i + 1),
        Severity::warning,
        {format("bytes %s are not valid Shift-JIS%s", bytes.c_str(),
                blank_pair ? ": the drill draws them as a blank double-byte character" : ""),
         format("%s は Shift-JIS の文字ではありません%s", bytes.c_str(),
                blank_pair ? " (Drel では空白の全角文字として表示されます)" : "")},
        &line);
  }

  // A character that the drill's screen does not show as code page 932 means it.
  void check_screen_form(const BankLine& line, int column, std::string_view pair) {
    if (drawn_as_meant(static_cast<unsigned char>(pair[0]), static_cast<unsigned char>(pair[1]))) {
      return;
    }
    const ScreenForm form = screen_form(pair);
    if (form.drawn == Drawn::as_meant) return;
    // The text is only for the message; if the pair has no conversion the quotes stay empty and
    // the finding is still made.
    const std::string shown = cp932_to_utf8(pair).value_or("");
    const std::string code = format("%02X%02Xh", static_cast<unsigned char>(pair[0]),
                                    static_cast<unsigned char>(pair[1]));
    if (form.drawn == Drawn::ibm_extension) {
      // The replacement is read only in this branch, where form.drawn says that another code for
      // the same character exists.
      const std::string nec = format("%02X%02Xh", static_cast<unsigned char>(form.replacement[0]),
                                     static_cast<unsigned char>(form.replacement[1]));
      add("ibm-extension", line.number, column, Severity::warning,
          {format("\"%s\" is the IBM-extension code %s, which the drill shows as two "
                  "single-byte characters: the NEC-selected code %s shows it",
                  shown.c_str(), code.c_str(), nec.c_str()),
           format("\"%s\" は IBM 拡張コード %s で、Drel では半角 2 文字になります (同じ文字は "
                  "NEC 選定コード %s で表示されます)",
                  shown.c_str(), code.c_str(), nec.c_str())},
          &line);
    } else if (form.drawn == Drawn::two_single_bytes) {
      add("single-byte-pair", line.number, column, Severity::warning,
          {format("%s (\"%s\") is shown by the drill as two single-byte characters", code.c_str(),
                  shown.c_str()),
           format("%s (\"%s\") は Drel では半角 2 文字として表示されます", code.c_str(),
                  shown.c_str())},
          &line);
    } else {
      add("no-glyph", line.number, column, Severity::warning,
          {format("%s (\"%s\") has no glyph on the PC-9801: the drill draws it blank", code.c_str(),
                  shown.c_str()),
           format("%s (\"%s\") は PC-9801 に字形がなく、空白で表示されます", code.c_str(),
                  shown.c_str())},
          &line);
    }
  }

  void read_title(const BankLine& line) {
    // The title lies within the first 40 bytes and ends at the first single-byte blank. That
    // search cannot cut a double-byte character, since a Shift-JIS trail byte is never 20h. A
    // full-width blank does not end the title.
    std::string title(line.bytes.substr(0, std::min(line.bytes.size(), line_bytes)));
    const size_t blank = title.find(' ');
    if (blank != std::string::npos) title.resize(blank);
    result_.index.title = title;
    if (is_header(line.bytes) || is_separator(line.bytes)) {
      add("title-is-header", 1, 1, Severity::warning,
          {"line 1 is always the title: this line is not read as a header or separator",
           "1 行目は常に表題です (見出しや区切りとしては読まれません)"},
          &line);
    } else if (title.empty()) {
      add("empty-title", 1, 1, Severity::warning,
          {"the title is empty: line 1 starts with a blank",
           "表題が空です (1 行目が空白で始まっています)"},
          &line);
    }
  }

  void read_header(const BankLine& line) {
    const int n = line.number;
    // Must run before open_ is reset, as it reads the previous variant from there.
    close_open_variant(n);
    // Left closed on the early returns below, so the text and separator of an ignored header are
    // not credited to the variant before it.
    open_ = OpenVariant{};
    const int number = header_question(line.bytes);
    if (number < 1 || number > question_count) {
      const std::string shown = sjis_line_for_display(line.bytes.substr(2, 2));
      add("question-number", n, 3, Severity::warning,
          {format("question number \"%s\" is not 1 to 24: the drill ignores this header and "
                  "its text",
                  shown.c_str()),
           format("問題番号 \"%s\" が 1～24 ではありません (この見出しと本文は無視されます)",
                  shown.c_str())},
          &line);
      return;
    }
    const int q = number - 1;
    int& count = result_.index.variant_count[static_cast<size_t>(q)];
    // Checked before the count is raised, because the per-variant arrays have room for
    // max_variants entries and no more.
    if (count == max_variants) {
      add("too-many-variants", n, 1, Severity::warning,
          {format("question %d already has 32 variants: this header, its text and its "
                  "separator are ignored",
                  number),
           format("問%d の変種はすでに 32 個あります (この見出しと本文、区切りは無視されます)",
                  number)},
          &line);
      return;
    }
    // The old count is the new variant's index: the first header of a question gets v = 0 and
    // leaves a count of 1.
    const int v = count++;
    const int answer = header_answer(line.bytes);
    result_.index.start_line[static_cast<size_t>(q)][static_cast<size_t>(v)] = n;
    // The drill takes an answer it cannot show in the grid as no correct answer.
    result_.index.answer[static_cast<size_t>(q)][static_cast<size_t>(v)] =
        answer >= 0 && answer <= 4 ? answer : 0;
    // Opened even when the answer is out of range: the drill keeps such a variant and merely has
    // no correct answer for it.
    open_ = OpenVariant{q, v};
    if (answer < 0 || answer > 4) {
      const std::string shown = sjis_line_for_display(line.bytes.substr(5, 1));
      add("answer-out-of-range", n, 6, Severity::warning,
          {format("answer \"%s\" is not 0 to 4: the drill takes it as no correct answer",
                  shown.c_str()),
           format("正解 \"%s\" が 0～4 ではありません (正解なしとして扱われます)", shown.c_str())},
          &line);
    } else if (answer == 0) {
      add("answer-zero", n, 6, Severity::warning,
          {"answer 0: this variant has no correct answer",
           "正解が 0 です (この変種には正解がありません)"},
          &line);
    }
  }

  void read_separator(const BankLine& line) {
    // Nothing is open before the first header or after an ignored one, so a separator there
    // changes nothing and needs no finding.
    if (open_.question < 0) return;
    const size_t q = static_cast<size_t>(open_.question);
    const size_t v = static_cast<size_t>(open_.variant);
    const int start = result_.index.start_line[q][v];
    int& count = result_.index.line_count[q][v];
    if (count > 0) {
      add("second-separator", line.number, 1, Severity::warning,
          {format("a second separator closes variant %d of question %d again: lines %d to %d, "
                  "the separator of line %d among them, become its text",
                  open_.variant + 1, open_.question + 1, start + 1, line.number - 1, start + count),
           format("問%d の変種 %d を 2 つ目の区切りがもう一度閉じています (%d 行目の区切りを含む "
                  "%d～%d 行目が本文になります)",
                  open_.question + 1, open_.variant + 1, start + count, start + 1,
                  line.number - 1)},
          &line);
    }
    count = line.number - start;
  }

  // Stores nothing: a variant's text is known from its start line and line count alone. The work
  // here is to warn of lines that were probably meant as a header or separator but miss the exact
  // form.
  void read_text(const BankLine& line) {
    std::string_view b = line.bytes;
    size_t lead = 0;
    while (true) {
      // At the end of the line substr gives an empty view that matches neither blank, so a line of
      // nothing but blanks ends the loop with lead equal to its size.
      if (b.substr(lead, 1) == " ") {
        lead += 1;
      } else if (b.substr(lead, 2) == fullwidth_blank) {
        lead += 2;
      } else {
        break;
      }
    }
    const std::string_view rest = b.substr(lead);
    auto starts = [&](std::string_view s) { return rest.substr(0, s.size()) == s; };
    const bool question_mark = starts("?") || starts("\x81\x48");
    const std::string_view after_mark =
        question_mark ? rest.substr(starts("?") ? 1 : 2) : std::string_view();
    // Looser than the real header form on purpose: leading blanks, a small q and the double-byte
    // forms of both characters count, as these are easy slips when typing.
    const bool header_like =
        question_mark &&
        (after_mark.substr(0, 1) == "Q" || after_mark.substr(0, 1) == "q" ||
         after_mark.substr(0, 2) == "\x82\x70" || after_mark.substr(0, 2) == "\x82\x91");
    const bool separator_like =
        starts("--") || starts("\x81\x7C\x81\x7C") || starts("\x81\x5C\x81\x5C");
    // Text is shown only while a variant is open and unclosed. The question test must come first,
    // because current_count() would index with -1 when nothing is open.
    const char* where_en = open_.question >= 0 && current_count() == 0
                               ? "the drill shows it as question text"
                               : "the drill passes over it";
    const char* where_ja = open_.question >= 0 && current_count() == 0 ? "問題文として表示されます"
                                                                       : "読み飛ばされます";
    if (header_like) {
      int column = 1;
      // Points at the likely slip: "?q03.2" gives column 2 for the small q, while a line that
      // starts with a correct "?Q" gives column 5, the place of the \".\". Any other shape gives
      // column 1.
      if (lead == 0 && b[0] == '?') column = b.size() > 1 && b[1] != 'Q' ? 2 : 5;
      add("header-like", line.number, column, Severity::warning,
          {format("looks like a header but is not one (\"?Q\", two digits, \".\" and the "
                  "answer at bytes 1 to 6): %s",
                  where_en),
           format("見出しのようですが見出しではありません (1～6 バイト目に \"?Q\"、2 桁の番号、"
                  "\".\"、正解): %s",
                  where_ja)},
          &line);
    } else if (separator_like) {
      // A line that starts with "--" and reaches 40 bytes can fail only at its last byte, so the
      // caret goes there; otherwise the start of the line is shown.
      const int column = lead == 0 && starts("--") && b.size() >= line_bytes ? 40 : 1;
      add("separator-like", line.number, column, Severity::warning,
          {format("looks like a separator but is not one (\"--\" at bytes 1 and 2, \"-\" at "
                  "byte 40): %s",
                  where_en),
           format("区切りのようですが区切りではありません (1～2 バイト目に \"--\"、40 バイト目に "
                  "\"-\"): %s",
                  where_ja)},
          &line);
    }
  }

  // Call only while open_.question is 0 or more; it is used as an array index unchecked.
  int current_count() const {
    return result_.index
        .line_count[static_cast<size_t>(open_.question)][static_cast<size_t>(open_.variant)];
  }

  // A variant that is still open without a separator when the next header comes (or the file
  // ends, next_header 0) keeps line count 0 and shows no text.
  void close_open_variant(int next_header) {
    // A count other than 0 means that a separator has closed the variant. The test for an open
    // variant has to stay on the left, as it protects the lookup.
    if (open_.question < 0 || current_count() != 0) return;
    const int start =
        result_.index
            .start_line[static_cast<size_t>(open_.question)][static_cast<size_t>(open_.variant)];
    const std::string before_en =
        next_header ? format("before the header of line %d", next_header) : "before the end";
    const std::string before_ja =
        next_header ? format("%d 行目の見出しまでに", next_header) : "ファイルの終わりまでに";
    add("unclosed-variant", start, 1, Severity::warning,
        {format("no separator closes variant %d of question %d %s: the drill shows no text "
                "for it",
                open_.variant + 1, open_.question + 1, before_en.c_str()),
         format("問%d の変種 %d を閉じる区切りが%sありません (本文は表示されません)",
                open_.question + 1, open_.variant + 1, before_ja.c_str())},
        line_at(start));
  }

  void check_variant_lengths() {
    const BankIndex& index = result_.index;
    for (size_t q = 0; q < question_count; ++q) {
      // Only the first variant_count entries of a question are filled, so the loop stops there. An
      // unclosed variant has count 0 and gets neither finding here, having been reported already.
      for (size_t v = 0; v < static_cast<size_t>(index.variant_count[q]); ++v) {
        const int count = index.line_count[q][v];
        const int start = index.start_line[q][v];
        if (count == 1) {
          add("no-text", start, 1, Severity::warning,
              {format("variant %zu of question %zu has no text lines", v + 1, q + 1),
               format("問%zu の変種 %zu に本文の行がありません", q + 1, v + 1)},
              line_at(start));
        } else if (count - 1 > shown_text_lines) {
          const int first_hidden = start + shown_text_lines + 1;
          add("too-many-text-lines", first_hidden, 1, Severity::warning,
              {format("variant %zu of question %zu has %d text lines: the drill shows 17, not "
                      "this line and the %d after it",
                      v + 1, q + 1, count - 1, count - 1 - shown_text_lines - 1),
               format("問%zu の変種 %zu の本文は %d 行です (表示は 17 行まで: この行から後の %d "
                      "行は表示されません)",
                      q + 1, v + 1, count - 1, count - 1 - shown_text_lines)},
              line_at(first_hidden));
        }
      }
    }
  }

  void check_missing_and_short_questions(int last_line) {
    const BankIndex& index = result_.index;
    int most = 0;
    int most_question = 0;
    for (int q = 0; q < question_count; ++q) {
      // Strictly greater, so among questions that tie for the most variants the lowest number is
      // named in the messages.
      if (index.variant_count[static_cast<size_t>(q)] > most) {
        most = index.variant_count[static_cast<size_t>(q)];
        most_question = q + 1;
      }
    }
    std::vector<int> missing;
    for (int q = 0; q < question_count; ++q) {
      const int count = index.variant_count[static_cast<size_t>(q)];
      if (count == 0) {
        missing.push_back(q + 1);
      } else if (count < most) {
        const int start = index.start_line[static_cast<size_t>(q)][0];
        // With 2 variants here and 5 in the fullest question, sets 3 to 5 repeat the last variant;
        // with 4 against 5 only set 5 does, hence the singular forms. The strings made by format()
        // inside the call live until it ends, so their c_str() may be passed.
        add("fewer-variants", start, 1, Severity::warning,
            {format("question %d has %d variant%s, question %d has %d: practice set%s %d%s%s "
                    "show%s its last variant",
                    q + 1, count, count == 1 ? "" : "s", most_question, most,
                    most - count == 1 ? "" : "s", count + 1, most - count == 1 ? "" : " to ",
                    most - count == 1 ? "" : format("%d", most).c_str(),
                    most - count == 1 ? "s" : ""),
             format("問%d の変種は %d 個で、問%d の %d 個より少ないため、練習 %d%s%s "
                    "では最後の変種が出ます",
                    q + 1, count, most_question, most, count + 1, most - count == 1 ? "" : "～",
                    most - count == 1 ? "" : format("%d", most).c_str())},
            line_at(start));
      }
    }
    if (missing.size() == 1) {
      // A question that is absent has no line of its own, so the error is placed at the last line
      // and carries no excerpt.
      add("missing-question", last_line, 1, Severity::error,
          {format("question %d has no variant", missing[0]),
           format("問%d がありません (変種がひとつもありません)", missing[0])},
          nullptr);
    } else if (!missing.empty()) {
      add("missing-question", last_line, 1, Severity::error,
          {format("questions %s have no variant (every one of the 24 questions needs one)",
                  number_ranges(missing, "–", ", ").c_str()),
           format("問%s がありません (24 問すべてに変種が要ります)",
                  number_ranges(missing, "～", "、").c_str())},
          nullptr);
    }
  }

  // "2, 4–24": runs of consecutive numbers joined by the dash.
  static std::string number_ranges(const std::vector<int>& numbers, const char* dash,
                                   const char* comma) {
    std::string out;
    for (size_t i = 0; i < numbers.size();) {
      // j runs to the end of the consecutive stretch that starts at i, and the next round starts
      // after it, so the numbers must be in ascending order.
      size_t j = i;
      while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
      if (!out.empty()) out += comma;
      out += std::to_string(numbers[i]);
      // Two neighbours are listed, not joined as a range: 1, 2, 3, 7, 8 becomes "1–3, 7, 8".
      if (j > i) out += (j == i + 1 ? comma : dash) + std::to_string(numbers[j]);
      i = j + 1;
    }
    return out;
  }

  void check_ctrl_z() {
    const BankText& text = result_.text;
    if (!text.text_after_ctrl_z) return;
    add("text-after-ctrl-z", text.ctrl_z_line, static_cast<int>(text.ctrl_z_column),
        Severity::warning,
        {"Ctrl-Z (1Ah) ends the text: what follows it is not read",
         "Ctrl-Z (1Ah) でテキストが終わります (その後ろは読まれません)"},
        line_at(text.ctrl_z_line));
  }

  // Owns the lines that first_lf_ points to, so its text must not change while a check runs.
  CheckResult result_;
  int lf_lines_ = 0;                    // lines that end in LF alone
  const BankLine* first_lf_ = nullptr;  // the first of them
  // Set by read_header alone; it stays on a variant after its separator, which is how a second
  // separator is noticed.
  OpenVariant open_;
};

}  // namespace

CheckResult check_bank(std::string_view file) {
  return Checker(split_bank(file)).run();
}

// The pointer must not be null, since the file's content is read through it.
CheckResult check_bank_file(std::shared_ptr<const std::string> file) {
  CheckResult result = Checker(split_bank(file)).run();
  // The kind of file is questioned only after errors, so a bank that passes, with or without
  // warnings, is never taken for a source.
  if (result.errors() > 0 && looks_like_source(*file)) {
    // Replaces all findings, as those about line lengths and missing questions would say nothing
    // useful about a source. The text and index stay as they were read.
    result.diagnostics = {wrong_kind_of_file(false)};
  }
  return result;
}

}  // namespace drel_bank
