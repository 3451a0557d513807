/*
 * Tests StartedProgram::start and wait_for_program with real programs. A program that ends is
 * waited for well within the limit. A program still running is left alone once the limit passes,
 * and the wait returns false. A program that cannot start reports started() as false with an
 * error, and waiting on it returns true at once.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "workspace/launcher.h"

using namespace tessitor;
using namespace std::chrono;

TEST(Launcher, WaitsForAProgramThatEnds) {
  test::TempDir dir;
  auto marker = dir / "ran";
  auto t0 = steady_clock::now();
  StartedProgram p = StartedProgram::start({"/usr/bin/touch", marker.string()}, true);
  EXPECT_TRUE(p.started());
  EXPECT_TRUE(wait_for_program(p, milliseconds(5000)));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_LT(steady_clock::now() - t0, milliseconds(4000));
}

TEST(Launcher, StopsWaitingAtTheLimitAndLeavesTheProgramRunning) {
  auto t0 = steady_clock::now();
  StartedProgram p = StartedProgram::start({"/bin/sleep", "2"}, false);
  EXPECT_TRUE(p.started());
  EXPECT_FALSE(wait_for_program(p, milliseconds(200)));
  auto waited = steady_clock::now() - t0;
  EXPECT_GE(waited, milliseconds(200));
  // The upper bound shows the wait gave up near its limit instead of waiting for sleep to end.
  EXPECT_LT(waited, milliseconds(1500));
}

TEST(Launcher, MissingProgramReturnsAtOnceWithTheReason) {
  auto t0 = steady_clock::now();
  StartedProgram p = StartedProgram::start({"/nonexistent/NetFlasher.exe"}, false);
  EXPECT_FALSE(p.started());
  EXPECT_FALSE(p.error().empty());
  // A program that never started counts as finished, so the wait does not use up its limit.
  EXPECT_TRUE(wait_for_program(p, milliseconds(5000)));
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
}
