/*
 * Drives the MQTT test button of TFParGen and the request test button of TFSNMPManagerAccess
 * through Qt Test, against a live TestBroker, a TestAgent or a socket that never answers. Each
 * test builds a Configuration whose workspace lives in a temporary directory, saves a document
 * there, opens the window, clicks the button and reads what ScriptedMessages recorded.
 * ScriptedMessages records each message the window shows and hands out the scripted answers and
 * texts queued on it. Comparing the saved file's bytes before and after a click shows that a check
 * uses the values on screen and writes nothing.
 */
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "grid/grid_table_widget.h"
#include "params/par_gen_window.h"
#include "snmp/request_document.h"
#include "snmp/snmp_manager_access_window.h"
#include "support/live_servers.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "widgets/live_check_dialog.h"
#include "workspace/workspace.h"

using namespace tessitor;

namespace {

// Workspace with English texts whose project directory is PROJECTS/conf inside the temporary
// directory; Set_Files runs only after that directory is set and created, and the tests then use
// ws.ParGen_File and ws.SNMP_Manager_File.
struct Configuration {
  test::TempDir dir;
  // Members are built in declaration order, so dir exists before ws takes its path.
  Workspace ws{dir.path()};
  ScriptedMessages messages;
  Configuration() {
    Fill_English_Texts(ws.Text_Table);
    ws.Project_Dir = dir / "PROJECTS" / "conf";
    std::filesystem::create_directories(ws.Project_Dir);
    ws.Set_Files();
  }
};

ParGenDocument broker_document(int port, const char *password) {
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("MQTT_Server_URL", "127.0.0.1");
  d.set("MQTT_Server_Port", std::to_string(port));
  d.set("MQTT_Client_ID", "window-check");
  d.set_flag("MQTT_Clean_Session", true);
  d.set("MQTT_Username", test::TestBroker::user);
  d.set("MQTT_Password", password);
  return d;
}

// A TCP port on 127.0.0.1 that accepts connections and never answers.
struct SilentListener {
  // The socket is made when the member is initialised; port stays 0 until the constructor binds.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentListener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left at 0, so the system picks a free loopback port, which getsockname then
    // reads back.
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    // With a backlog of 4 a client's connection completes, but nothing ever accepts it or writes,
    // so the client waits for a reply until it gives up or is cancelled.
    listen(fd, 4);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
  }
  // The listener lives only as long as the test's local object.
  ~SilentListener() { close(fd); }
};

// Clicks the wait dialog's Cancel as soon as it shows.
void cancel_when_shown() {
  // The timer is armed before the click because QTest::mouseClick returns only once the check
  // ends; the cancel has to come from an event handled while the wait dialog is up, 300 ms later,
  // and it clicks Cancel on each visible LiveCheckDialog among the top-level widgets.
  QTimer::singleShot(300, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<LiveCheckDialog *>(w); d && d->isVisible())
        d->cancel_button()->click();
  });
}

} // namespace

class LiveCheckWindowTest : public QObject {
  Q_OBJECT

private slots:
  // The saved password is wrong and the right one is only typed in, so a warning on the first
  // click and information on the second show that the check reads the screen; the unchanged file
  // bytes show nothing was saved.
  void broker_check_uses_the_values_on_screen_and_writes_nothing() {
    test::TestBroker broker;
    if (!broker.error.empty())
      QFAIL(broker.error.c_str());
    Configuration c;
    ASSERT_SAVE(c, broker_document(broker.plain_port, "wrong"));
    const std::string saved = test::read_file_bytes(c.ws.ParGen_File);
    TFParGen window(c.ws, c.messages);
    QVERIFY(window.FormShow());
    window.show();
    auto *button = window.findChild<QPushButton *>("Btn_MQTT_Test");

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.size(), std::size_t(1));
    QCOMPARE(c.messages.shown[0].kind, ScriptedMessages::Kind::warning);

