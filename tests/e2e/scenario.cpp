/*
 * Parses the two text formats of the end-to-end tests: scenario files into a Scenario, and
 * readable bank sources into the bytes of a bank. Both read line by line and stop at the first
 * line they reject. Problems are returned as text in an error string, which the caller must look
 * at before using the result.
 */
#include "tests/e2e/scenario.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/drill/fixture_bank.h"

namespace e2e {

namespace {

// Carriage returns count as blank, so an empty line of a CR LF file trims to nothing.
std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Returns false for an unknown kind or a wrong count of numbers, and check may then be partly
// filled. A word that is not a number makes stoi throw, which read_scenario turns into its own
// message.
bool read_check(const std::string& head, const std::string& value, Check& check) {
  const std::vector<std::string> w = words(head);  // dump N kind ...
  if (w.size() < 3 || w[0] != "dump") return false;
  check.dump = std::stoi(w[1]);
  check.kind = w[2];
  check.value = value;
  // What follows "dump N kind": "dump 2 attr 5 3 10" has three, for column 5, row 3 and 10 cells.
  const size_t numbers = w.size() - 3;
  if ((check.kind == "text" || check.kind == "code") && numbers == 2) {
    check.column = std::stoi(w[3]);
    check.row = std::stoi(w[4]);
  } else if (check.kind == "attr" && (numbers == 2 || numbers == 3)) {
    check.column = std::stoi(w[3]);
    check.row = std::stoi(w[4]);
    if (numbers == 3) check.count = std::stoi(w[5]);
  } else if (check.kind == "row" && numbers == 1) {
    check.row = std::stoi(w[3]);
  } else if ((check.kind == "has" || check.kind == "lacks" || check.kind == "same") &&
             numbers == 0) {
  } else {
    return false;
  }
  return true;
}

}  // namespace

Scenario read_scenario(const std::string& path) {
  Scenario s;
  s.name = std::filesystem::path(path).stem().string();
  std::ifstream in(path);
  if (!in) {
    s.error = "cannot read " + path;
    return s;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts comments and empty lines too, so that messages give the line as an editor shows it.
    ++number;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    // Splits at the first colon only, so "clock: 10:20:30" keeps the colons of its value.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      s.error = "line " + std::to_string(number) + ": no colon";
      return s;
    }
    const std::string head = trim(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    // Removes a single blank, because further leading blanks belong to the text a check expects.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    try {
      if (head == "bank") {
        s.bank = trim(value);
      } else if (head == "file") {
        s.file = trim(value);
      } else if (head == "args") {
        s.args = words(value);
      } else if (head == "clock") {
        s.clock = trim(value);
      } else if (head == "keys") {
        // "keys: 1,down" followed by "keys: dump" becomes "1,down,dump".
        if (!s.keys.empty()) s.keys += ",";
        s.keys += trim(value);
      } else if (head == "status") {
        s.status = std::stoi(value);
      } else if (head == "stderr has") {
        s.stderr_has.push_back(value);
      } else {
        Check check;
        check.line = number;
        if (!read_check(head, value, check)) {
          s.error = "line " + std::to_string(number) + ": unknown '" + head + "'";
          return s;
        }
        s.checks.push_back(check);
      }
    } catch (const std::exception&) {
      s.error = "line " + std::to_string(number) + ": not a number";
      return s;
    }
  }
  return s;
}

// An empty result is also what an empty source gives, so only error tells a failure apart.
std::string build_bank(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return "";
  }
  std::string out;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comes before the other tests, or the unknown-command branch would reject comments.
    if (line.rfind("!#", 0) == 0) continue;
    if (line.rfind("!every ", 0) == 0 && line.size() == 8) {
      // Skips the builder's title line, 40 bytes and CR LF, since the source file supplies its own
      // title.
      out += drill_test::BankBuilder().every_question(line[7]).bytes().substr(42);
    } else if (line.rfind("!len ", 0) == 0) {
      // In "!len 39 ABC" the blank is found at index 7, so n is 39 and the text is ABC. Without a
      // second blank the rest of the line is the number and the text is empty.
      const size_t blank = line.find(' ', 5);
      const int n = std::stoi(line.substr(5, blank - 5));
      const std::string text = blank == std::string::npos ? "" : line.substr(blank + 1);
      out += drill_test::pad(text, static_cast<size_t>(n)) + "\r\n";
    } else if (line == "!empty") {
      out += "\r\n";
    } else if (line == "!nocrlf") {
      // Takes back the line end already written; it does nothing when the output does not end in
      // one.
      if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
        out.resize(out.size() - 2);
    } else if (line == "!ctrlz") {
      out += '\x1A';
    } else if (!line.empty() && line[0] == '!') {
      error = path + ":" + std::to_string(number) + ": unknown '" + line + "'";
      return "";
    } else {
      out += drill_test::pad(line) + "\r\n";
    }
  }
  return out;
}

}  // namespace e2e
