/*
 * Holds the usage texts of the program as raw string literals, one in English and one in Japanese
 * for the overview and for each command, and picks one by command name and language. help_text is
 * the only way in: it compares the name with those it knows, hands the matching pair to a small
 * chooser and falls back to the overview. The two texts of a pair are independent literals, and
 * nothing ties them to the code they describe. A changed limit, option or exit status therefore
 * has to be carried into both languages by hand.
 */
#include "tools/drel_bank/help_text.h"

namespace drel_bank {

namespace {

// A raw literal ends at the first closing parenthesis that a double quote follows directly, so the
// text may hold quotes as they are but never that pair. The usage line starts right after the
// opening parenthesis, or the output would begin with an empty line, and the line break before the
// end finishes the last line. The 8 MiB named near the end is max_read_bytes of file_io.h, 8u <<
// 20 or 8388608 bytes. A separator adds up as 2 + 37 + 1 = 40 bytes.
constexpr const char* overview_en = R"(Usage: drel-bank COMMAND [ARGUMENTS]

Checks, builds and shows question banks of the drill Drel. A bank is a Shift-JIS
text file of lines of exactly 40 bytes, each ending in CR LF: line 1 is the
title, a header "?Qnn.a" starts a variant of question nn (1-24) whose correct
answer is a (1-4, 0 for none), the text lines follow, and a separator ("--",
bytes 3-39 free, "-" at byte 40) closes the variant. Practice set n shows
variant n of every question, or its last variant when it has fewer.

Commands:
  new FILE                              a source of 24 questions to fill in
  build [--no-wrap] SOURCE -o BANK      a bank made from a UTF-8 source
  check [--strict] FILE...              every fault and silent problem
  list BANK                             the questions, variants and answers
  source BANK [-o FILE]                 a bank written back as UTF-8 source
  fix BANK -o FIXED                     a bank with CR LF ends, 40-byte lines
  show BANK --question N [--variant V | --set S]
                                        a variant as the drill shows it
  package BANK -o ZIP                   a course package for a learning platform
                                        (SCORM)

check, source and build also take definition files (ZT.def, DREL.def: a name
ending in .def, or lines of keys and comments): check reads one as the drill's
framework does, source writes it in UTF-8 with LF ends, and build of that source
into a NAME.def writes it back in Shift-JIS with CR LF.

Run "drel-bank COMMAND --help" (or -h) for the details of a command, and
"drel-bank --version" (or -V) for the version. Messages are in Japanese under a
Japanese locale (LANGUAGE, LC_ALL, LC_MESSAGES or LANG, as gettext reads them).
A file to read must be a regular file of at most 8 MiB. Every command exits with
status 5 when its standard output or a file it writes cannot be written.
)";

// An ordinary literal, not a u8 one, so its bytes come out in the compiler's execution character
// set; a build that sets another one than UTF-8 would change what is printed. Lines are filled by
// display width, where a full-width character takes two columns, and words may run over a line end
// (読ん / で調べ). Adding a few characters therefore usually means filling the rest of the paragraph
// again.
constexpr const char* overview_ja = R"(使い方: drel-bank コマンド [引数]

Drel の問題集テキストを検査し、作り、表示します。問題集は Shift-JIS のテキスト
で、どの行もちょうど 40 バイトで CR LF で終わります。1 行目は表題、見出し
"?Qnn.a" が問 nn (1～24) の変種を始め (a は正解 1～4、0 は正解なし)、本文の行が
続き、区切り ("--"、3～39 バイト目は自由、40 バイト目が "-") が変種を閉じます。
練習 n ではどの問も n 番目の変種が出ます (変種が足りない問は最後の変種)。

コマンド:
  new ファイル                          書き込むだけの 24 問のソースを作る
  build [--no-wrap] ソース -o 問題集    UTF-8 のソースから問題集を作る
  check [--strict] ファイル...          誤りと気づかれない問題をすべて報告する
  list 問題集                           問・変種・正解の一覧表を出す
  source 問題集 [-o ファイル]           問題集を UTF-8 のソースに戻す
  fix 問題集 -o 直した問題集            行末を CR LF、行を 40 バイトにして書く
  show 問題集 --question N [--variant V | --set S]
                                        変種を Drel と同じように表示する
  package 問題集 -o ZIP                 学習管理システム用の教材パッケージ
                                        (SCORM) を作る

check、source、build は定義ファイル (ZT.def、DREL.def: 名前が .def で終わるか、
キーと注釈の行だけのファイル) も扱います: check は Drel の枠組みと同じように読ん
で調べ、source は LF で終わる UTF-8 にし、そのソースから build で 名前.def を作
ると CR LF で終わる Shift-JIS に戻ります。

各コマンドの詳細は "drel-bank コマンド --help" (-h) で、版は "drel-bank
--version" (-V) で。日本語のロケール (gettext の読む LANGUAGE、LC_ALL、
LC_MESSAGES、LANG) ではメッセージは日本語になります。読むファイルは 8 MiB までの
通常のファイルに限ります。標準出力や書くファイルに書けないときはどのコマンドも終
了コード 5 で終わります。
)";

