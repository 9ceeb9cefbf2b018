// End-to-end scenarios: a fixture bank, a command line, a key script for the real drel binary,
// and what chosen screen dumps, the exit status and standard error must show.
//
// A scenario file is a list of lines ("#" starts a comment line):
//   bank: NAME                 banks/NAME.bank, written into the program folder
//   file: NAME                 the bank's file name there (default Drel.txt)
//   args: /Q3 /G               the program's command line, split at blanks
//   clock: 10:20:30            the fixed clock (default 10:20:30)
//   keys: 1,down,dump          the key script; several keys: lines are joined
//   status: 0                  the exit status
//   stderr has: TEXT           standard error holds TEXT
//   dump N text C R: TEXT      the cells from column C of row R read TEXT (UTF-8)
//   dump N attr C R [K]: HH    K cells (default 1) from column C of row R have attribute HH
//   dump N code C R: HHHH ...  the code words from column C of row R
//   dump N row R: TEXT         row R as the dump shows it, trailing blanks left out
//   dump N has: TEXT           some row of the dump holds TEXT
//   dump N lacks: TEXT         no row of the dump holds TEXT
//   dump N same: M             the code and attribute grids of dumps N and M are equal
//
// A bank file (banks/NAME.bank) is one bank line per line, in UTF-8, each turned into Shift-JIS
// and padded with blanks to 40 bytes. Lines that begin with "!" make what a plain line cannot:
//   !every A        a variant of every question 1 to 24: "?Qnn.A", "Qnn V0", a separator
//   !len N TEXT     TEXT padded or cut to N bytes
//   !empty          an empty line
//   !nocrlf         the line before it ends without CR LF
//   !ctrlz          a Ctrl-Z byte
//   !# ...          a comment
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Check {
  int line = 0;  // in the scenario file
  int dump = 0;
  std::string kind;  // text, attr, code, row, has, lacks, same
  int column = 1, row = 1, count = 1;
  std::string value;
};

struct Scenario {
  std::string name;
  std::string bank;
  std::string file = "Drel.txt";
  std::vector<std::string> args;
  std::string clock = "10:20:30";
  std::string keys;
  int status = -1;  // not checked when negative
  std::vector<std::string> stderr_has;
  std::vector<Check> checks;
  std::string error;  // a malformed line, described
};

Scenario read_scenario(const std::string& path);
// The bytes of a bank file written from its readable source; error names a malformed line.
std::string build_bank(const std::string& path, std::string& error);

}  // namespace e2e
