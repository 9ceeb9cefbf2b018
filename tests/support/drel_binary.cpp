/*
 * Forks a child with its standard output and error going into two unlinked temporary files, then
 * reads the files back once the child has ended. The run functions make a DrelProcess and call
 * finish() on it: the constructor opens the files and forks, and finish() waits, rewinds and
 * reads. With files in place of pipes, the child can write a lot before anyone reads and never
 * blocks on a full pipe. pid_ and ended_ are what running(), finish() and the destructor share:
 * once the child has been waited for, its pid is neither waited for nor killed again.
 */
#include "tests/support/drel_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace test_support {

namespace {

std::string slurp(int fd) {
  std::string text;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// Without a "=" find gives npos and substr takes the whole text, so "LANG" and "LANG=C" both give
// "LANG".
std::string name_of(const std::string& var) {
  return var.substr(0, var.find('='));
}

// An unlinked temporary file for the child's output.
int temp_fd() {
  char name[] = "/tmp/drel_test_outXXXXXX";
  int fd = mkstemp(name);
  // The file lives on through its descriptor alone and goes when the last copy of that is closed,
  // even if the test crashes.
  if (fd >= 0) unlink(name);
  return fd;
}

// The shell's convention: a child killed by SIGKILL (9) gives 137.
int status_of(int wstatus) {
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// The tests' own place for the learner's record: $XDG_STATE_HOME of the test program, and so of
// every drel it starts however it starts it (a pty, tmux, xterm), so that a test never writes the
// tester's record. Made when the test program starts, removed when it ends.
const TempFolder& state_home() {
  static const TempFolder folder;
  return folder;
}
// Runs as a static initializer, before main. spawn() copies environ later, so its children get the
// variable too.
[[maybe_unused]] const bool state_home_set =
    setenv("XDG_STATE_HOME", state_home().path().c_str(), 1) == 0;

// Starts drel with its standard input closed and its output into the two files.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& given_env,
            const ChildSetup& setup, int out_fd, int err_fd) {
  // drel's messages in English, whatever the tester's locale, unless the test asks for one.
  std::vector<std::string> env = given_env;
  bool locale_given = false;
  for (const std::string& add : env) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      locale_given = locale_given || name_of(add) == name;
    }
  }
  // The bare names remove those variables and LC_ALL sets the locale. One entry for any of the
  // four names, even a bare one that removes it, switches this default off.
  if (!locale_given) env.insert(env.end(), {"LANGUAGE", "LC_MESSAGES", "LANG", "LC_ALL=C.UTF-8"});
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    bool replaced = false;
    for (const std::string& add : env) {
      if (name_of(var) == name_of(add)) replaced = true;
    }
    if (!replaced) environment.push_back(var);
  }
  for (const std::string& add : env) {
    if (add.find('=') != std::string::npos) environment.push_back(add);
  }

  // Taken before the fork: if the test dies before the child's prctl, no death signal comes, and
  // the child sees the changed parent and leaves.
  const pid_t test = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // A drel left running (a window) goes with the test, also when the test dies.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != test) _exit(126);
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) _exit(126);
    if (setup.file_size_limit != RLIM_INFINITY) {
      const struct rlimit limit = {setup.file_size_limit, setup.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (!setup.stdout_path.empty()) {
      // Opened without O_CREAT, so the path must exist. The output file then stays empty, and
      // DrelRun::out with it.
      const int fd = open(setup.stdout_path.c_str(), O_WRONLY);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    // Comes after the redirections, which would otherwise fill the descriptor again.
    if (setup.closed_fd >= 0) close(setup.closed_fd);
    std::vector<char*> argv;
    std::string program = setup.program.empty() ? drel_path() : setup.program;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; a failed set-up step gives 126 instead. _exit skips the
    // static destructors, which would remove the test program's state folder from within the
    // child.
    _exit(127);
  }
  return pid;
}

}  // namespace

std::string drel_path() {
  const char* under_test = std::getenv("DREL_UNDER_TEST");
  // An empty variable counts as not set.
  return under_test && *under_test ? under_test : DREL_BINARY;
}

std::string built_drel_path() {
  return DREL_BINARY;
}

DrelRun run_drel(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  DrelProcess process(args, env);
  return process.finish();
}

DrelRun run_drel(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const ChildSetup& setup) {
  DrelProcess process(args, env, setup);
  return process.finish();
}

DrelRun run_built_drel(const std::vector<std::string>& args) {
  ChildSetup setup;
  setup.program = built_drel_path();
  return run_drel(args, {}, setup);
}

DrelProcess::DrelProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& cwd)
    : DrelProcess(args, env, ChildSetup{-1, RLIM_INFINITY, cwd, "", ""}) {}

DrelProcess::DrelProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const ChildSetup& setup) {
  out_fd_ = temp_fd();
  err_fd_ = temp_fd();
  // pid_ stays -1, so finish() returns the default DrelRun with status -1.
  if (out_fd_ < 0 || err_fd_ < 0) return;
  pid_ = spawn(args, env, setup, out_fd_, err_fd_);
}

DrelProcess::~DrelProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    // Collects the killed child, so that no zombie stays behind.
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

bool DrelProcess::running() {
  if (pid_ <= 0 || ended_) return false;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return true;
  ended_ = true;
  status_ = status_of(wstatus);
  return false;
}

DrelRun DrelProcess::finish() {
  DrelRun run;
  if (pid_ <= 0) return run;
  // running() may have collected the child already; its status is then in status_.
  if (!ended_) {
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    ended_ = true;
    status_ = status_of(wstatus);
  }
  run.status = status_;
  // The child's descriptors share their file offset with these, so after its writes they stand at
  // the end. The rewind also lets a second finish() return the same text.
  lseek(out_fd_, 0, SEEK_SET);
  lseek(err_fd_, 0, SEEK_SET);
  run.out = slurp(out_fd_);
  run.err = slurp(err_fd_);
  return run;
}

}  // namespace test_support
