/*
 * Runs real programs through Start_Program to test three cases: it waits for a program that ends,
 * it stops waiting at the time limit without stopping the program, and it returns at once when the
 * file does not exist.
 */
#include <gtest/gtest.h>

#include "app/launcher.h"
#include "support/temp_dir.h"

using namespace tessitor;
using namespace std::chrono;

TEST(Launcher, WaitsForAProgramThatEnds) {
  test::TempDir dir;
  auto marker = dir / "ran";
  auto t0 = steady_clock::now();
  auto out = Start_Program("/usr/bin/touch", marker.string(), true, milliseconds(5000));
  EXPECT_TRUE(out.started);
  EXPECT_TRUE(out.ended);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_LT(steady_clock::now() - t0, milliseconds(4000));
}

TEST(Launcher, StopsWaitingAtTheLimitAndLeavesTheProgramRunning) {
  auto t0 = steady_clock::now();
  // sleep runs for two seconds, so the 200 ms limit ends the wait first, with ended false and the
  // program still running.
  auto out = Start_Program("/bin/sleep", "2", false, milliseconds(200));
  auto waited = steady_clock::now() - t0;
  EXPECT_TRUE(out.started);
  EXPECT_FALSE(out.ended);
  EXPECT_GE(waited, milliseconds(200));
  EXPECT_LT(waited, milliseconds(1500));
}

TEST(Launcher, MissingProgramReturnsAtOnce) {
  auto t0 = steady_clock::now();
  auto out = Start_Program("/nonexistent/NetFlasher.exe", "", false, milliseconds(5000));
  EXPECT_FALSE(out.started);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
}
