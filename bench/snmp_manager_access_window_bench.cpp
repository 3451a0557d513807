// Showing the request window with all 512 rows filled (SNMPv3 requests, every
// cell set) and saving it with OK (the check, then the atomic save).
#include <QtTest>

#include <fstream>

#include "snmp/request_document.h"
#include "snmp/snmp_manager_access_window.h"
#include "workspace/workspace.h"

// The tests' scripted messages, found beside this folder.
#include "../tests/support/scripted_messages.h"

using namespace tessitor;

namespace {

std::string full_document() {
  std::string s = "<SNMP_Manager_Access>\n";
  for (int i = 0; i < request_row_count; ++i) {
    const std::string n = std::to_string(i);
    s += "  <row Enable=\"Y\" IP_Address=\"10.0." + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1) +
         "\" Version=\"3\" Community_String=\"public\" OID=\"1.3.6.1.4.1.99999.1." + n +
         ".0\" Type=\"Int\" Mode=\"Get\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"Y\" "
         "Time=\"5000\" Position=\"" +
         std::to_string((i * 2) % 1440) +
         "\" Number_Bytes=\"2\" ConvertFrom=\"None\" Cancel=\"N\" User=\"operator\" "
         "Auth_Pass=\"authpass12\" Priv_Pass=\"privpass12\" Security_Level=\"Auth Priv\" "
         "Auth_Mode=\"SHA\" Priv_Mode=\"AES\" Mnemonic=\"Request number " +
         n + "\"/>\n";
  }
  return s + "</SNMP_Manager_Access>\n";
}

} // namespace

class SnmpManagerAccessWindowBench : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  Workspace ws{std::filesystem::path(dir.path().toStdString())};
  ScriptedMessages messages;

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    Fill_English_Texts(ws.Text_Table);
    ws.Project_Dir = dir.path().toStdString();
    ws.SNMP_Manager_File = ws.Project_Dir / "SNMP_Manager.xml";
    std::ofstream(ws.SNMP_Manager_File, std::ios::binary) << full_document();
  }

  // The first showing of a window created at start, as step 4 does it once
  // per run: it includes the first layout and polish of the grid.
  void first_show_full_table() {
    TFSNMPManagerAccess w(ws, messages);
    QBENCHMARK_ONCE {
      QVERIFY(w.FormShow());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCoreApplication::processEvents();
    }
    QVERIFY(messages.shown.empty());
  }

  // Showing it again, as every later step 4 does.
  void show_full_table() {
    TFSNMPManagerAccess w(ws, messages);
    QBENCHMARK {
      QVERIFY(w.FormShow());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCoreApplication::processEvents();
      w.hide();
    }
    QVERIFY(messages.shown.empty());
    QCOMPARE(w.grid().cell(request_row_count, rq_mnemonic), std::string("Request number 511"));
  }

  void save_full_table() {
    TFSNMPManagerAccess w(ws, messages);
    QVERIFY(w.FormShow());
    QBENCHMARK {
      w.Btn_OKClick();
    }
    QVERIFY(messages.shown.empty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(SnmpManagerAccessWindowBench)
#include "snmp_manager_access_window_bench.moc"
