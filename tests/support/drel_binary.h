// Runs the real drel binary (its path comes from the build) with arguments and standard input
// closed or given, and hands back its exit status and what it wrote.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

struct DrelRun {
  int status = -1;  // exit status, or 128 + N after signal N
  std::string out;  // standard output
  std::string err;  // standard error
};

// What the child does to itself just before drel starts.
struct ChildSetup {
  int closed_fd = -1;                      // a standard descriptor left closed
  rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE, in bytes
  std::string cwd;                         // the folder drel starts in, when given
  std::string program;                     // started instead of the drel under test, when given
  std::string stdout_path;                 // standard output goes there instead of the pipe
};

// `env` entries "NAME=VALUE" are added to (or replace in) the environment of the child; an
// entry "NAME" without "=" removes the variable.
DrelRun run_drel(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
DrelRun run_drel(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const ChildSetup& setup);

// The same with this build's own drel, whichever drel is under test.
DrelRun run_built_drel(const std::vector<std::string>& args);

// A drel running in the background (a window front end, for instance), in folder `cwd` when
// one is given. Killed when the object goes while it still runs.
class DrelProcess {
 public:
  DrelProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
              const std::string& cwd = "");
  DrelProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const ChildSetup& setup);
  ~DrelProcess();
  DrelProcess(const DrelProcess&) = delete;
  DrelProcess& operator=(const DrelProcess&) = delete;

  pid_t pid() const { return pid_; }
  // False once it has ended (its status is kept for finish()).
  bool running();
  // Waits for the end; then its status and output.
  DrelRun finish();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// The path of the drel binary under test: DREL_UNDER_TEST when it is set (another build of drel,
// such as the WebAssembly one under Node, put through the same tests), otherwise this build's.
std::string drel_path();
// This build's own drel.
std::string built_drel_path();

}  // namespace test_support
