// Starting an outside program (the network updater) and waiting for its end.
#pragma once

#include <chrono>
#include <string>

namespace tessitor {

struct LaunchOutcome {
  bool started = false; // the program could be started
  bool ended = false;   // it ended before the limit (else it is left running)
};

// Starts `program` with the command-line `parameters` (split at blanks) and
// polls every 10 ms for its end, waiting at most `limit`. The program is never
// terminated here. The configurator itself ignores the outcome; it is
// returned so the behaviour can be checked.
LaunchOutcome Start_Program(const std::string &program, const std::string &parameters, bool hidden,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(150000));

} // namespace tessitor
