// Showing the topic window with both tables full (1024 publish and 1024
// subscribe rows, every cell filled) and saving it with OK.
#include <QtTest>

#include <fstream>

#include "mqtt/mqtt_set_topic_window.h"
#include "workspace/workspace.h"

// The tests' scripted messages, found beside this folder.
#include "../tests/support/scripted_messages.h"

using namespace tessitor;

namespace {

std::string full_document() {
  std::string s = "<MQTT_Set_Topic><MQTT_Publish>";
  for (int i = 0; i < topic_row_count; ++i) {
    std::string n = std::to_string(i);
    s += "<row Topic=\"plant/line" + n +
         "/value\" Retained=\"Y\" QoS=\"1\" DataType=\"Int\" "
         "Dimension=\"4\" Position=\"" +
         std::to_string(i % 1440) + "\" IPAddress=\"192.168.1." + std::to_string(i % 255) +
         "\" FormatHex=\"N\" InputTemplate=\"in $VALUE$\" Template=\"{&#13;&#10;&quot;v&quot;: "
         "$VALUE$&#13;&#10;}\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" "
         "Mnemonic=\"Publish value number " +
         n + "\"/>";
  }
  s += "</MQTT_Publish><MQTT_Subscribe>";
  for (int i = 0; i < topic_row_count; ++i) {
    std::string n = std::to_string(i);
    s += "<row Topic=\"plant/set" + n +
         "\" Retained=\"N\" QoS=\"2\" DataType=\"Float\" "
         "Dimension=\"4\" Position=\"" +
         std::to_string((i + 7) % 1440) + "\" IPAddress=\"10.0.0." + std::to_string(i % 255) +
         "\" Port=\"1883\" EthType=\"0\" InputTemplate=\"x\" FormatHex=\"N\" "
         "Template=\"$VALUE$\" Mnemonic=\"Subscribed value number " +
         n + "\"/>";
  }
  s += "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
       "</MQTT_Options></MQTT_Set_Topic>";
  return s;
}

} // namespace

class MqttSetTopicWindowBench : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  Workspace ws{std::filesystem::path(dir.path().toStdString())};
  ScriptedMessages messages;

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    Fill_English_Texts(ws.Text_Table);
    ws.Project_Dir = dir.path().toStdString();
    ws.MQTT_Set_Topic_File = ws.Project_Dir / "MQTT_Set_Topic.xml";
    std::ofstream(ws.MQTT_Set_Topic_File, std::ios::binary) << full_document();
  }

  // The first showing of a window created at start, as step 3 does it once
  // per run: it includes the first layout and polish of both grids.
  void first_show_full_tables() {
    TFMQTT_Set_Topic w(ws, messages);
    QBENCHMARK_ONCE {
      QVERIFY(w.FormShow());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCoreApplication::processEvents();
    }
    QVERIFY(messages.shown.empty());
  }

  // Showing it again, as every later step 3 does.
  void show_full_tables() {
    TFMQTT_Set_Topic w(ws, messages);
    QBENCHMARK {
      QVERIFY(w.FormShow());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCoreApplication::processEvents();
      w.hide();
    }
    QVERIFY(messages.shown.empty());
    QCOMPARE(w.document().subscribe.cell(topic_row_count, sub_topic), std::string("plant/set1023"));
  }

  void save_full_tables() {
    TFMQTT_Set_Topic w(ws, messages);
    QVERIFY(w.FormShow());
    QBENCHMARK {
      w.Btn_OKClick();
    }
    QVERIFY(messages.shown.empty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(MqttSetTopicWindowBench)
#include "mqtt_set_topic_window_bench.moc"
