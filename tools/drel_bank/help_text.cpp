#include "help_text.h"

namespace drel_bank {

namespace {

constexpr const char* overview_en = R"(Usage: drel-bank COMMAND [ARGUMENTS]

Checks, builds and shows question banks of the drill Drel. A bank is a Shift-JIS text file of
lines of exactly 40 bytes, each ending in CR LF: line 1 is the title, a header "?Qnn.a" starts a
variant of question nn (1-24) whose correct answer is a (1-4, 0 for none), the text lines follow,
and a separator ("--", bytes 3-39 free, "-" at byte 40) closes the variant. Practice set n shows
variant n of every question, or its last variant when it has fewer.

Commands:
  check [--strict] FILE...              report every fault and silent problem of banks
  build SOURCE -o BANK                  make a bank from a UTF-8 source without padding
  source BANK [-o FILE]                 write a bank back as UTF-8 source
  show BANK --question N [--variant V | --set S]
                                        show a variant as the drill shows it

Run "drel-bank COMMAND --help" (or -h) for the details of a command, and "drel-bank --version"
(or -V) for the version. Messages are in Japanese when the locale (LC_ALL, LC_MESSAGES or LANG)
starts with "ja".
)";

constexpr const char* overview_ja = R"(使い方: drel-bank コマンド [引数]

Drel の問題集テキストを検査し、作り、表示します。問題集は Shift-JIS のテキストで、どの行も
ちょうど 40 バイトで CR LF で終わります。1 行目は表題、見出し "?Qnn.a" が問 nn (1～24) の
変種を始め (a は正解 1～4、0 は正解なし)、本文の行が続き、区切り ("--"、3～39 バイト目は自由、
40 バイト目が "-") が変種を閉じます。練習 n ではどの問も n 番目の変種が出ます (変種が足りない
問は最後の変種)。

コマンド:
  check [--strict] ファイル...          問題集の誤りと気づかれない問題をすべて報告する
  build ソース -o 問題集                 詰め物のない UTF-8 のソースから問題集を作る
  source 問題集 [-o ファイル]            問題集を UTF-8 のソースに戻す
  show 問題集 --question N [--variant V | --set S]
                                        変種を Drel と同じように表示する

各コマンドの詳細は "drel-bank コマンド --help" (-h) で、版は "drel-bank --version" (-V) で。
ロケール (LC_ALL、LC_MESSAGES、LANG) が "ja" で始まるときメッセージは日本語になります。
)";

constexpr const char* check_en = R"(Usage: drel-bank check [--strict] FILE...

Reads each bank as the drill reads it and reports, like a compiler, FILE:LINE:COLUMN: error or
warning, with the line (in UTF-8) and a caret under the column (columns count bytes).

Errors (the drill refuses the bank): a line that is not 40 bytes long, a line ending in LF
alone, a NUL byte, a question without any variant, more than 32767 lines, an empty file.

Warnings (the drill accepts the bank, but not as meant): a question number outside 1-24, an
answer outside 0-4, answer 0 (no correct answer), a variant that no separator closes (it shows
no text), a variant without text lines, more than 17 text lines (the rest is not shown), a 33rd
or later header of a question (ignored), a second separator of one variant, text that looks like
a header or separator gone wrong, a double-byte character split by the 40th byte, bytes that
are not valid Shift-JIS, control characters, questions with fewer variants than others
(practice sets beyond them show their last variant), a header or separator on line 1 (always
the title), an empty title, text after a Ctrl-Z.

Options:
  --strict   exit with status 1 for warnings too

Exit status: 0 when no file has errors, 1 when one has (with --strict: errors or warnings),
2 for a wrong command line or a file that cannot be read.
)";

constexpr const char* check_ja = R"(使い方: drel-bank check [--strict] ファイル...

問題集を Drel と同じように読み、コンパイラのように ファイル:行:桁: エラー/警告 を、その行
(UTF-8) と桁を指す ^ とともに報告します (桁はバイトで数えます)。

エラー (Drel が受け付けない): 40 バイトでない行、LF だけの行末、NUL バイト、変種がひとつも
ない問、32767 行を超えるファイル、空のファイル。

警告 (受け付けるが意図どおりにならない): 1～24 でない問題番号、0～4 でない正解、正解 0
(正解なし)、区切りで閉じていない変種 (本文が出ない)、本文のない変種、17 行を超える本文 (残りは
表示されない)、ある問の 33 個目以降の見出し (無視される)、ひとつの変種の 2 つ目の区切り、見出し
や区切りの書き損じに見える行、40 バイト目で切れる全角文字、Shift-JIS でないバイト、制御文字、
ほかより変種が少ない問 (それを超える練習では最後の変種が出る)、1 行目の見出しや区切り (常に
表題)、空の表題、Ctrl-Z の後ろの文字。

オプション:
  --strict   警告があっても終了コード 1 にする

終了コード: どのファイルにもエラーがなければ 0、あれば 1 (--strict では警告でも 1)、
コマンド行の誤りや読めないファイルは 2。
)";

