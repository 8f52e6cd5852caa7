#pragma once
// Child processes for tests (started with extra environment and their output in a file, waited
// for with a time-out) and a private X display: Xvfb on a free display number (it picks one and
// tells us through -displayfd), stopped when the object goes. Tests skip when Xvfb is missing.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

extern char** environ;

namespace engine::testing {

// Runs a program with arguments and extra "NAME=value" environment entries, its output (stdout
// and stderr) going to `output`; its pid, or -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, const std::string& output = "/dev/null") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> names;
  for (const auto& e : env) names.push_back(e.substr(0, e.find('=') + 1));
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const auto& n : names) replaced = replaced || std::string(*e).rfind(n, 0) == 0;
    if (!replaced) envp.push_back(*e);
  }
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  }
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (out >= 0) close(out);
  return rc == 0 ? pid : -1;
}

// The exit status once the program ended within `timeout`, or -1 (then it is killed).
inline int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

inline bool Installed(const std::string& program) {
  const pid_t pid = Spawn({"sh", "-c", "command -v " + program});
  return pid > 0 && WaitFor(pid, std::chrono::seconds(5)) == 0;
}

class XvfbDisplay {
 public:
  // nullptr when Xvfb is missing or does not come up.
  static std::unique_ptr<XvfbDisplay> Start() {
    if (!Installed("Xvfb")) return nullptr;
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the writing end goes to Xvfb
    const pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x960x24", "-nolisten", "tcp"});
    close(fds[1]);
    if (pid <= 0) {
      close(fds[0]);
      return nullptr;
    }
    std::unique_ptr<XvfbDisplay> d(new XvfbDisplay(pid));
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[32];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return nullptr;
    d->name_ = ":" + number.substr(0, number.find('\n'));
    return d;
  }
  ~XvfbDisplay() {
    kill(pid_, SIGTERM);
    WaitFor(pid_, std::chrono::seconds(5));
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  explicit XvfbDisplay(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::string name_;
};

}  // namespace engine::testing