// Whether a finding is listed under errors or warnings decides the exit status: a bank whose only
// finding is an 18th text line gives 0, or 1 with --strict, while a line of 41 bytes gives 1
// either way. The code names are promised to stay the same, so renaming one breaks editors that
// read the JSON. Some names stand in more than one list, such as nul-byte for banks and definition
// files, so a code alone does not tell the kind of file. The code wrong-file is the one set by
// wrong_kind_of_file in file_kind.cpp.
constexpr const char* check_en = R"(Usage: drel-bank check [--strict] [--format=json] FILE...

Reads each bank as the drill reads it and reports, like a compiler,
FILE:LINE:COLUMN: error or warning, with the line (in UTF-8) and a caret under
the column (columns count bytes), then the totals and how many findings of each
kind there were. Control characters and bytes that are no character are shown as
visible marks.

Errors (the drill refuses the bank): a line that is not 40 bytes long, lines
ending in LF alone (one error for the file, with their count and the fix), a NUL
byte, a question without any variant, more than 32767 lines, an empty file.

Warnings (the drill accepts the bank, but not as meant): a question number
outside 1-24, an answer outside 0-4, answer 0 (no correct answer), a variant
that no separator closes (it shows no text), a variant without text lines, more
than 17 text lines (the rest is not shown), a 33rd or later header of a question
(ignored), a second separator of one variant, text that looks like a header or
separator gone wrong, a double-byte character split by the 40th byte, bytes that
are not valid Shift-JIS, control characters, questions with fewer variants than
others (practice sets beyond them show their last variant), a header or
separator on line 1 (always the title), an empty title, text after a Ctrl-Z,
characters that the PC-9801 does not draw as code page 932 means them
(IBM-extension codes FAh-FCh and user-defined codes F0h-F9h become two
single-byte characters; codes without a glyph are drawn blank), a file name that
MS-DOS opens as a device (AUX, CON, PRN, NUL, COM1-COM4, LPT1-LPT3, with any
extension). A UTF-8 source given to check is named as such in one error.

A definition file (a name ending in .def, or lines of keys and comments only) is
read as the drill's framework reads it, with warnings for a key that no program
reads (and the nearest known key), a number outside its range or read otherwise
than written ("1C" is 13), a key given twice (the first counts), both keys of a
switch, a CR without LF, a file in UTF-8 and what lies beyond the 30720 bytes
that are read.

Options:
  --strict        exit with status 1 for warnings too
  --format=json   print the findings as one JSON array instead, for editors:
                  objects with "file", "line", "column", "severity" ("error" or
                  "warning"), "code" (the kind of finding, such as "line-length"
                  or "answer-zero", which stays the same from version to
                  version) and "message" (in the language of the locale)

Codes of check's findings: empty-file too-many-lines nul-byte empty-line
line-length lf-line-end control-character split-character invalid-shift-jis
no-glyph ibm-extension single-byte-pair title-is-header empty-title
question-number too-many-variants answer-out-of-range answer-zero
second-separator header-like separator-like unclosed-variant no-text
too-many-text-lines missing-question fewer-variants text-after-ctrl-z
device-name wrong-file. Build adds: empty-source invalid-utf8 control-in-source
no-shift-jis line-too-long round-trip; source: no-utf8-form duplicate-code; fix:
line-too-long. Definition files: unknown-key key-run-on duplicate-key
switch-both no-value value-not-number value-range value-wraps cr-line-end
utf8-definitions invalid-shift-jis nul-byte beyond-read-bytes; their source and
build: no-source-form no-shift-jis.