    window.findChild<QLineEdit *>("E_MQTT_Password")->setText(test::TestBroker::password);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.size(), std::size_t(2));
    QCOMPARE(c.messages.shown[1].kind, ScriptedMessages::Kind::information);
    QVERIFY(c.messages.last_text().starts_with("Connected to the MQTT broker 127.0.0.1"));
    // The ordinary check connects with the saved client ID plus "-test", here "window-check-test".
    QVERIFY(c.messages.last_text().find("Client ID window-check-test") != std::string::npos);
    QCOMPARE(test::read_file_bytes(c.ws.ParGen_File), saved);

    // As the converter, when asked for: its own Client ID.
    auto *as_device = window.findChild<QCheckBox *>("CB_MQTT_Test_As_Device");
    // The checkbox starts unchecked and sits on the button's row, entirely to its left.
    QVERIFY(as_device && as_device->isVisible() && !as_device->isChecked());
    QCOMPARE(as_device->y(), button->y());
    QVERIFY(as_device->x() + as_device->width() <= button->x());
    QCOMPARE(as_device->text(), QString("Test as the converter"));
    QVERIFY(as_device->toolTip().contains("will be disconnected"));
    as_device->setChecked(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::information);
    // Checked, the check connects with the configured client ID itself, so "-test" is absent from
    // the text.
    QVERIFY(c.messages.last_text().find("-test") == std::string::npos);
    // Off again at the next showing.
    QVERIFY(window.FormShow());
    QVERIFY(!as_device->isChecked());

    // What OK refuses is not sent: the check's own message.
    window.findChild<QLineEdit *>("E_MQTT_Server_Port")->setText("99999");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::error);
    QCOMPARE(c.messages.last_text(),
             std::string("Error MQTT!! Server Port must be between 1 and 65535"));
  }

  // The SilentListener keeps the connection hanging; the 5000 ms bound shows Cancel ends the wait
  // rather than a time-out.
  void a_broker_that_never_answers_can_be_cancelled() {
    SilentListener silent;
    Configuration c;
    ASSERT_SAVE(c, broker_document(silent.port, "x"));
    TFParGen window(c.ws, c.messages);
    QVERIFY(window.FormShow());
    window.show();
    QElapsedTimer clock;
    clock.start();
    cancel_when_shown();
    QTest::mouseClick(window.findChild<QPushButton *>("Btn_MQTT_Test"), Qt::LeftButton);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(c.messages.last_text(), std::string("The check was cancelled."));
  }

  // Rows 1 and 2 are full requests, a Get of an Int and a Set of a String; row 3 holds only
  // Position and Time. save_request_document returns nothing on success, hence the negated
  // QVERIFY.
  void request_check_sends_the_selected_row_and_asks_before_a_set() {
    test::TestAgent agent;
    if (!agent.error.empty())
      QFAIL(agent.error.c_str());
    Configuration c;
    Grid g = make_request_grid();
    for (int r : {1, 2}) {
      g.cell(r, rq_ip_address) = "127.0.0.1";
      g.cell(r, rq_version) = "2";
      g.cell(r, rq_community) = "public";
      g.cell(r, rq_num_bytes) = "1";
      g.cell(r, rq_conversion) = "None";
    }
    for (int r : {1, 2, 3}) {
      g.cell(r, rq_position) = "0";
      g.cell(r, rq_time) = "1000";
    }
    g.cell(1, rq_oid) = "1.3.6.1.2.1.1.7.0";
    g.cell(1, rq_type) = "Int";
    g.cell(1, rq_mode) = "Get";
    g.cell(2, rq_oid) = "1.3.6.1.2.1.1.6.0";
    g.cell(2, rq_type) = "String";
    g.cell(2, rq_mode) = "Set";
    QVERIFY(!save_request_document({g}, c.ws.SNMP_Manager_File));
    const std::string saved = test::read_file_bytes(c.ws.SNMP_Manager_File);

    TFSNMPManagerAccess window(c.ws, c.messages);
    auto *port = window.findChild<QSpinBox *>("E_Agent_Port");
    QVERIFY(port);
    // 161 is the standard SNMP port; the spin box is moved to the test agent's port before
    // FormShow.
    QCOMPARE(port->value(), 161);
    QCOMPARE(window.findChild<QLabel *>("L_Agent_Port")->text(), QString("Agent port"));
    port->setValue(agent.port);
    // Each of the two SET clicks below first prompts for the value to send and takes one of these
    // texts; asked reaches 2 after the second click.
    c.messages.texts = {std::string("Lab 2"), std::string("Lab 2")};
    QVERIFY(window.FormShow());
    window.show();
    auto *button = window.findChild<QPushButton *>("Btn_TestRequest");

    window.table()->set_current_cell(1, rq_oid);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::information);
    QCOMPARE(c.messages.last_text(),
             std::string("Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.7.0 = 72 (INTEGER)\n"
                         "Stored by the converter from position 0 in 1 bytes: 48"));

    // A SET declined at the question sends nothing.
    window.table()->set_current_cell(2, rq_oid);
    // Answering no: exactly one new message, the question itself, so no result was reported and
    // nothing was sent.
    c.messages.answers = {Answer::no};
    const std::size_t before = c.messages.shown.size();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.size(), before + 1);
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::question);

    c.messages.answers = {Answer::yes};
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.asked.size(), std::size_t(2));
    QCOMPARE(c.messages.asked[0].kind, ScriptedMessages::PromptKind::text);
    QVERIFY(c.messages.asked[0].label.find("1.3.6.1.2.1.1.6.0") != std::string::npos);
    // The test agent refuses the SET; the window reports it as a warning and the document on disk
    // stays as saved.
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::warning);
    QVERIFY(c.messages.last_text().starts_with("The agent 127.0.0.1 refused the SET"));
    QCOMPARE(test::read_file_bytes(c.ws.SNMP_Manager_File), saved);

    // A row OK refuses is not sent: the check's message, the cell selected.
    window.table()->set_current_cell(1, rq_oid);
    // The address is changed in the grid model only; the check must refuse it with the row's
    // message and move the current cell to the address column of row 1.
    window.table()->grid_model()->change(
        [](Grid &grid) { grid.cell(1, rq_ip_address) = "127.0.0.1:16161"; });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.shown.back().kind, ScriptedMessages::Kind::error);
    QVERIFY(c.messages.last_text().starts_with("Error row 1"));
    QCOMPARE(window.table()->current_row(), 1);
    QCOMPARE(window.table()->current_grid_column(), rq_ip_address);
  }

  // With an empty configuration row 3 has no address and no OID, and the message names row 3.
  void a_row_without_a_request_is_refused_with_its_number() {
    Configuration c;
    TFSNMPManagerAccess window(c.ws, c.messages);
    QVERIFY(window.FormShow());
    window.show();
    window.table()->set_current_cell(3, rq_oid);
    QTest::mouseClick(window.findChild<QPushButton *>("Btn_TestRequest"), Qt::LeftButton);
    QCOMPARE(c.messages.last_text(),
             std::string("Row 3 holds no request to test: it needs an IP address and an OID."));
  }

private:
  // A save failure stops the whole run with qFatal and the composed English message; a QVERIFY
  // here would only leave this helper and the test would carry on.
  static void ASSERT_SAVE(Configuration &c, const ParGenDocument &d) {
    if (auto e = save_par_gen_document(d, c.ws.ParGen_File))
      qFatal("%s", compose_english(*e).c_str());
  }
};

// QTEST_MAIN builds the application and runs every private slot as a test; the moc include is
// needed because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(LiveCheckWindowTest)
#include "live_check_window_test.moc"
