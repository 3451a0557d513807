// Starting an outside program (the network updater) and waiting for its end.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/message.h"

namespace tessitor {

// How long the configurator waits for the updater before it goes on.
constexpr std::chrono::milliseconds Program_Wait_Limit{150000};
constexpr std::chrono::milliseconds Program_Poll_Interval{10};

// A program started by the configurator. It is never terminated here: when
// the object goes while the program still runs, the program keeps running,
// and its end is still collected (no defunct process is left behind).
class StartedProgram {
public:
  StartedProgram() = default;
  StartedProgram(StartedProgram &&other) noexcept;
  StartedProgram &operator=(StartedProgram &&other) noexcept;
  StartedProgram(const StartedProgram &) = delete;
  StartedProgram &operator=(const StartedProgram &) = delete;
  ~StartedProgram();

  // Starts command[0] with the other entries as its arguments, in the
  // configurator's current folder. On Windows command[0] goes through the
  // shell (its default action) and the rest is joined into one parameter
  // text; `hidden` asks for a hidden window there.
  static StartedProgram start(const std::vector<std::string> &command, bool hidden);

  bool started() const { return started_; }
  // Why the start failed (the system's reason), empty when it started.
  const Message &error() const { return error_; }
  // Polls without blocking; true once the program has ended.
  bool ended();

private:
  void release();
  bool started_ = false;
  bool ended_ = false;
  Message error_;
#ifdef _WIN32
  void *process_ = nullptr;
#else
  int pid_ = -1;
#endif
};

// Polls `program` every 10 ms (through `sleep`) until it ends or `limit`
// has passed. True when it ended.
bool wait_for_program(StartedProgram &program, std::chrono::milliseconds limit,
                      const std::function<void(std::chrono::milliseconds)> &sleep = {});

// Runs `program` in place of this process with the arguments `argv`
// (argv[0] included, null-terminated), so that its output and exit status are
// this process's own: on POSIX the process image is replaced and this returns
// only when the program cannot be started; on Windows the program is run,
// waited for, and its exit status returned. On failure: nullopt and the
// system's reason in `error`.
std::optional<int> run_in_place(const std::filesystem::path &program, char **argv,
                                std::string &error);

} // namespace tessitor
