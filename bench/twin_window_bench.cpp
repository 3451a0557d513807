// The "Run on this PC" window under a run that sends more events than it
// can show: one refresh of the window (every 150 ms) taking a batch of 300
// events, which is 2000 events a second, into a log already at its limit of
// 10,000 lines, with the window shown, drawn and filtered. The refresh must
// stay far below its 150 ms for the window to answer while it runs.
#include <QtTest>

#include "i18n/text_table.h"
#include "twin/twin_window.h"

// The tests' scripted messages, found beside this folder.
#include "../tests/support/scripted_messages.h"

using namespace tessitor;

namespace {

constexpr int Batch = 300;

std::vector<TwinEvent> events(int count, int first) {
  std::vector<TwinEvent> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TwinEvent &e = out[static_cast<std::size_t>(i)];
    const int n = first + i;
    e.time = n / 2000.0;
    e.row = {n % 3 == 0 ? MapTable::publish : MapTable::requests, n % 512 + 1};
    e.position = n % 1440;
    if (n % 3 == 0) {
      e.kind = TwinEventKind::publish;
      e.topic = "plant/line" + std::to_string(n % 1024) + "/value";
      e.payload = "{\"v\":" + std::to_string(n) + "}";
    } else {
      e.kind = n % 3 == 1 ? TwinEventKind::poll : TwinEventKind::store;
      e.bytes = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0};
    }
  }
  return out;
}

} // namespace

class TwinWindowBench : public QObject {
  Q_OBJECT
  TextTable texts;
  ScriptedMessages messages;

  void refresh_full_log(int kind) {
    TFTwin w(texts, messages, [] { return TwinBuild{}; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.event_log()->append(events(TwinEventLog::Log_Limit, 0));
    w.event_filter()->set_kind(kind);
    QCoreApplication::processEvents();
    int next = TwinEventLog::Log_Limit;
    QBENCHMARK {
      w.event_log()->append(events(Batch, next));
      next += Batch;
      w.take_events();
      QCoreApplication::processEvents();
    }
    QCOMPARE(w.event_log()->rowCount(), TwinEventLog::Log_Limit);
  }

private slots:
  void initTestCase() { Fill_English_Texts(texts); }

  // Every line shown.
  void refresh_unfiltered() { refresh_full_log(-1); }
  // Only the publish lines: the filter decides for every new line.
  void refresh_filtered_by_kind() { refresh_full_log(static_cast<int>(TwinEventKind::publish)); }
};

QTEST_MAIN(TwinWindowBench)
#include "twin_window_bench.moc"
