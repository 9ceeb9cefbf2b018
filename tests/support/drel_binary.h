// Runs the real drel binary (its path comes from the build) with arguments and standard input
// closed or given, and hands back its exit status and what it wrote.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct DrelRun {
  int status = -1;  // exit status, or 128 + N after signal N
  std::string out;  // standard output
  std::string err;  // standard error
};

// `env` entries "NAME=VALUE" are added to (or replace in) the environment of the child.
DrelRun run_drel(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The path of the drel binary under test.
std::string drel_path();

}  // namespace test_support
