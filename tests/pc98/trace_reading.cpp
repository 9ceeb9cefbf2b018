/*
 * Cuts the machine's trace text into lines and picks out requests, registers, flags and text by
 * their fixed layout. A test calls mark() while its program runs, then splits the trace with
 * trace_lines(), takes one piece with after_mark() and reads it with condensed(), only() or the
 * register readers. The functions at the end build the run options, and only traced() turns the
 * trace on.
 */
#include "tests/pc98/trace_reading.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "machine/cpu.h"

namespace pc98_test {

namespace {

// Registers are four hex digits. FFFFh also stands for "not found", so a register that really
// holds FFFFh looks the same.
uint16_t hex_at(const std::string& line, size_t pos) {
  if (pos == std::string::npos) return 0xFFFF;
  return static_cast<uint16_t>(std::stoul(line.substr(pos, 4), nullptr, 16));
}

std::string marker_line(uint16_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "int FF AX=%04X", number);
  return text;
}

}  // namespace

std::vector<std::string> trace_lines(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string condensed(const std::string& line) {
  // In "int 21 AX=3D00" the digits of AX start at index 10, giving "int 21 3D00".
  if (line.rfind("int ", 0) == 0) return line.substr(0, 6) + " " + line.substr(10, 4);
  if (line.rfind("out ", 0) == 0) return line.substr(0, line.find(' ', 4) + 3);
  if (line.rfind("in ", 0) == 0) return line.substr(0, line.find(' ', 3));
  return line;
}

std::vector<std::string> condensed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(condensed(line));
  return out;
}

uint16_t reg_before(const std::string& line, const char* name) {
  // The leading space keeps the name from matching the tail of a longer one.
  std::string key = std::string(" ") + name + "=";
  size_t arrow = line.find(" -> ");
  size_t pos = line.find(key);
  // With no arrow in the line, arrow is npos and the whole line counts as before the request.
  if (pos == std::string::npos || pos > arrow) return 0xFFFF;
  return hex_at(line, pos + key.size());
}

uint16_t reg_after(const std::string& line, const char* name) {
  std::string key = std::string(" ") + name + "=";
  size_t arrow = line.find(" -> ");
  if (arrow == std::string::npos) return 0xFFFF;
  size_t pos = line.find(key, arrow);
  if (pos == std::string::npos) return 0xFFFF;
  return hex_at(line, pos + key.size());
}

bool flag_after(const std::string& line, const char* name) {
  std::string key = std::string(" ") + name + "=";
  // A line without an arrow makes this search fail too, so a missing flag reads as false, like a
  // clear one.
  size_t pos = line.find(key, line.find(" -> "));
  return pos != std::string::npos && line[pos + key.size()] == '1';
}

std::string text_argument(const std::string& line) {
  size_t first = line.find('"');
  if (first == std::string::npos) return {};
  // Drops the last character as the closing quote, so the text must end the line.
  return line.substr(first + 1, line.size() - first - 2);
}

std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

void mark(uint16_t number) {
  machine::Regs r;
  r.ax = number;
  machine::int86(0xFF, r);
}

std::vector<std::string> after_mark(const std::vector<std::string>& lines, uint16_t number) {
  std::vector<std::string> out;
  std::string start = marker_line(number);
  size_t i = 0;
  while (i < lines.size() && lines[i].rfind(start, 0) != 0) ++i;
  // Starts past the marker itself. If the marker was not found, i is already beyond the end and
  // the result is empty, just as for a piece without requests.
  for (++i; i < lines.size() && lines[i].rfind("int FF ", 0) != 0; ++i) {
    // The request that ended the program (the runtime's int 21h 4Ch) belongs to no piece.
    if (lines[i].find(" -> program ended") != std::string::npos) break;
    out.push_back(lines[i]);
  }
  return out;
}

test_support::RunOptions traced(std::function<void(machine::Machine&)> inspect,
                                std::vector<uint16_t> keys) {
  test_support::RunOptions options;
  options.trace = true;
  options.inspect = std::move(inspect);
  options.keys = std::move(keys);
  return options;
}

test_support::RunOptions inspected(std::function<void(machine::Machine&)> inspect) {
  test_support::RunOptions options;
  options.inspect = std::move(inspect);
  return options;
}

test_support::RunOptions typing(std::vector<uint16_t> keys) {
  test_support::RunOptions options;
  options.keys = std::move(keys);
  return options;
}

}  // namespace pc98_test
