/*
 * Starts an outside program, then polls for its end until a time limit passes. On Windows it uses
 * ShellExecuteExW. Elsewhere it splits the parameters into words and uses posix_spawn. Both
 * versions report whether the start worked and whether the end was seen; after the limit, the
 * program is left running.
 */
#include "app/launcher.h"

#include <thread>
#include <vector>

#ifdef _WIN32
// windows.h must come first: shellapi.h relies on its types.
#include <windows.h>

#include <shellapi.h>
#else
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Passed to posix_spawn so the child gets this process's environment.
extern char **environ;
#endif

#include "common/text.h"

namespace tessitor {

namespace {
constexpr auto poll_interval = std::chrono::milliseconds(10);
}

#ifdef _WIN32

LaunchOutcome Start_Program(const std::string &program, const std::string &parameters, bool hidden,
                            std::chrono::milliseconds limit) {
  LaunchOutcome out;
  // The wide API needs UTF-16; these strings live until the call returns.
  std::u16string file = utf8_to_utf16(program);
  std::u16string params = utf8_to_utf16(parameters);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // Keeps the process handle so the loop can read the exit code; it is closed before returning.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = reinterpret_cast<LPCWSTR>(file.c_str());
  info.lpParameters = reinterpret_cast<LPCWSTR>(params.c_str());
  info.nShow = hidden ? SW_HIDE : SW_SHOWNORMAL;
  // Without a process handle there is nothing to wait for, so it counts as not started.
  if (!ShellExecuteExW(&info) || !info.hProcess)
    return out;
  out.started = true;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    DWORD code = 0;
    // A failed query is treated as the end as well.
    if (!GetExitCodeProcess(info.hProcess, &code) || code != STILL_ACTIVE) {
      std::this_thread::sleep_for(poll_interval);
      out.ended = true;
      break;
    }
    // Checked after the exit test, so a program that ends exactly at the limit still counts as
    // ended.
    if (std::chrono::steady_clock::now() - start >= limit)
      break;
    std::this_thread::sleep_for(poll_interval);
  }
  CloseHandle(info.hProcess);
  return out;
}

#else

LaunchOutcome Start_Program(const std::string &program, const std::string &parameters, bool,
                            std::chrono::milliseconds limit) {
  LaunchOutcome out;
  std::vector<std::string> args{program};
  std::string word;
  // The added blank flushes the last word. Quotes are not interpreted: a "b c" gives three words.
  for (char c : parameters + ' ') {
    // Any byte up to 0x20 separates words; runs of them give no empty words.
    if (static_cast<unsigned char>(c) <= 0x20) {
      if (!word.empty())
        args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so program must be a path; hidden is unused here.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return out;
  out.started = true;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // An interrupted wait is retried; any other wait error ends the loop as ended.
    if (r == pid || (r < 0 && errno != EINTR)) {
      std::this_thread::sleep_for(poll_interval);
      out.ended = true;
      break;
    }
    // On timeout the child is neither waited for nor stopped.
    if (std::chrono::steady_clock::now() - start >= limit)
      break;
    std::this_thread::sleep_for(poll_interval);
  }
  return out;
}

#endif

} // namespace tessitor