Exit status: 0 when no file has errors, 1 when one has (with --strict: errors or
warnings), 2 for a wrong command line or a file that cannot be read.
)";

// Options, JSON keys and finding codes are not translated: they are what a user types or a program
// compares, and only the message follows the locale. The list of codes has to hold the same names
// as the English one, so a new finding is added in both places.
constexpr const char* check_ja = R"(使い方: drel-bank check [--strict] [--format=json] ファイル...

問題集を Drel と同じように読み、コンパイラのように ファイル:行:桁: エラー/警告
を、その行 (UTF-8) と桁を指す ^ とともに報告し (桁はバイトで数えます)、最後に合
計と種類ごとの件数を出します。制御文字や文字でないバイトは見える記号で示します。

エラー (Drel が受け付けない): 40 バイトでない行、LF だけの行末 (ファイルにひとつ
のエラーで、行数と直し方を添えて)、NUL バイト、変種がひとつもない問、32767 行を
超えるファイル、空のファイル。

警告 (受け付けるが意図どおりにならない): 1～24 でない問題番号、0～4 でない正解、
正解 0 (正解なし)、区切りで閉じていない変種 (本文が出ない)、本文のない変種、17
行を超える本文 (残りは表示されない)、ある問の 33 個目以降の見出し (無視される)、
ひとつの変種の 2 つ目の区切り、見出しや区切りの書き損じに見える行、40 バイト目で
切れる全角文字、Shift-JIS でないバイト、制御文字、ほかより変種が少ない問 (それを
超える練習では最後の変種が出る)、1 行目の見出しや区切り (常に表題)、空の表題、
Ctrl-Z の後ろの文字、PC-9801 がコードページ 932 の意味どおりに描かない文字 (IBM
拡張コード FAh～FCh と外字 F0h～F9h は半角 2 文字になり、字形のないコードは空白
になる)、MS-DOS がデバイスとして開くファイル名 (AUX、CON、PRN、NUL、COM1～COM4、
LPT1～LPT3、拡張子を問わず)。UTF-8 のソースを渡すと、そのことをひとつのエラーで
伝えます。

定義ファイル (名前が .def で終わるか、キーと注釈の行だけのファイル) は Drel の枠
組みと同じように読み、どのプログラムも読まないキー (いちばん近いキーを添えて)、
範囲外の数や書いたとおりに読まれない数 ("1C" は 13)、2 度書かれたキー (最初が使
われる)、スイッチの両方のキー、LF のない CR、UTF-8 のファイル、読まれる 30720 バ
イトより後ろの部分を警告します。

オプション:
  --strict        警告があっても終了コード 1 にする
  --format=json   結果をエディタ向けにひとつの JSON 配列で出す: 要素は "file"、
                  "line"、"column"、"severity" ("error" か "warning")、"code"
                  (結果の種類。"line-length" や "answer-zero" など、版が変わって
                  も同じ)、"message" (ロケールの言語) を持つオブジェクト

check の code: empty-file too-many-lines nul-byte empty-line line-length
lf-line-end control-character split-character invalid-shift-jis no-glyph
ibm-extension single-byte-pair title-is-header empty-title question-number
too-many-variants answer-out-of-range answer-zero second-separator header-like
separator-like unclosed-variant no-text too-many-text-lines missing-question
fewer-variants text-after-ctrl-z device-name wrong-file。build ではさらに
empty-source invalid-utf8 control-in-source no-shift-jis line-too-long
round-trip、source では no-utf8-form duplicate-code、fix では line-too-long。定
義ファイルでは unknown-key key-run-on duplicate-key switch-both no-value
value-not-number value-range value-wraps cr-line-end utf8-definitions
invalid-shift-jis nul-byte beyond-read-bytes、その source と build では
no-source-form no-shift-jis。

