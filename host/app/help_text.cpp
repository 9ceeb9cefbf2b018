/*
 * Holds the two texts that drel_main prints on standard output before it sets up a machine or a
 * front end. The help goes through tr first, the version text does not; with both flags set the
 * help is printed. Both are written with fputs and not used as a format, so the "%d" in the help
 * needs no doubled percent sign. The header must stay included: a const array at namespace scope
 * has internal linkage unless an extern declaration comes before it, and drel_main.cpp would then
 * fail to link.
 */
#include "host/app/help_text.h"

namespace host {

// The package's version, then the drill's own notice as its title bar shows it.
const char kVersionText[] = "drel " DREL_PACKAGE_VERSION "\nVer 2.01  法規・工学 択一式ドリル\n";

// In this raw string, quotes and line breaks stand for themselves, and a closing parenthesis
// directly followed by a double quote ends it, so that pair must not occur in the text. It starts
// right after the opening parenthesis to avoid a blank first line. The figures are plain text tied
// to no constant: the 32512 bytes under --env go with machine::kMaxEnvironment, which
// environment_problem prints, and the exit statuses with the host::kExit constants, so a change
// there has to be repeated here by hand. tr receives the whole text as one message.
const char kHelpText[] =
    R"(Usage: drel [HOST OPTIONS] [PROGRAM ARGUMENTS]

Drel, an examination drill for the PC-9801, on an emulated PC-9801 with MS-DOS.
Host options begin with "--" (a value after "=" or as the next argument); every
other argument, and everything after a lone "--", is the program's own command
line.

Host options:
  --frontend=terminal|window|headless
                      how to show the machine (default: terminal when standard
                      input and output are a terminal; --keys alone means
                      headless)
  --keys=SCRIPT       headless: keys to type, comma-separated: key names (esc
                      tab space enter bs up down left right help home ins del
                      rollup rolldown xfer nfer f1..f10 kp0..kp9 comma), single
                      characters as typed on the PC-9801 keyboard, KeyCodes as
                      0xHHHH, and "dump" for a screen dump when the program next
                      waits for a key
  --dump=FILE         headless: where screen dumps go ("-" = standard output)
  --png=FILE          headless: each dump also as a 640 x 400 PNG ("%d" = the
                      dump's number)
  --trace=FILE        one line per port access and interrupt request. A file
                      named by --dump, --png or --trace appears whole when the
                      run ends (written beside it, then renamed; a replaced file
                      keeps its mode), or not at all; a device or a FIFO
                      (/dev/stdout, a pipe) is written through; a folder is
                      refused.
  --clock=HH:MM:SS    the time of day that MS-DOS answers, fixed
  --program-dir=DIR   the host folder of drive A: (the program's own folder with
                      Drel.txt and the definition files)
  --env=NAME=VALUE    adds a variable to the MS-DOS environment (repeatable; the
                      environment holds 32512 bytes with the program's path)
  --scale=N           window front end: integer scale (default 2)
  --aspect=square|4:3
                      window: square pixels (default), or the PC-9801 monitor's
                      4:3 (pixels 1.2 times as tall as wide, scaled sharp
                      bilinear)
  --smooth            window: a resized window is filled with the picture,
                      scaled sharp bilinear, instead of the largest whole scale
                      letterboxed
  --marks             pictures (window, terminal, --png): a missed correct
                      answer drawn crossed and red text underlined, not told by
                      colour alone
  --graphics=auto|cells|sixel|kitty
                      terminal front end: the screen as character cells, or
                      pixel for pixel as in the window, drawn with sixel or the
                      kitty graphics protocol (default auto: pictures when the
                      terminal answers that it can draw them, cells otherwise)
  --history=FILE|off   the learner's record: each marked paper appended to FILE
                       (JSON Lines; default for the terminal and the window:
                       $XDG_STATE_HOME/drel/history.jsonl, ~/.local/state/drel/;
                       headless: none unless given); off records nothing
  --progress          prints the recent papers, the pass rate and both subjects'
                      accuracy day by day, the questions missed most and what
                      --review would pick, from the record (/F: of one bank)
  --format=text|json|csv|xapi
                      --progress as text (default) or JSON; or the record
                      itself: csv, a row per question of every marked paper, for
                      a spreadsheet; xapi, xAPI statements for a school's
                      learning record store
  --xapi-actor=mailto:ADDRESS|NAME@HOMEPAGE
                      --format=xapi: the learner, by mailbox or by an account's
                      name and its system's address
  --review            a review paper: each question's variant most due (FSRS,
                      from the record), run as practice set 1 of a bank composed
                      from the user's own (/F as usual)
  -h, --help          this help
  -V, --version       the package's version and the drill's own version notice
  An option that the chosen front end does not use is an error.

Program arguments (the drill's command line):
  /Fpath              the question bank (default: Drel.txt in the program's
                      folder)
  /Qn                 practice set n (1 to 32: variant n of every question, or
                      its last variant when it has fewer); /Q0 or no /Q:
                      examination mode (random variants). Given twice, the
                      leftmost option wins.
  /@                  guest mode: draw on graphics page 1, leave page 0 alone,
                      and leave the cursor, cursor keys and function-key line as
                      the drill set them
  /D                  search the program's own definition file (DREL.def) before
                      ZT.def, as the key DF+ does
  /G                  no graphics: text frames and reversed text, as the key G-
                      does
  The definition files ZT.def and DREL.def set colours and switches; they are
  found in the folder that ZTDEF names (without ZTDEF: $XDG_CONFIG_HOME/drel, by
  default ~/.config/drel, when it exists), then in the program's folder, whose
  ZT.def lists every key.

Keys of the drill:
  1 2 3 4, 0            choose an answer, or none
  left / right          lower / raise the answer
  up / down, b / n      previous / next question
  f1 (採点), a, space   mark the paper
  f2 (Help), HELP       show this question's answer
  f6 (試験)             examination mode
  f7 (練習) / f8 (↓)    next / previous practice set
  f9 (再挑戦), tab      a new paper
  f10 (終了), q, esc    quit
  Marking shows every correct answer (red where yours was wrong), the number of
  correct answers in each subject and the verdict: a pass needs 8 of 12 in each.
  In the terminal the highlight (yellow) is also bold and red is also
  underlined.
  On a PC keyboard, End is HELP, Home is HOME/CLR, Page Down / Page Up are ROLL
  UP / ROLL DOWN.
  In the terminal, Alt+1 ... Alt+9 and Alt+0 are f1 ... f10 too, for a terminal
  or desktop that keeps F1, F10 or the other function keys for itself.
  In the window: F12 saves the screen as drel-YYYYMMDD-HHMMSS.png in the current
  folder, Alt+Enter switches full screen on and off.

Exit status: the program's own (0 after quitting, 1 after a faulty question
bank); 2 for a malformed option or key script, or an environment that does not
fit; 3 when the key script ran out while the program waited for a key; 4 when no
window can be opened; 5 when a dump, picture or trace could not be written
(whatever else happened); 129 when the window was closed; 128 + N after signal
N.
)";

}  // namespace host
