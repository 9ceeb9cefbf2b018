// Reading the machine's trace in tests (one line per port access and interrupt request), and
// the run options the tests use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"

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
// The lines between marker `number` and the next marker (or the request that ended the
// program, or the end of the trace).
std::vector<std::string> after_mark(const std::vector<std::string>& lines, uint16_t number);

// Run options: with the trace (and an inspection of the machine afterwards, and keys to type),
// with an inspection only, with keys only.
test_support::RunOptions traced(std::function<void(machine::Machine&)> inspect = {},
                                std::vector<uint16_t> keys = {});
test_support::RunOptions inspected(std::function<void(machine::Machine&)> inspect);
test_support::RunOptions typing(std::vector<uint16_t> keys);

}  // namespace pc98_test