終了コード: どのファイルにもエラーがなければ 0、あれば 1 (--strict では警告でも
1)、コマンド行の誤りや読めないファイルは 2。
)";

// The wrapping described here is that of wrap_line in line_wrap.cpp, and a change to its closes or
// opens lists can make this text untrue. The alignment counts Shift-JIS bytes: at a width of 40,
// "(1) " takes 4, so later lines start with 4 blanks and have room for 36. wrap_line gives the
// alignment up when indent + 2 exceeds half the width, so 18 is kept and 19 is not. The temporary
// file, the rename and the cases of devices and folders match write_file_atomically in file_io.h.
constexpr const char* build_en =
    R"(Usage: drel-bank build [--no-wrap] [--format=json] SOURCE -o BANK

Makes a bank from its source: the same lines in UTF-8 (LF or CR LF line ends),
without the padding. Each line is converted to Shift-JIS and padded to 40 bytes,
with blanks, or with "-" when it starts with "--" (so "--" alone is a whole
separator); line 1, the title, is always padded with blanks. Every line of the
bank ends in CR LF.

A text line longer than 40 bytes is wrapped into as many bank lines as it needs,
by Japanese line-breaking rules: no line starts with a closing bracket,、。・ー,
a small kana or a closing mark; no line ends with an opening bracket; a word of
ASCII letters and digits is not split (blanks at a break are dropped). A line
that starts with an answer number such as "(1) ", "（２）", "① " or "3. " keeps
its text aligned after the number. The title, headers and lines that start with
"--" are never wrapped.

Errors, at their line and column (columns count characters): a line that does
not fit and cannot be wrapped, a character that Shift-JIS lacks, a control
character, invalid UTF-8, a Shift-JIS bank given instead of a source. Warnings:
a character that comes back from Shift-JIS as another one (〜 as ～, − as －, ‖
as ∥, — as ―...), with the one it comes back as; an IBM-extension code, which
the drill shows as two single-byte characters: build writes the NEC-selected
code of the same character instead and says so; a character that the drill shows
as two single-byte ones or draws blank. The built bank is then checked as
"drel-bank check" does, with its findings reported at the source's lines,
followed by the totals by kind. When there is any error nothing is written;
otherwise the bank is written to a temporary file beside BANK and renamed to
BANK, so BANK is never half written and keeps its mode. A device or a FIFO (-o
/dev/stdout) is written through; a folder is refused.

Options:
  -o BANK, --output=BANK
                  the bank to write
  --no-wrap       a line longer than 40 bytes is an error instead of being
                  wrapped
  --format=json   print the findings on standard output as one JSON array (see
                  "drel-bank check --help")

Exit status: 0 when the bank was written, 1 when it was not, 2 for a wrong
command line or a source that cannot be read, 5 when BANK could not be written.
)";

// The blank inside the example "(1) " does double duty, here and in the English text: without it
// the parenthesis and the quote would meet and end the literal in the middle of the help. The
// full-width parenthesis in "（２）" is another character and may stand directly before a quote. That
// number takes 6 bytes in Shift-JIS, which leaves 34 of 40 on the lines that follow.
constexpr const char* build_ja =
    R"(使い方: drel-bank build [--no-wrap] [--format=json] ソース -o 問題集

ソース (詰め物なしで同じ行を UTF-8 で書いたもの。行末は LF でも CR LF でもよい)
から問題集を作ります。各行を Shift-JIS にし、40 バイトになるまで空白で、"--" で
始まる行は "-" で詰めます ("--" だけの行は区切り 1 行になります)。1 行目の表題は
常に空白で詰めます。行末はすべて CR LF です。

40 バイトを超える本文の行は、日本語の禁則に従って必要なだけの行に折り返します:
閉じ括弧、、。・ー、小書きの仮名などで行を始めず、開き括弧で行を終えず、英数字の
語は分けません (折り返し位置の空白は除きます)。"(1) "、"（２）"、"① "、"3. " の
ような番号で始まる行は、2 行目以降も番号の後ろにそろえます。表題、見出し、"--"
で始まる行は折り返しません。

