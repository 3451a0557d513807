/*
 * Starts an outside program and tracks its end on Windows and POSIX. start launches the command
 * and records either a process handle or pid, or the system's error. ended() polls without
 * blocking and latches once the end is seen. release, run by the destructor and by move
 * assignment, closes the handle on Windows or hands a still-running pid to a detached reaper
 * thread on POSIX. wait_for_program drives ended() in a timed polling loop, and run_in_place makes
 * the program's exit status this process's own.
 */
#include "workspace/launcher.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <process.h>
// windows.h must come first: shellapi.h relies on its types.
#include <windows.h>

#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

#include "common/text.h"

namespace tessitor {

#ifndef _WIN32
namespace {
// A program the configurator stopped waiting for is reaped by a thread of its
// own as soon as it ends, so no finished updater lingers as a zombie for the
// rest of the session.
void reap_when_ended(pid_t pid) {
  // Detached so the caller never blocks. waitpid is retried when a signal interrupts it, and any
  // other failure simply ends the thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
} // namespace
#endif

StartedProgram::StartedProgram(StartedProgram &&other) noexcept {
  *this = std::move(other);
}

StartedProgram &StartedProgram::operator=(StartedProgram &&other) noexcept {
  if (this != &other) {
    // The target's own program is released first, so its handle is closed or its running child is
    // handed to the reaper before being overwritten.
    release();
    // std::exchange leaves the source looking never started, so its destructor releases nothing.
    started_ = std::exchange(other.started_, false);
    ended_ = std::exchange(other.ended_, false);
    error_ = std::move(other.error_);
#ifdef _WIN32
    process_ = std::exchange(other.process_, nullptr);
#else
    pid_ = std::exchange(other.pid_, -1);
#endif
  }
  return *this;
}

StartedProgram::~StartedProgram() {
  release();
}

#ifdef _WIN32

void StartedProgram::release() {
  if (process_)
    CloseHandle(static_cast<HANDLE>(process_));
  process_ = nullptr;
}

StartedProgram StartedProgram::start(const std::vector<std::string> &command, bool hidden) {
  StartedProgram p;
  if (command.empty())
    return p;
  std::u16string file = utf8_to_utf16(command[0]);
  std::string joined;
  // Joined with single spaces: {"u.exe", "-a", "b"} gives the parameter text "-a b".
  for (std::size_t i = 1; i < command.size(); ++i)
    joined += (i > 1 ? " " : "") + command[i];
  std::u16string params = utf8_to_utf16(joined);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // SEE_MASK_NOCLOSEPROCESS makes the shell hand back a process handle, which ended() then polls.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = reinterpret_cast<LPCWSTR>(file.c_str());
  info.lpParameters = reinterpret_cast<LPCWSTR>(params.c_str());
  info.nShow = hidden ? SW_HIDE : SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info) || !info.hProcess) {
    p.error_ = system_error_message(
        std::error_code(static_cast<int>(GetLastError()), std::system_category()));
    return p;
  }
  p.started_ = true;
  p.process_ = info.hProcess;
  return p;
}

bool StartedProgram::ended() {
  if (!started_ || ended_)
    return true;
  DWORD code = 0;
  // 259 (STILL_ACTIVE) is read as still running, whatever the program meant.
  if (!GetExitCodeProcess(static_cast<HANDLE>(process_), &code) || code != STILL_ACTIVE)
    ended_ = true;
  return ended_;
}

#else

void StartedProgram::release() {
  // A program not yet seen to end is left to the reaper, so its exit is still collected after this
  // object is gone.
  if (started_ && !ended_ && pid_ > 0)
    reap_when_ended(pid_);
  pid_ = -1;
}

StartedProgram StartedProgram::start(const std::vector<std::string> &command, bool) {
  StartedProgram p;
  if (command.empty())
    return p;
  std::vector<std::string> args = command;
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    p.error_ = system_error_message(rc);
    return p;
  }
  p.started_ = true;
  p.pid_ = pid;
  return p;
}

bool StartedProgram::ended() {
  if (!started_ || ended_)
    return true;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  // r equal to the pid means it was reaped here and r of 0 means it is still running; a failure
  // other than an interrupt also counts as the end, so polling never loops forever on a child that
  // can no longer be waited for.
  if (r == pid_ || (r < 0 && errno != EINTR))
    ended_ = true;
  return ended_;
}

#endif

bool wait_for_program(StartedProgram &program, std::chrono::milliseconds limit,
                      const std::function<void(std::chrono::milliseconds)> &sleep) {
  auto pause = [&] {
    if (sleep)
      sleep(Program_Poll_Interval);
    else
      std::this_thread::sleep_for(Program_Poll_Interval);
  };
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (program.ended()) {
      pause();
      return true;
    }
    // The limit is checked only after a poll, so even a zero limit gives the program one check.
    if (std::chrono::steady_clock::now() - start >= limit)
      return false;
    pause();
  }
}

std::optional<int> run_in_place(const std::filesystem::path &program, char **argv,
                                std::string &error) {
#ifdef _WIN32
  // _P_WAIT blocks until the program exits and returns its exit status; -1 means it could not be
  // started.
  const intptr_t status = _spawnv(_P_WAIT, program.string().c_str(), argv);
  if (status != -1)
    return static_cast<int>(status);
#else
  ::execv(program.c_str(), argv);
#endif
  // Reached only when the start failed: execv returns only on failure, and _spawnv returned -1, so
  // errno holds the reason in both cases.
  error = std::strerror(errno);
  return std::nullopt;
}

} // namespace tessitor
