/*
 * Drives the twin window end to end through Qt Test. Configuration writes a data folder whose
 * active configuration polls a local agent and publishes to a local broker. The main window then
 * opens the twin, and the first case checks the data table, the event log, the log's kind and row
 * filters and the counters. It then stops and restarts the run and closes the window. The second
 * case gives the twin a configuration the build refuses. The third feeds the event log directly to
 * check its size limit and dropped count.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <set>

#include "app/main_window.h"
#include "common/configuration_folder.h"
#include "i18n/text_table.h"
#include "params/par_gen_document.h"
#include "support/live_servers.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "twin/twin_window.h"

using namespace tessitor;

namespace {

// A configuration folder "conf" made active in a fresh data folder, with a
// broker and agents on 127.0.0.1 only: a poll of the agent's sysServices
// into bytes 0-1, a publish of them, and a subscribe topic into bytes 10-11.
struct Configuration {
  // Declared before conf because members are built in declaration order and conf's initializer
  // reads dir.
  test::TempDir dir;
  std::filesystem::path conf = dir / "PROJECTS" / "conf";
  // Records every message the application would have shown; the tests expect it to stay empty, or
  // to hold exactly one error.
  ScriptedMessages messages;

  // position becomes the request row's Position attribute. The default "0" puts the polled value
  // in bytes 0-1 (Number_Bytes is 2), and a_refused_configuration_runs_nothing passes "5000" to
  // get a configuration the build refuses.
  explicit Configuration(int broker_port, const std::string &position = "0") {
    std::filesystem::create_directories(conf);
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastproj><projectname>conf</projectname></lastproj></Conf_Settings>");
    ParGenDocument d = ParGenDocument::new_configuration();
    d.set("NTP_Poll_Time", "60");
    d.set("MQTT_Server_URL", "127.0.0.1");
    // The broker port is whatever the test broker bound; the first test passes broker.plain_port.
    d.set("MQTT_Server_Port", std::to_string(broker_port));
    d.set("MQTT_Client_ID", "window-twin");
    d.set_flag("MQTT_Clean_Session", true);
    d.set("MQTT_Username", test::TestBroker::user);
    d.set("MQTT_Password", test::TestBroker::password);
    // A failed save aborts the whole test binary with the English text of the error, rather than
    // failing a single case.
    if (auto error = save_par_gen_document(d, par_gen_path(conf)))
      qFatal("%s", compose_english(*error).c_str());
    // A single enabled Get row on a 300 s timer with no on-change or on-command trigger; the data
    // table later names it "request row 1".
    test::write_file(
        request_path(conf),
        "<SNMP_Manager_Access>\n"
        "  <row Enable=\"Y\" IP_Address=\"127.0.0.1\" Version=\"2\" Community_String=\"public\" "
        "OID=\"1.3.6.1.2.1.1.7.0\" Type=\"Int\" Mode=\"Get\" On_Change=\"N\" On_Command=\"N\" "
        "On_Timer=\"Y\" Time=\"300\" Position=\"" +
            position +
            "\" Number_Bytes=\"2\" ConvertFrom=\"None\" Cancel=\"Y\" User=\"\" "
            "Auth_Pass=\"\" Priv_Pass=\"\" Security_Level=\"\" Auth_Mode=\"\" Priv_Mode=\"\" "
            "Mnemonic=\"services\" />\n"
            "</SNMP_Manager_Access>\n");
    // One publish row whose Template wraps $VALUE$ in a JSON object (giving {"services":72}), and
    // one subscribe row at Position 10 with Dimension 2, which is why the data table has a "10-11"
    // line.
    test::write_file(
        topic_path(conf),
        "<MQTT_Set_Topic>\n  <MQTT_Publish>\n"
        "    <row Topic=\"twin/services\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" "
        "Dimension=\"2\" Position=\"0\" IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" "
        "Template=\"{&quot;services&quot;:$VALUE$}\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" "
        "Time=\"300\" Mnemonic=\"\" />\n"
        "  </MQTT_Publish>\n  <MQTT_Subscribe>\n"
        "    <row Topic=\"twin/cmd\" Retained=\"\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" "
        "Position=\"10\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" "
        "Template=\"$VALUE$\" Mnemonic=\"\" />\n"
        "  </MQTT_Subscribe>\n"
        "  <MQTT_Options>\n    <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n  </MQTT_Options>\n"
        "</MQTT_Set_Topic>\n");
  }
};

// Finds a widget by object name and aborts with the name if it is missing, so a renamed control
// fails loudly instead of dereferencing null.
template <typename T> T *child(QWidget *w, const char *name) {
  T *c = w->findChild<T *>(name);
  if (!c)
    qFatal("no control %s", name);
  return c;
}

// The kinds of the log's lines that the filter lets through.
std::set<TwinEventKind> shown_kinds(TFTwin *twin) {
  // A set, so comparing with an expected set checks which kinds appear, not how many lines each
  // has.
  std::set<TwinEventKind> kinds;
  TwinEventFilter *f = twin->event_filter();
  for (int i = 0; i < f->rowCount(); ++i)
    kinds.insert(static_cast<TwinEventKind>(f->index(i, 0).data(TwinEventLog::Kind_Role).toInt()));
  return kinds;
}

// Returns the first row whose position column reads exactly position, e.g. "0-1", or -1 when there
// is none; callers test for >= 0.
int line_at(TwinDataTable *table, const QString &position) {
  for (int i = 0; i < table->rowCount(); ++i)
    if (table->index(i, TwinDataTable::position_column).data().toString() == position)
      return i;
  return -1;
}

// Display text of one cell; an index outside the model gives an empty string, which never equals
// an expected value.
QString cell(QAbstractItemModel *m, int row, int column) {
  return m->index(row, column).data().toString();
}

} // namespace

class TwinWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Start from the main window: the twin polls the agent, stores and
  // publishes; the log, the counters and the data table show it; the filter
  // narrows the log; Stop ends the run within a second.
  void runs_against_a_local_broker_and_agent() {
    test::TestBroker broker;
    // A non-empty error means the test server did not start; QFAIL ends this case.
    if (!broker.error.empty())
      QFAIL(broker.error.c_str());
    test::TestAgent agent;
    if (!agent.error.empty())
      QFAIL(agent.error.c_str());
    // The broker's plain port goes into MQTT_Server_Port, so the twin connects to this broker and
    // not to a real one.
    Configuration c(broker.plain_port);
    TFTessitoreFirmWare main(c.dir.path(), c.messages);
    QVERIFY(main.workspace().active());
    main.show();
    // Opened through the main window's button so the test covers the route a user takes, not just
    // a TFTwin built by hand.
    QTest::mouseClick(child<QPushButton>(&main, "Btn_Twin"), Qt::LeftButton);
    TFTwin *twin = main.twin_window();
    QVERIFY(twin->isVisible());
    QVERIFY(!child<QCheckBox>(twin, "CB_As_Device")->isChecked());
    QCOMPARE(child<QSpinBox>(twin, "SE_Agent_Port")->value(), 161);
    // The agent port must be set before Start, because the spin box is disabled while running
    // (checked below).
    child<QSpinBox>(twin, "SE_Agent_Port")->setValue(agent.port);

    QTest::mouseClick(child<QPushButton>(twin, "Btn_Start"), Qt::LeftButton);
    // A successful start shows no message at all.
    QVERIFY(c.messages.shown.empty());
    QVERIFY(twin->running());
    QVERIFY(!child<QPushButton>(twin, "Btn_Start")->isEnabled());
    QVERIFY(!child<QSpinBox>(twin, "SE_Agent_Port")->isEnabled());
    // Not acting as the device, the twin connects with the configured client ID "window-twin" plus
    // "-twin"; with CB_As_Device checked the label shows "window-twin" itself.
    QVERIFY(child<QLabel>(twin, "L_State")->text().contains("\"window-twin-twin\""));

    // sysServices is 72: stored at bytes 0-1, published as {"services":72}.
    TwinDataTable *data = twin->data_table();
    // Polls for up to 10 s; line_at is called again inside the test because the "0-1" line may not
    // exist yet when the first call runs.
    QTRY_VERIFY_WITH_TIMEOUT(line_at(data, "0-1") >= 0 && cell(data, line_at(data, "0-1"),
                                                               TwinDataTable::value_column) == "72",
                             10000);
    const int line = line_at(data, "0-1");
    // 72 is 0x48, shown low byte first across the two bytes as "48 00".
    QCOMPARE(cell(data, line, TwinDataTable::bytes_column), QString("48 00"));
    QCOMPARE(cell(data, line, TwinDataTable::writer_column), QString("request row 1"));
    QVERIFY(cell(data, line, TwinDataTable::time_column).endsWith(" s"));
    QVERIFY(line_at(data, "10-11") >= 0); // the subscribe topic's bytes, unwritten
    TwinEventLog *log = twin->event_log();
    // Scans the whole log on each call so QTRY can re-evaluate it. The data column joins the topic
    // and the payload with two spaces.
    auto published = [log] {
      for (int i = 0; i < log->rowCount(); ++i)
        if (cell(log, i, TwinEventLog::data_column) == "twin/services  {\"services\":72}")
          return true;
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(published(), 10000);
    const QString counters = child<QLabel>(twin, "L_Counters")->text();
    // The counters must start with "Polls: " and must not report zero answers; on failure the
    // label's text is printed.
    QVERIFY2(counters.startsWith("Polls: ") && !counters.contains("Answers: 0 "),
             qPrintable(counters));

    // The filter by kind, then by row.
    auto *kind = child<QComboBox>(twin, "CB_Kind");
    // Choosing "publish" must leave only publish lines; index 0 then clears the kind filter, so
    // the row filter below is tested on its own.
    kind->setCurrentIndex(kind->findText("publish"));
    QCOMPARE(shown_kinds(twin), std::set<TwinEventKind>{TwinEventKind::publish});
    kind->setCurrentIndex(0);
    auto *row = child<QComboBox>(twin, "CB_Row");
    QCOMPARE(row->count(), 4); // every row, and each of the three
    // The row names here match the writer column of the data table, e.g. "request row 1".
    row->setCurrentIndex(row->findText("request row 1"));
    TwinEventFilter *filter = twin->event_filter();
    // Guards the loop below from passing on an empty filter.
    QVERIFY(filter->rowCount() > 0);
    for (int i = 0; i < filter->rowCount(); ++i)
      QCOMPARE(cell(filter, i, TwinEventLog::row_column), QString("request row 1"));
    // Poll lines belong to the request row and stay; publish lines belong to the publish row and
    // must be gone.
    QVERIFY(shown_kinds(twin).count(TwinEventKind::poll));
    QVERIFY(!shown_kinds(twin).count(TwinEventKind::publish));

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(child<QPushButton>(twin, "Btn_Stop"), Qt::LeftButton);
    // The clock starts before the click, so this bounds the click handler itself to 200 ms.
    QVERIFY(clock.elapsed() < 200); // the click itself waits for nothing
    // The run must end within a second of the click, measured from the same clock.
    QTRY_VERIFY_WITH_TIMEOUT(!twin->running(), 1000);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(child<QPushButton>(twin, "Btn_Start")->isEnabled());
    QVERIFY(child<QLabel>(twin, "L_State")->text().startsWith("Stopped after "));
    const int lines = log->rowCount();
    // Waits half a second after the stop and compares the line count, so any event arriving late
    // would fail the test.
    QTest::qWait(500);
    QCOMPARE(log->rowCount(), lines); // nothing comes after the end

    // Start again, as the device; closing the window ends the run.
    child<QCheckBox>(twin, "CB_As_Device")->setChecked(true);
    // Checking "as device" shows a warning label right away, before any start.
    QVERIFY(child<QLabel>(twin, "L_As_Device")->isVisible());
    QVERIFY(child<QLabel>(twin, "L_As_Device")->text().contains("thrown off"));
    // Start() is called directly and returns whether the run began.
    QVERIFY(twin->Start());
    QCOMPARE(log->rowCount(), 0); // each run has its own log
    QVERIFY(child<QLabel>(twin, "L_State")->text().contains("\"window-twin\""));
    clock.restart();
    // Closing must end the run synchronously: running() is already false on the next line, without
    // QTRY.
    twin->close();
    QVERIFY(!twin->running());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Shown again, it connects as "-twin" unless asked anew.
    twin->show();
    QVERIFY(!child<QCheckBox>(twin, "CB_As_Device")->isChecked());
    QVERIFY(c.messages.shown.empty());
  }

  // A configuration the build refuses runs nothing: the refusal is shown.
  void a_refused_configuration_runs_nothing() {
    // Nothing listens on port 1883 here; the build's refusal, caused by Position "5000", must come
    // before any connection.
    Configuration c(1883, "5000");
    TFTessitoreFirmWare main(c.dir.path(), c.messages);
    TFTwin *twin = main.twin_window();
    twin->show();
    // Start fails, and exactly one error names SNMP_Manager.xml as the refused file.
    QVERIFY(!twin->Start());
    QCOMPARE(c.messages.shown.size(), std::size_t(1));
    QCOMPARE(c.messages.shown[0].kind, ScriptedMessages::Kind::error);
    QVERIFY2(c.messages.last_text().starts_with("This configuration cannot be run: "
                                                "SNMP_Manager.xml"),
             c.messages.last_text().c_str());
    QVERIFY(!twin->running());
    QVERIFY(child<QPushButton>(twin, "Btn_Start")->isEnabled());
    // A refused start leaves both the log and the data table empty.
    QCOMPARE(twin->event_log()->rowCount(), 0);
    QCOMPARE(twin->data_table()->rowCount(), 0);
  }

  // The log keeps the newest lines and says how many it dropped.
  void the_log_drops_its_oldest_lines_and_says_so() {
    TextTable texts;
    Fill_English_Texts(texts);
    ScriptedMessages messages;
    // A standalone window whose build function returns a default TwinBuild, so no configuration
    // folder or servers are needed.
    TFTwin twin(texts, messages, [] { return TwinBuild{}; });
    // Log_Limit + 500 events whose time equals their index, so the oldest survivor after trimming
    // has time 500.
    std::vector<TwinEvent> events(TwinEventLog::Log_Limit + 500);
    for (std::size_t i = 0; i < events.size(); ++i) {
      events[i].kind = TwinEventKind::poll;
      events[i].time = static_cast<double>(i);
    }
    TwinEventLog *log = twin.event_log();
    // The first 9000 fit under the limit, so nothing is dropped yet.
    log->append(std::vector<TwinEvent>(events.begin(), events.begin() + 9000));
    QCOMPARE(log->dropped(), std::size_t(0));
    // The rest push the total 500 past Log_Limit, so the 500 oldest go and the row count settles
    // at the limit.
    log->append(std::vector<TwinEvent>(events.begin() + 9000, events.end()));
    QCOMPARE(log->rowCount(), TwinEventLog::Log_Limit);
    QCOMPARE(log->dropped(), std::size_t(500));
    // Row 0 is event 500, and the time column shows three decimals.
    QCOMPARE(cell(log, 0, TwinEventLog::time_column), QString("500.000"));
    twin.take_events();
    // The label reports the limit (10000) and the dropped count as numbers within one sentence.
    QCOMPARE(child<QLabel>(&twin, "L_Dropped")->text(),
             QString("The log keeps the last 10000 events; 500 older ones were dropped."));
  }
};

// QTEST_MAIN builds the QApplication that the widgets need and runs every private slot as a test;
// the .moc include supplies the Q_OBJECT code for this class.
QTEST_MAIN(TwinWindowTest)
#include "twin_window_test.moc"