エラー (その行と桁。桁は文字で数えます): 収まらず折り返せない行、Shift-JIS にな
い文字、制御文字、正しくない UTF-8、ソースの代わりに渡された Shift-JIS の問題
集。警告: Shift-JIS から戻すと別の文字になる文字 (〜 は ～、− は －、‖ は ∥、—
は ― など) と戻ったときの文字、Drel では半角 2 文字になる IBM 拡張コード (同じ文
字の NEC 選定コードで書き、そう伝えます)、Drel で半角 2 文字や空白になる文字。で
きた問題集は "drel-bank check" と同じく検査され、結果はソースの行で報告され、最
後に種類ごとの件数が出ます。エラーがあれば何も書きません。なければ問題集の隣に一
時ファイルを書いてから名前を変えるので、途中までの問題集が残ることはなく、ファイ
ルの許可も変わりません。デバイスや FIFO (-o /dev/stdout) にはそのまま書き、フォ
ルダには書きません。

オプション:
  -o 問題集, --output=問題集
                  書く問題集
  --no-wrap       40 バイトを超える行を折り返さずエラーにする
  --format=json   結果を標準出力にひとつの JSON 配列で出す ("drel-bank check
                  --help" 参照)

終了コード: 書いたら 0、書かなかったら 1、コマンド行の誤りや読めないソースは 2、
問題集が書けなかったら 5。
)";

// Leaving out the padding loses nothing because build puts back the same bytes. A text line of 30
// bytes and 10 blanks becomes 30 bytes and is filled with blanks again; a separator of 40 "-"
// becomes "--", which build fills with "-" because the line starts that way. The two padding rules
// belong together: changing one without the other breaks the round trip promised here.
constexpr const char* source_en = R"(Usage: drel-bank source [--warnings] BANK [-o FILE]

Writes a bank back as its UTF-8 source (to standard output, or to FILE), so that
it can be edited in any editor: the padding is left out (trailing blanks, and
the trailing "-" of separators down to "--"), lines end in LF. "drel-bank build"
of the result gives the bank's bytes again, except that an IBM-extension code
(which the drill shows as two single-byte characters) comes back as the
NEC-selected code of the same character; such codes are reported.

A bank with errors, or with bytes that cannot be written in UTF-8 and built back
to the same bytes (invalid or unassigned codes, control characters, a
double-byte character split by the 40th byte, one of the duplicate codes of code
page 932), gives no source; the place is reported. The bank's warnings are
"drel-bank check"'s to report: with --warnings they are printed here too.

Options:
  -o FILE, --output=FILE
                  the file to write instead of standard output
  --warnings      print the bank's warnings too

Exit status: 0 when the source was written, 1 when it was not, 2 for a wrong
command line or a bank that cannot be read, 5 when FILE could not be written
(FILE is written as "drel-bank build" writes BANK).
)";

// The sentence on IBM extension codes limits the promise of equal bytes and must not be dropped:
// those characters come back with another code. The other codes that would not survive the round
// trip lead to no source at all, with status 1, instead of a source that builds a different bank.
constexpr const char* source_ja = R"(使い方: drel-bank source [--warnings] 問題集 [-o ファイル]

問題集を UTF-8 のソースに戻して標準出力 (または ファイル) に書きます。詰め物 (行
末の空白と、区切りの行末の "-" を "--" まで) は省き、行末は LF です。その結果を
"drel-bank build" すると元の問題集と同じバイトになります。ただし IBM 拡張コード
(Drel では半角 2 文字になる) は同じ文字の NEC 選定コードになり、そのことを報告し
ます。

エラーのある問題集や、UTF-8 にして同じバイトに戻せないバイト (正しくない・割り当
てのないコード、制御文字、40 バイト目で切れる全角文字、コードページ 932 の重複
コード) を含む問題集からはソースを作らず、その場所を報告します。問題集の警告は
"drel-bank check" で見ます (--warnings を付けるとここにも出ます)。

オプション:
  -o ファイル, --output=ファイル
                  標準出力の代わりに書くファイル
  --warnings      問題集の警告も出す

終了コード: 書いたら 0、書かなかったら 1、コマンド行の誤りや読めない問題集は 2、
ファイルが書けなかったら 5 (ファイルは "drel-bank build" が問題集を書くように書
きます)。
)";

