// The twin under the largest load a configuration can give it: 512 Get
// requests every 1000 ms against a local snmpd and 1024 publish topics every
// 1000 ms to a local mosquitto, both started here on 127.0.0.1 (as the tests
// start them). It reports how late the timers fired (median and worst, in
// ms) and the CPU the twin's thread used, as a share of one core:
//   twin_bench [--seconds N] [benchmark options]     (default 30 s)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/update_step.h"
#include "i18n/text_table.h"
#include "support/live_servers.h"
#include "support/temp_dir.h"
#include "support/twin_configs.h"
#include "twin/twin.h"

namespace {

int seconds = 30;

double thread_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_TwinLargestConfiguration(benchmark::State &state) {
  using namespace tessitor;
  test::TestBroker broker;
  test::TestAgent agent;
  if (!broker.error.empty() || !agent.error.empty()) {
    state.SkipWithError((broker.error + " " + agent.error).c_str());
    return;
  }
  test::TempDir dir;
  test::TwinConfiguration c;
  c.broker_port = broker.plain_port;
  // The same object 512 times: the editors would refuse the repetition, so
  // the images are built without their checks (the builder takes them).
  for (int i = 0; i < 512; ++i)
    c.requests.push_back({.oid = "1.3.6.1.2.1.1.7.0",
                          .position = std::to_string(2 * i),
                          .bytes = "2",
                          .time = "1000"});
  for (int i = 0; i < 1024; ++i)
    c.publish.push_back({.topic = "bench/topic/" + std::to_string(i),
                         .position = std::to_string((2 * i) % 1024),
                         .on_timer = "Y",
                         .time = "1000"});
  test::write_twin_configuration(dir.path(), c);
  TextTable texts;
  Fill_English_Texts(texts);
  UpdateStepOutcome built = check_and_build_images(dir.path(), texts, false);
  if (!built.ok()) {
    state.SkipWithError(built.message.c_str());
    return;
  }

  for (auto _ : state) {
    std::vector<std::int64_t> late;
    late.reserve(static_cast<std::size_t>(seconds) * 1600);
    TwinOptions options;
    options.agent_port = agent.port;
    options.timer_lateness = &late;
    Twin twin({built.images.bank1, built.images.bank2, built.images.request_rows}, options);
    std::atomic<bool> stop{false};
    std::uint64_t events = 0, no_answers = 0;
    const double cpu0 = thread_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const TwinRunOutcome outcome =
        twin.run(stop, std::chrono::seconds(seconds), [&](const TwinEvent &e) {
          ++events;
          no_answers += e.kind == TwinEventKind::no_answer;
        });
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = thread_cpu_seconds() - cpu0;
    state.SetIterationTime(wall);
    if (outcome != TwinRunOutcome::clean || late.empty()) {
      state.SkipWithError("the run did not reach both servers");
      return;
    }
    std::sort(late.begin(), late.end());
    const TwinSnapshot s = twin.snapshot();
    state.counters["timers"] = static_cast<double>(late.size());
    state.counters["median_late_ms"] = static_cast<double>(late[late.size() / 2]) / 1000.0;
    state.counters["p99_late_ms"] = static_cast<double>(late[late.size() * 99 / 100]) / 1000.0;
    state.counters["worst_late_ms"] = static_cast<double>(late.back()) / 1000.0;
    state.counters["cpu_share_of_core"] = cpu / wall;
    state.counters["polls"] = static_cast<double>(s.counters.polls);
    state.counters["answers"] = static_cast<double>(s.counters.answers);
    state.counters["publishes"] = static_cast<double>(s.counters.publishes);
    state.counters["errors"] = static_cast<double>(s.counters.errors);
    state.counters["events"] = static_cast<double>(events);
    state.counters["no_answers"] = static_cast<double>(no_answers);
  }
}
BENCHMARK(BM_TwinLargestConfiguration)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
  std::vector<char *> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::max(1, std::atoi(argv[++i]));
    else
      rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
