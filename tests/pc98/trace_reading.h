// Reading the machine's trace in tests: one line per port access and interrupt request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc98_test {

std::vector<std::string> trace_lines(const std::string& trace);

// "int 21 3D00" (vector and AX before the request), "out 7C C0", "in A9".
std::string condensed(const std::string& line);
std::vector<std::string> condensed(const std::vector<std::string>& lines);

// A register of an interrupt line before ("BX") or after the request.
uint16_t reg_before(const std::string& line, const char* name);
uint16_t reg_after(const std::string& line, const char* name);
bool flag_after(const std::string& line, const char* name);  // "CF", "ZF"
// The text argument at the end of the line, between quotes; empty when there is none.
std::string text_argument(const std::string& line);

// Only the lines that begin with `prefix` ("int 21", "out 7C").
std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix);

// The test programs put markers between the pieces they trace: int FFh with AX = the number.
void mark(uint16_t number);
// The lines between marker `number` and the next marker (or the end of the trace).
std::vector<std::string> after_mark(const std::vector<std::string>& lines, uint16_t number);

}  // namespace pc98_test