// --variant and --set differ once the number exceeds what the question has. For a question with 2
// variants, set 3 shows variant 2, its last, while --variant counts places in the file and is
// described without such a fallback. The 16-bit reading takes a set number modulo 65536, so 65537
// - 65536 gives set 1.
constexpr const char* show_en =
    R"(Usage: drel-bank show BANK --question N [--variant V | --set S] [--warnings]

Shows one variant of question N (1-24) as the drill shows it: its labels, the
text lines it draws (those between the header and the separator, 17 at most, 40
bytes each) and its correct answer. Of the bank's warnings, only those at the
lines of this variant are printed.

Options:
  --question N   the question, 1 to 12 regulations (法規), 13 to 24 engineering
                 (工学)
  --variant V    the V-th variant of the question in file order (default 1)
  --set S        the variant that practice set S (1 or more) shows: variant S,
                 or the question's last variant when it has fewer. S is read as
                 the drill reads /QS, with 16 bits: 65537 is set 1; a number
                 that wraps to 0 or below (such as 40000) is examination mode
                 there and refused here
  --warnings     print every warning about the bank

Exit status: 0 when shown, 1 when the drill would refuse the bank, 2 for a wrong
command line or a bank that cannot be read.
)";

// The example 40000 lies above 32767, the largest signed 16-bit number, and so becomes 40000 -
// 65536 = -25536. The numbers from 32768 to 65535 all turn negative this way and 65536 becomes 0,
// which is why a large number may be refused although a still larger one is accepted.
constexpr const char* show_ja =
    R"(使い方: drel-bank show 問題集 --question N [--variant V | --set S] [--warnings]

問 N (1～24) の変種をひとつ、Drel と同じように表示します: 見出しのラベル、描かれ
る本文 (見出しと区切りの間の行、最大 17 行、各 40 バイト) と正解。問題集の警告
は、この変種の行にあるものだけを出します。

オプション:
  --question N   問題番号。1～12 は法規、13～24 は工学
  --variant V    ファイル中で V 番目の変種 (省略時 1)
  --set S        練習 S (1 以上) で出る変種: S 番目、変種が足りなければ最後の変
                 種。S は Drel が /QS を読むのと同じく 16 ビットで読みます
                 (65537 は練習 1。40000 のように 0 以下になる数は Drel では試験
                 モードなので、ここでは受け付けません)
  --warnings     問題集の警告をすべて出す

終了コード: 表示したら 0、Drel が問題集を受け付けないなら 1、コマンド行の誤りや
読めない問題集は 2。
)";

// Unlike the commands that replace the file named with -o, this one leaves an existing file alone,
// so running it a second time cannot wipe out questions already filled in. That case has status 1,
// apart from 5 for a failed write, so that a script can tell the two.
constexpr const char* new_en = R"(Usage: drel-bank new FILE

Writes a source of all 24 questions with one variant each to FILE, ready to be
filled in: the comment lines at its top explain the layout. It builds as it is
("drel-bank build FILE -o BANK"). The comments and placeholders are in the
language of the locale. An existing FILE is left as it is.

Exit status: 0 when written, 1 when FILE exists, 2 for a wrong command line, 5
when FILE cannot be written.
)";

// The promise that the file builds as it stands covers the placeholders of both languages, so a
// changed placeholder in either has to remain convertible to Shift-JIS and fit the layout.
constexpr const char* new_ja = R"(使い方: drel-bank new ファイル

24 問すべてを各 1 変種で書いたソースを ファイル に書きます。あとは書き込むだけ
で、先頭のコメント行に書き方の説明があります。そのままでも作れます ("drel-bank
build ファイル -o 問題集")。コメントと仮の文はロケールの言語です。すでにあるファ
イル はそのままにします。

終了コード: 書いたら 0、ファイルがすでにあれば 1、コマンド行の誤りは 2、書けなけ
れば 5。
)";

// The table appears even for a bank that the drill would refuse, since a question without variants
// is both an error and one of the gaps the table is meant to show. Status 1 therefore does not
// mean that the output is missing, as it does for build or package.
constexpr const char* list_en = R"(Usage: drel-bank list BANK

