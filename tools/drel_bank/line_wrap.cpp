#include "tools/drel_bank/line_wrap.h"

#include <string_view>

namespace drel_bank {

namespace {

bool one_of(std::string_view utf8, std::initializer_list<std::string_view> list) {
  for (std::string_view s : list) {
    if (utf8 == s) return true;
  }
  return false;
}

// Characters that may not start a line.
bool closes(std::string_view c) {
  return one_of(
      c, {"、", "。", "，", "．", "・", "：", "；", "？", "！", "ー", "～", "〜", "…",  "‥",  "）",
          "〕", "］", "｝", "〉", "》", "」", "』", "】", "〙", "〗", "’",  "”",  "ぁ", "ぃ", "ぅ",
          "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ゕ", "ゖ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ",
          "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "ゝ", "ゞ", "ヽ", "ヾ", "々", "ｧ",  "ｨ",  "ｩ",  "ｪ",
          "ｫ",  "ｯ",  "ｬ",  "ｭ",  "ｮ",  "ｰ",  "｡",  "､",  "･",  "｣",  "゛", "゜", ")",  "]",  "}",
          ",",  ".",  ";",  ":",  "!",  "?",  "%",  "％", "℃",  "°",  "′",  "″"});
}

// Characters that may not end a line.
bool opens(std::string_view c) {
  return one_of(c, {"（", "〔", "［", "｛", "〈", "《", "「", "『", "【", "〘", "〖", "‘",
                    "“",  "｢",  "(",  "[",  "{",  "￥", "＄", "¥",  "$",  "#",  "＃"});
}

bool ascii_word(const WrapUnit& u) {
  return u.utf8.size() == 1 && u.utf8[0] > ' ' && u.utf8[0] < 0x7F;
}

bool blank(const WrapUnit& u) {
  return u.utf8 == " " || u.utf8 == "　";
}

bool digit(std::string_view c) {
  if (c.size() == 1) return c[0] >= '0' && c[0] <= '9';
  return c >= std::string_view("０") && c <= std::string_view("９") && c.size() == 3;
}

// Bytes of the answer number that starts the line ("(1) ", "（２）", "① ", "3. "), blanks
// before and after it included; 0 when the line starts with none.
size_t hanging_indent(const std::vector<WrapUnit>& u) {
  size_t i = 0;
  size_t bytes = 0;
  auto take = [&] { bytes += u[i++].code.size(); };
  while (i < u.size() && blank(u[i])) take();
  const size_t start = i;
  if (i < u.size() && one_of(u[i].utf8, {"(", "（"})) {
    take();
    const size_t digits = i;
    while (i < u.size() && digit(u[i].utf8)) take();
    if (i == digits || i >= u.size() || !one_of(u[i].utf8, {")", "）"})) return 0;
    take();
  } else if (i < u.size() && u[i].utf8 >= std::string_view("①") &&
             u[i].utf8 <= std::string_view("⑳") && u[i].utf8.size() == 3) {
    take();
  } else {
    const size_t digits = i;
    while (i < u.size() && digit(u[i].utf8)) take();
    if (i == digits || i >= u.size() || !one_of(u[i].utf8, {".", "．"})) return 0;
    take();
  }
  if (i == start) return 0;
  while (i < u.size() && blank(u[i])) take();
  return i < u.size() ? bytes : 0;
}

// Whether the units from `at` on would start a line that reads as a separator or a header.
bool reads_as_marker(const std::vector<WrapUnit>& u, size_t at) {
  if (at + 1 >= u.size()) return false;
  const std::string two = u[at].utf8 + u[at + 1].utf8;
  return two == "--" || two == "?Q";
}

// Whether a line may end before units[p] (and the next one start with the first character after
// the blanks there), for a line that starts at units[start].
bool break_allowed(const std::vector<WrapUnit>& u, size_t start, size_t p, size_t indent) {
  size_t next = p;
  while (next < u.size() && blank(u[next])) ++next;
  if (next == u.size()) return true;  // only blanks follow
  size_t last = p;
  while (last > start && blank(u[last - 1])) --last;
  if (last == start) return false;  // the line would hold only blanks
  if (closes(u[next].utf8) || opens(u[last - 1].utf8)) return false;
  if (ascii_word(u[p - 1]) && ascii_word(u[p])) return false;
  return indent > 0 || !reads_as_marker(u, next);
}

}  // namespace

WrapResult wrap_line(const std::vector<WrapUnit>& units, size_t width) {
  WrapResult result;
  size_t indent = hanging_indent(units);
  if (indent + 2 > width / 2) indent = 0;
  size_t start = 0;
  bool first = true;
  while (start < units.size() || first) {
    const size_t lead = first ? 0 : indent;
    const size_t room = width - lead;
    // The most characters that fit.
    size_t end = start;
    size_t bytes = 0;
    while (end < units.size() && bytes + units[end].code.size() <= room) {
      bytes += units[end].code.size();
      ++end;
    }
    size_t cut = end;
    if (end < units.size()) {
      cut = start;
      for (size_t p = end; p > start; --p) {
        if (break_allowed(units, start, p, indent)) {
          cut = p;
          break;
        }
      }
      if (cut == start) {
        cut = end;
        if (result.forced_column == 0) result.forced_column = units[end].column;
      }
    }
    WrappedLine line;
    const int next_column = cut > start ? units[start].column : 0;
    line.bytes.append(lead, ' ');
    line.column_of_byte.assign(lead, next_column);
    for (size_t i = start; i < cut; ++i) {
      line.bytes += units[i].code;
      line.column_of_byte.insert(line.column_of_byte.end(), units[i].code.size(), units[i].column);
    }
    result.lines.push_back(std::move(line));
    first = false;
    // Blanks at the break belong to neither line.
    start = cut;
    while (start < units.size() && blank(units[start])) ++start;
  }
  return result;
}

}  // namespace drel_bank
