/*
 * Puts together a starter bank source as one string in the chosen language. The comment text comes
 * first, beginning with the title line, and a loop then adds a header, a question line, four
 * answer lines and a closing "--" for each question. The number of questions and the split by
 * subject come from bank_lines.h, but the comment texts spell these numbers out and must be
 * changed with them.
 */
#include "tools/drel_bank/bank_template.h"

#include "tools/drel_bank/bank_lines.h"

namespace drel_bank {

namespace {

// Lines up to the first header are comments: the drill passes over them.
constexpr const char* comments_en = R"(New-bank
Line 1 is the title, up to its first blank.
Lines before the first header are comments.
Layout of the bank:
* A header ?Qnn.a starts a variant of
  question nn (01-24) whose correct answer
  is a (1-4, or 0 for none).
* The text lines follow it: 17 are shown,
  each 40 bytes wide (20 double-byte
  characters); build wraps longer lines,
  and answer lines like "(1) ..." keep
  their indent.
* A line of two dashes closes the variant.
* Questions 1-12 are regulations, 13-24
  engineering; all 24 are required. More
  headers of a question add variants: the
  practice set n shows variant n.
Build: drel-bank build FILE -o BANK
)";

// The first line holds no blank, so all of it counts as the title. The line break before the
// closing quote lets the first header start on a line of its own.
constexpr const char* comments_ja = R"(新しい問題集
1 行目は表題です (最初の空白まで)。
最初の見出しまでの行はコメントです。
問題集の書き方:
・見出し ?Qnn.a で問 nn (01～24) の変種が
  始まります。a は正解 (1～4、0 は正解なし)。
・見出しの後に本文の行が続きます。表示は
  17 行まで、1 行 40 バイト (全角 20 字)。
  長い行は build が折り返し、"(1) …" のよう
  な選択肢の行は字下げをそろえます。
・"-" 2 つだけの行で変種を閉じます。
・問 1～12 は法規、13～24 は工学で、24 問
  すべてが要ります。同じ問の見出しを増やす
  と変種が増え、練習 n では n 番目が出ます。
作り方: drel-bank build ファイル -o 問題集
)";

}  // namespace

std::string bank_template(Language language) {
  const bool ja = language == Language::japanese;
  std::string out = ja ? translated(comments_en, comments_ja) : comments_en;
  for (int q = 1; q <= question_count; ++q) {
    const bool regulations = q <= regulation_questions;
    // Two digits keep the "." at byte 5, where is_header looks for it: question 7 gives "?Q07.1",
    // with 1 as its answer.
    out += format("?Q%02d.1\n", q);
    if (ja) {
      out += format("問%d (%s) の問題文をここに書きます。\n", q, regulations ? "法規" : "工学");
      for (int a = 1; a <= 4; ++a) out += format("(%d) 選択肢 %d\n", a, a);
    } else {
      out += format("Question %d (%s): write its text here.\n", q,
                    regulations ? "regulations" : "engineering");
      for (int a = 1; a <= 4; ++a) out += format("(%d) answer %d\n", a, a);
    }
    out += "--\n";
  }
  return out;
}

}  // namespace drel_bank