Prints a table of the bank's questions: for each its subject, its number of
variants, the correct answer of each variant in file order and the first text
line of each, so that gaps and patterns show (a question without variants, every
variant answering 1...).

Exit status: 0 when listed, 1 when the drill would refuse the bank (the table is
printed all the same), 2 for a wrong command line or a bank that cannot be read.
)";

// The note in parentheses that the table is printed all the same matters to scripts: they have to
// look at the status, not at whether there was any output.
constexpr const char* list_ja = R"(使い方: drel-bank list 問題集

問題集の問を表にします: 問ごとに科目、変種の数、ファイル順の各変種の正解、各変種
の本文の最初の行を出すので、抜けや偏り (変種のない問、正解がどれも 1 など) が見
えます。

終了コード: 出したら 0、Drel が問題集を受け付けないなら 1 (表は出します)、コマン
ド行の誤りや読めない問題集は 2。
)";

constexpr const char* package_en =
    R"(Usage: drel-bank package BANK -o ZIP [--def FILE]... [--title TEXT]
[--scorm=1.2|2004]
                         [--site DIR]

Writes a course package that a learning platform (a school's LMS) imports: a zip
archive with imsmanifest.xml at its root (one sharable content object, the web
page as its launch file, the course's title), the page's files, the bank as the
drill's Drel.txt and the definition files. Launched by the platform, the page
reports every marked paper to it: the score (correct answers out of 24), passed
or failed by the drill's verdict, and the chosen and correct answer of every
question. Opened on its own, it is the drill on this bank. The package has no
controls to choose another bank. A bank that the drill refuses is reported as
check reports it, and nothing is written.

Options:
  -o ZIP, --output=ZIP   the package to write
  --def FILE             a definition file for the package's drive A: (DREL.def
                         when it has that name, ZT.def otherwise); once for each
  --title TEXT           the course's title on the platform (default: the bank's
                         title line)
  --scorm=1.2|2004       the standard of the manifest: SCORM 1.2 (the default)
                         or SCORM 2004 4th edition; the same page talks to
                         either runtime
  --site DIR             the page's folder (default: the installed
                         share/drel/site, or the web build's site when drel-bank
                         runs from its build tree)

Files are dated SOURCE_DATE_EPOCH when it is set, so the same inputs give the
same package.

Exit status: 0 when written, 1 when the drill would refuse the bank, 2 for a
wrong command line or a file or page that cannot be read, 5 when the package
cannot be written.
)";

// The file names inside the package (imsmanifest.xml, Drel.txt, ZT.def, DREL.def) and the values
// 1.2 and 2004 stay as they are in the translation, since they are looked up or typed literally.
// The defaults for --title, --scorm and --site are stated in both languages and change together.
constexpr const char* package_ja =
    R"(使い方: drel-bank package 問題集 -o ZIP [--def ファイル]... [--title 表題]
                         [--scorm=1.2|2004] [--site フォルダ]

学習管理システム (学校の LMS) が取り込む教材パッケージを書きます。zip の中に、
imsmanifest.xml (SCO ひとつ、起動ファイルは Web ページ、教材の表題)、ページの
ファイル、Drel.txt としての問題集、定義ファイルが入ります。システムから起動され
たページは採点のたびに結果を報告します: 得点 (24 問中の正解数)、Drel の判定によ
る合格・不合格、各問の選んだ答えと正解。単独で開けばこの問題集の Drel です。ほか
の問題集を選ぶ操作はありません。Drel が受け付けない問題集は check と同じように報
告し、何も書きません。

オプション:
  -o ZIP, --output=ZIP   書くパッケージ
  --def ファイル         パッケージの A: ドライブに入れる定義ファイル (名前が
                         DREL.def なら DREL.def、ほかは ZT.def)。一つずつ指定
  --title 表題           システムに表示される教材の表題 (既定: 問題集の表題行)
  --scorm=1.2|2004       マニフェストの規格: SCORM 1.2 (既定) か SCORM 2004 第 4
                         版。ページはどちらの実行環境とも通信します
  --site フォルダ        ページのフォルダ (既定: インストールされた
                         share/drel/site、ビルドツリーから実行したときは web の
                         ビルドのサイト)