constexpr const char* build_en = R"(Usage: drel-bank build SOURCE -o BANK

Makes a bank from its source: the same lines in UTF-8 (LF or CR LF line ends), without the
padding. Each line is converted to Shift-JIS and padded to 40 bytes, with blanks, or with "-"
when it starts with "--" (so "--" alone is a whole separator); line 1, the title, is always
padded with blanks. Every line of the bank ends in CR LF.

A line that does not fit in 40 bytes, a character that Shift-JIS lacks, a control character or
invalid UTF-8 is an error at its line and column (columns count characters); the built bank is
then checked as "drel-bank check" does, with its findings reported at the source's lines.
When there is any error nothing is written; otherwise the bank is written to a temporary file
beside BANK and renamed to BANK, so BANK is never half written.

Exit status: 0 when the bank was written, 1 when it was not, 2 for a wrong command line.
)";

constexpr const char* build_ja = R"(使い方: drel-bank build ソース -o 問題集

ソース (詰め物なしで同じ行を UTF-8 で書いたもの。行末は LF でも CR LF でもよい) から問題集
を作ります。各行を Shift-JIS にし、40 バイトになるまで空白で、"--" で始まる行は "-" で詰め
ます ("--" だけの行は区切り 1 行になります)。1 行目の表題は常に空白で詰めます。行末はすべて
CR LF です。

40 バイトに収まらない行、Shift-JIS にない文字、制御文字、正しくない UTF-8 は、その行と桁
(桁は文字で数えます) のエラーです。できた問題集は "drel-bank check" と同じく検査され、結果は
ソースの行で報告されます。エラーがあれば何も書きません。なければ問題集の隣に一時ファイルを
書いてから名前を変えるので、途中までの問題集が残ることはありません。

終了コード: 書いたら 0、書かなかったら 1、コマンド行の誤りは 2。
)";

constexpr const char* source_en = R"(Usage: drel-bank source BANK [-o FILE]

Writes a bank back as its UTF-8 source (to standard output, or to FILE), so that it can be
edited in any editor: the padding is left out (trailing blanks, and the trailing "-" of
separators down to "--"), lines end in LF. "drel-bank build" of the result gives the bank's
bytes again.

A bank with errors, or with bytes that cannot be written in UTF-8 and built back to the same
bytes (invalid or unassigned codes, control characters, a double-byte character split by the
40th byte, one of the duplicate codes of code page 932), gives no source; the place is
reported.

Exit status: 0 when the source was written, 1 when it was not, 2 for a wrong command line.
)";

constexpr const char* source_ja = R"(使い方: drel-bank source 問題集 [-o ファイル]

問題集を UTF-8 のソースに戻して標準出力 (または ファイル) に書きます。詰め物 (行末の空白と、
区切りの行末の "-" を "--" まで) は省き、行末は LF です。その結果を "drel-bank build" すると
元の問題集と同じバイトになります。

エラーのある問題集や、UTF-8 にして同じバイトに戻せないバイト (正しくない・割り当てのない
コード、制御文字、40 バイト目で切れる全角文字、コードページ 932 の重複コード) を含む問題集
からはソースを作らず、その場所を報告します。

終了コード: 書いたら 0、書かなかったら 1、コマンド行の誤りは 2。
)";

constexpr const char* show_en = R"(Usage: drel-bank show BANK --question N [--variant V | --set S]

Shows one variant of question N (1-24) as the drill shows it: its labels, the text lines it
draws (those between the header and the separator, 17 at most, 40 bytes each) and its correct
answer.

Options:
  --question N   the question, 1 to 12 regulations (法規), 13 to 24 engineering (工学)
  --variant V    the V-th variant of the question in file order (default 1)
  --set S        the variant that practice set S (1 or more) shows: variant S, or the
                 question's last variant when it has fewer

Exit status: 0 when shown, 1 when the drill would refuse the bank, 2 for a wrong command line.
)";

constexpr const char* show_ja =
    R"(使い方: drel-bank show 問題集 --question N [--variant V | --set S]

問 N (1～24) の変種をひとつ、Drel と同じように表示します: 見出しのラベル、描かれる本文 (見出し
と区切りの間の行、最大 17 行、各 40 バイト) と正解。

オプション:
  --question N   問題番号。1～12 は法規、13～24 は工学
  --variant V    ファイル中で V 番目の変種 (省略時 1)
  --set S        練習 S (1 以上) で出る変種: S 番目、変種が足りなければ最後の変種

終了コード: 表示したら 0、Drel が問題集を受け付けないなら 1、コマンド行の誤りは 2。
)";

}  // namespace

const char* help_text(const std::string& command, Language language) {
  const bool ja = language == Language::japanese;
  if (command == "check") return ja ? check_ja : check_en;
  if (command == "build") return ja ? build_ja : build_en;
  if (command == "source") return ja ? source_ja : source_en;
  if (command == "show") return ja ? show_ja : show_en;
  return ja ? overview_ja : overview_en;
}

}  // namespace drel_bank