SOURCE_DATE_EPOCH が設定されていればファイルの日時はその時刻になり、同じ入力から
同じパッケージができます。

終了コード: 書けたら 0、Drel が受け付けない問題集は 1、コマンドラインの誤りや読
めないファイル・ページは 2、パッケージを書けないときは 5。
)";

// Only changes that lose no text are made. A line of 38 bytes gets 2 blanks, a lone "--" gets 38
// more "-", and a line of 43 bytes whose last 3 are blanks is cut to 40; if one of those 3 is
// anything else, nothing is written. Status 1 has two meanings, nothing written or written but
// still refused, and the printed lines tell which. BANK may be its own target because the file is
// replaced whole, never changed in place.
constexpr const char* fix_en = R"(Usage: drel-bank fix BANK -o FIXED

Writes the bank again with what keeps the drill from reading it as written
repaired: every line ends in CR LF (an editor, git or dos2unix may have left LF
alone), a line shorter than 40 bytes is padded with blanks (a separator, "--"
followed by "-" and blanks, with "-" up to byte 40), and blanks beyond the 40th
byte are taken off. A line with more than blanks beyond byte 40 is an error and
nothing is written: shorten it, or write the bank as a source and let "drel-bank
build" wrap it. One line says what was written; what the drill would still
refuse follows.

Options:
  -o FIXED, --output=FIXED
                  the bank to write (BANK itself too: it is replaced whole)

Exit status: 0 when FIXED was written and the drill reads it, 1 when it was not
written or the drill still refuses it, 2 for a wrong command line or a bank that
cannot be read, 5 when FIXED could not be written.
)";

// What counts as a separator is spelled out because the padding depends on it: "--" followed only
// by "-" and blanks is filled with "-", while a short line such as "--abc" is filled with blanks
// and so does not gain the "-" at byte 40 that would close a variant.
constexpr const char* fix_ja = R"(使い方: drel-bank fix 問題集 -o 直した問題集

Drel が書いたとおりに読めない原因を直して問題集を書き直します: 行末はすべて CR
LF に (エディタや git、dos2unix が LF だけにしていることがあります)、40 バイトに
満たない行は空白で埋め (区切りは "--" のあとに "-" と空白だけの行で、40 バイト目
まで "-" にします)、40 バイト目より後ろの空白は取ります。40 バイト目より後ろに空
白以外がある行はエラーで、何も書きません: 短くするか、ソースにして "drel-bank
build" で折り返してください。何を書いたかを 1 行で伝え、Drel がまだ受け付けない
ことがあればそれも伝えます。

オプション:
  -o 直した問題集, --output=直した問題集
                  書く問題集 (元の問題集でもよい: まるごと置き換えます)

終了コード: 書けて Drel が読めるなら 0、書かなかったか Drel がまだ受け付けないな
ら 1、コマンド行の誤りや読めない問題集は 2、直した問題集が書けなかったら 5。
)";

}  // namespace

// Names are compared exactly, so "Check" or a name with a blank does not match. The literals live
// as long as the program, so a caller has no English text to free. A new command needs its pair of
// texts, a line in the chain below and an entry in the command list of both overviews.
const char* help_text(const std::string& command, Language language) {
  const bool ja = language == Language::japanese;
  auto pick = [ja](const char* en, const char* japanese) {
    // In Japanese both texts go to translated and whatever it returns is passed on; for any other
    // language the English literal is returned directly, without that call.
    return ja ? translated(en, japanese) : en;
  };
  if (command == "check") return pick(check_en, check_ja);
  if (command == "build") return pick(build_en, build_ja);
  if (command == "source") return pick(source_en, source_ja);
  if (command == "show") return pick(show_en, show_ja);
  if (command == "new") return pick(new_en, new_ja);
  if (command == "list") return pick(list_en, list_ja);
  if (command == "package") return pick(package_en, package_ja);
  if (command == "fix") return pick(fix_en, fix_ja);
  // Reached for the empty name and for any name not matched above. A command left out of the chain
  // therefore shows the overview without any sign of an error, and a caller that wants to reject
  // unknown commands has to do so itself.
  return pick(overview_en, overview_ja);
}

}  // namespace drel_bank
