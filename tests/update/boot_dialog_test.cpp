/*
 * Tests the boot dialog TFBoot. The dialog reads a device address from four fields, checks the
 * device with repeated echoes, writes an operations file and starts an external updater, then
 * waits for it in a TFWaitUpdater dialog. Ping hooks swap the echo, clock and sleep for a
 * simulated clock, so checks take no real time and a test can act in the middle of one. Small
 * shell scripts written as NetFlasher.exe act as the updater. The on_waiting and on_updater_ran
 * hooks observe the wait dialog and which update option counted as sent. Each case builds its own
 * Fixture workspace in a temporary folder.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/settings.h"
#include "support/case_rows.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "update/boot_dialog.h"
#include "update/operations_file.h"
#include "update/updater_wait_dialog.h"

using namespace tessitor;
using namespace std::chrono;

namespace {

// The dialog's panels, top to bottom.
struct Panel {
  const char *name;
  int top, height;
};
// Each panel spans the dialog's full 449-pixel width, and the tops chain: 0+69=69, 69+49=118,
// 118+72=190, and 190+40=230, the dialog height checked in layout_texts_and_first_showing.
const Panel dialog_panels[] = {
    {"P_Title", 0, 69}, {"P_IP", 69, 49}, {"P_Options", 118, 72}, {"P_Buttons", 190, 40}};

// A device check that fails: the message it gives.
struct FailedCheck {
  EchoReply reply;
  ScriptedMessages::Kind kind;
  const char *text;
};
// A null text means the exact wording is not compared; the message is only required to mention
// ping_group_range.
const FailedCheck failed_checks[] = {
    {EchoReply::no_data, ScriptedMessages::Kind::warning, "Device Not Found!"},
    {EchoReply::error, ScriptedMessages::Kind::error, "Error!!! Check the Ip Address"},
    {EchoReply::not_permitted, ScriptedMessages::Kind::error, nullptr},
};

// Children of this process that have ended and were never collected.
int defunct_children() {
  // Reads /proc, so this counts only on Linux; it counts processes whose state is Z and whose
  // parent is this test.
  int count = 0;
  const QString self = QString::number(QCoreApplication::applicationPid());
  // Entries that are not process folders have no readable stat file and are skipped by the failed
  // open.
  for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
      continue;
    // pid (name) state ppid ...: the name may hold blanks, so read after ')'.
    const QString line = QString::fromLatin1(stat.readAll());
    // For "123 (my app) Z 456 ...", skipping past the last ')' and the blank leaves "Z 456 ...":
    // rest[0] is the state and rest[1] the parent pid.
    const QStringList rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (rest.size() > 1 && rest[0] == "Z" && rest[1] == self)
      ++count;
  }
  return count;
}

// How the updater's wait ends, and whether the images then count as sent.
struct WaitEnd {
  const char *name;
  const char *script;
  bool stop_waiting;
  bool kept;
};
// "exit 0" ends on its own, so the images count as sent. "sleep 1" is given up after 100 ms while
// still running, so they do not.
const WaitEnd wait_ends[] = {
    {"updater ends by itself", "exit 0\n", false, true},
    {"wait given up", "sleep 1\n", true, false},
};

// What the updater folder held before an attempt whose updater cannot start.
struct EarlierFile {
  const char *name;
  const char *text; // nullptr: no file
};
// The earlier file must survive byte for byte, and with no earlier file none may appear.
const EarlierFile earlier_files[] = {{"an earlier file", "<NetFlasher>earlier</NetFlasher>"},
                                     {"no earlier file", nullptr}};

} // namespace

class BootDialogTest : public QObject {
  Q_OBJECT

  template <typename T> static T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(name);
    if (!c)
      qFatal("no control %s", name);
    return c;
  }
  // Fields are named E_IP1 to E_IP4, left to right.
  static QLineEdit *ip(QWidget *w, int i) {
    return child<QLineEdit>(w, qPrintable(QString("E_IP%1").arg(i)));
  }
  static QStringList fields(QWidget *w) {
    QStringList out;
    for (int i = 1; i <= 4; ++i)
      out << ip(w, i)->text();
    return out;
  }

  // Types as a user does: every key goes to the field that has the focus.
  static void type(const QString &keys) {
    for (QChar c : keys)
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }

  struct Fixture {
    test::TempDir dir;
    Workspace ws{dir.path()};
    ScriptedMessages messages;
    // The project folder "p" is only named, and Set_Files derives the workspace's file paths from
    // it.
    Fixture() {
      Fill_English_Texts(ws.Text_Table);
      ws.Project_Dir = ws.Projects_Dir / "p";
      ws.Set_Files();
    }
  };

  // A device on a simulated clock that always gives the same reply.
  static PingHooks device(EchoReply reply, std::shared_ptr<milliseconds> clock,
                          std::function<void()> on_sleep = {}) {
    // A no_data echo costs 400 ms of simulated time and any other reply 1 ms, so TFBoot's time
    // limits run out without real waiting.
    PingHooks h;
    h.echo = [reply, clock](const std::string &) {
      *clock += reply == EchoReply::no_data ? milliseconds(400) : milliseconds(1);
      return reply;
    };
    h.now = [clock] { return *clock; };
    // Sleeping only advances the shared clock, then calls on_sleep, which lets a test act while a
    // check is in progress.
    h.sleep = [clock, on_sleep](milliseconds d) {
      *clock += d;
      if (on_sleep)
        on_sleep();
    };
    return h;
  }

  static void write_script(const std::filesystem::path &path, const std::string &body) {
    test::write_file(path, "#!/bin/sh\n" + body);
    // owner_all makes the script executable for the dialog to start.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

private slots:
  void layout_texts_and_first_showing() {
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // A fixed 449x230 dialog: equal minimum and maximum sizes leave no room to resize.
    QCOMPARE(dlg.size(), QSize(449, 230));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    for (int i = 1; i <= 4; ++i) {
      // Fields sit 56 pixels apart starting at x 35: 35, 91, 147, 203, each 41 wide.
      QCOMPARE(ip(&dlg, i)->x(), 35 + 56 * (i - 1));
      QCOMPARE(ip(&dlg, i)->width(), 41);
    }
    QCOMPARE(dlg.windowTitle(), QString("Update Device by Ethernet (UDP)"));
    QCOMPARE(child<QLabel>(&dlg, "L_SW_Code")->text(), QString("CT40210"));
    QCOMPARE(child<QLabel>(&dlg, "L_SW_Desc")->text(),
             QString("Update Device Using the Ethernet Port"));
    QCOMPARE(child<QLabel>(&dlg, "L_IP_Address")->text(),
             QString("Insert the IP Address of Device"));
    QCOMPARE(ip(&dlg, 3)->toolTip(), QString("Insert third byte of IP Address"));
    auto *options = child<QComboBox>(&dlg, "CB_Update_Options");
    QCOMPARE(options->count(), 3);
    QCOMPARE(options->itemText(2), QString("Configuration"));
    QCOMPARE(options->toolTip(), QString("Select the operation to do in update"));
    QCOMPARE(child<QPushButton>(&dlg, "Btn_Update")->text(), QString("Execute Update Firmware"));
    QCOMPARE(child<QPushButton>(&dlg, "Btn_Cancel")->toolTip(),
             QString("Exit without to do the Update"));

    // First showing of a run: the remembered address, both parts, read back.
    QCOMPARE(fields(&dlg), QStringList({"192", "168", "2", "205"}));
    QCOMPARE(options->currentIndex(), 0);
    QVERIFY(child<QCheckBox>(&dlg, "CB_Update_Option_Read_Back")->isChecked());
    QCOMPARE(QApplication::focusWidget(), ip(&dlg, 1));
    dlg.reject();
  }

  void dot_jumps_to_the_next_field_and_is_swallowed() {
    Fixture f;
    f.ws.Last_IP_Address = "10.0.0"; // not valid: the fields keep their texts
    TFBoot dlg(f.ws, f.messages);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // With an address that is not valid, every field shows "0".
    QCOMPARE(fields(&dlg), QStringList({"0", "0", "0", "0"}));
    for (int i = 1; i <= 4; ++i)
      ip(&dlg, i)->clear();
    ip(&dlg, 1)->setFocus();
    // Each "." moves the focus to the next field without being inserted, so the four numbers land
    // in four fields.
    type("192.168.2.205");
    QCOMPARE(fields(&dlg), QStringList({"192", "168", "2", "205"}));
    // In the last field a "." goes nowhere; other keys are not filtered.
    type(".x");
    QCOMPARE(ip(&dlg, 4)->text(), QString("205x"));
    QCOMPARE(QApplication::focusWidget(), ip(&dlg, 4));
    // Typing over a field reached with "." replaces its text.
    ip(&dlg, 1)->setFocus();
    type(".7");
    QCOMPARE(ip(&dlg, 2)->text(), QString("7"));
    dlg.reject();
  }

  void enter_in_an_address_field_runs_the_update() {
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    int checks = 0;
    // The echo is wrapped to count calls while keeping the simulated device's behaviour and clock.
    dlg.ping_hooks = device(EchoReply::no_data, std::make_shared<milliseconds>(0));
    auto echo = dlg.ping_hooks.echo;
    dlg.ping_hooks.echo = [&](const std::string &host) {
      ++checks;
      return echo(host);
    };
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Update is the default button, which is what lets Return in a line edit start it.
    QVERIFY(child<QPushButton>(&dlg, "Btn_Update")->isDefault());
    for (int i = 1; i <= 4; ++i)
      ip(&dlg, i)->clear();
    ip(&dlg, 1)->setFocus();
    type("10.1.1.7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(checks > 0);
    // A failed check shows its one message and keeps the dialog open.
    QCOMPARE(f.messages.shown.size(), std::size_t(1)); // "Device Not Found!"
    QVERIFY(dlg.isVisible());
    // Enter on a focused Cancel cancels instead.
    checks = 0;
    child<QPushButton>(&dlg, "Btn_Cancel")->setFocus(Qt::TabFocusReason);
    // With Cancel focused, Return presses Cancel: no echo is sent and the dialog hides.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(checks, 0);
    QVERIFY(!dlg.isVisible());
  }

  void panel_geometry_data() {
    // Row names come from the panel names; case_row in the test picks the panel for the current
    // row.
    test::add_case_rows(dialog_panels, [](const Panel &p) { return p.name; });
  }

  void panel_geometry() {
    // The geometry is compared only after show(), once the layout has placed the panels.
    const Panel &p = test::case_row(dialog_panels);
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    dlg.show();
    QCOMPARE(child<QWidget>(&dlg, p.name)->geometry(), QRect(0, p.top, 449, p.height));
  }

  void failed_checks_show_their_message_and_remember_nothing_data() {
    test::add_case_rows(failed_checks, [](const FailedCheck &c) {
      // Names each row by its reply, since the table itself holds no name.
      return c.reply == EchoReply::no_data ? "no answer"
             : c.reply == EchoReply::error ? "address error"
                                           : "not permitted";
    });
  }

  void failed_checks_show_their_message_and_remember_nothing() {
    const FailedCheck &c = test::case_row(failed_checks);
    Fixture f;
    f.ws.Last_IP_Address = "10.1.1.1";
    TFBoot dlg(f.ws, f.messages);
    auto clock = std::make_shared<milliseconds>(0);
    dlg.ping_hooks = device(c.reply, clock);
    dlg.show();
    ip(&dlg, 4)->setText("7");
    child<QComboBox>(&dlg, "CB_Update_Options")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, c.kind);
    if (c.text)
      QCOMPARE(f.messages.shown[0].text, std::string(c.text));
    else
      QVERIFY(f.messages.shown[0].text.find("ping_group_range") != std::string::npos);
    QCOMPARE(f.ws.Last_IP_Address, std::string("10.1.1.1"));
    QCOMPARE(f.ws.Last_Update_Option, 0);
    QVERIFY(!std::filesystem::exists(f.dir / "NetFlasher.xml"));
    QVERIFY(dlg.isVisible());
    dlg.reject();
  }

  // The address is read as the fields show it: "0127" is 127, never octal,
  // and a field that holds no number sends nothing at all.
  void the_echo_goes_to_the_four_decimal_numbers() {
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    auto clock = std::make_shared<milliseconds>(0);
    auto hosts = std::make_shared<std::vector<std::string>>();
    // The echo is replaced to record each host it was sent to, while still advancing the clock 400
    // ms per no_data reply.
    dlg.ping_hooks = device(EchoReply::no_data, clock);
    dlg.ping_hooks.echo = [clock, hosts](const std::string &host) {
      hosts->push_back(host);
      *clock += milliseconds(400);
      return EchoReply::no_data;
    };
    dlg.show();
    // Leading zeros are read as decimal: "0127", "0", "0", "01" must become 127.0.0.1.
    const QStringList typed{"0127", "0", "0", "01"};
    for (int i = 1; i <= 4; ++i)
      ip(&dlg, i)->setText(typed[i - 1]);
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    QVERIFY(!hosts->empty());
    QCOMPARE(hosts->front(), std::string("127.0.0.1"));
    QCOMPARE(f.messages.last_text(), std::string("Device Not Found!"));

    hosts->clear();
    // A field with no number gets the address error without a single echo.
    ip(&dlg, 4)->setText("x");
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    QVERIFY(hosts->empty());
    QCOMPARE(f.messages.last_text(), std::string("Error!!! Check the Ip Address"));
    dlg.reject();
  }

  void buttons_take_no_clicks_while_the_check_runs() {
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    auto clock = std::make_shared<milliseconds>(0);
    int sleeps = 0;
    bool enabled_during_check = true;
    bool visible_during_check = false;
    // On the first simulated sleep, in the middle of the check, the callback records the buttons'
    // state, then tries a click, Escape and close, and records whether the dialog is still shown.
    dlg.ping_hooks = device(EchoReply::no_data, clock, [&] {
      if (sleeps++ == 0) {
        auto *update = child<QPushButton>(&dlg, "Btn_Update");
        enabled_during_check =
            update->isEnabled() || child<QPushButton>(&dlg, "Btn_Cancel")->isEnabled();
        QTest::mouseClick(update, Qt::LeftButton);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.close();
        visible_during_check = dlg.isVisible();
      }
    });
    dlg.show();
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    QVERIFY(!enabled_during_check);
    QVERIFY(visible_during_check);
    // One check only: 13 attempts, one message.
    QCOMPARE(sleeps, 13);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY(child<QPushButton>(&dlg, "Btn_Update")->isEnabled());
    dlg.reject();
    QVERIFY(!dlg.isVisible());
  }

  void missing_updater_is_reported_and_nothing_is_written() {
    Fixture f;
    TFBoot dlg(f.ws, f.messages);
    // What is typed while the check runs does not change what was checked.
    dlg.ping_hooks = device(EchoReply::data, std::make_shared<milliseconds>(0),
                            [&] { ip(&dlg, 1)->setText("99"); });
    dlg.show();
    ip(&dlg, 1)->setText("10");
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    // The missing updater is looked for in the workspace folder, and its full path appears in the
    // error.
    QCOMPARE(f.messages.shown[0].text,
             "Error! The updater program was not found: " + (f.dir / "NetFlasher.exe").string());
    // The checked address and choices are remembered all the same.
    QCOMPARE(f.ws.Last_IP_Address, std::string("10.168.2.205"));
    QVERIFY(!std::filesystem::exists(f.dir / "NetFlasher.xml"));
    dlg.reject();
  }

  void waiting_stops_by_button_or_limit_and_the_updater_runs_on() {
    Fixture f;
    // The script runs 3 s before creating "done". Each click must return within 2.5 s with no
    // "done" file, so the dialog stops waiting without killing or awaiting the updater.
    write_script(f.dir / "NetFlasher.exe",
                 "sleep 3\ntouch \"$(dirname \"$0\")/done\" 2>/dev/null\n");
    TFBoot dlg(f.ws, f.messages);
    dlg.ping_hooks = device(EchoReply::data, std::make_shared<milliseconds>(0));
    dlg.show();
    for (bool by_button : {true, false}) {
      QString shown_title, shown_text;
      // on_waiting is replaced on each pass, so each pass captures its own by_button and strings.
      dlg.on_waiting = [&](TFWaitUpdater &w) {
        // Parented to the wait dialog, so the timer's function never runs if that dialog is
        // destroyed first.
        QTimer::singleShot(300, &w, [&] {
          QWidget *modal = QApplication::activeModalWidget();
          shown_title = modal ? modal->windowTitle() : QString();
          shown_text = child<QLabel>(&w, "L_Elapsed")->text();
          if (by_button)
            QTest::mouseClick(child<QPushButton>(&w, "Btn_Stop_Waiting"), Qt::LeftButton);
        });
        if (!by_button)
          w.limit = milliseconds(600);
      };
      const auto t0 = steady_clock::now();
      QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
      const auto waited = steady_clock::now() - t0;
      // Both ways of ending take at least the 300 ms the timer waits before reading the dialog.
      QVERIFY(waited >= milliseconds(300));
      QVERIFY(waited < milliseconds(2500));
      QCOMPARE(shown_title, QString("Waiting for the Updater"));
      QCOMPARE(shown_text, QString("The updater is running. Seconds elapsed: 0"));
      QVERIFY(!std::filesystem::exists(f.dir / "done"));
      QVERIFY(f.messages.shown.empty());
      QVERIFY(dlg.isVisible());
    }
    dlg.reject();
  }

  void images_count_as_sent_only_when_the_updater_ended_data() {
    test::add_case_rows(wait_ends, [](const WaitEnd &c) { return c.name; });
  }

  void images_count_as_sent_only_when_the_updater_ended() {
    const WaitEnd &c = test::case_row(wait_ends);
    Fixture f;
    write_script(f.dir / "NetFlasher.exe", c.script);
    TFBoot dlg(f.ws, f.messages);
    dlg.ping_hooks = device(EchoReply::data, std::make_shared<milliseconds>(0));
    std::vector<int> sent;
    // Records the option passed when the updater counts as having run; option 2 is chosen below.
    dlg.on_updater_ran = [&](int option) { sent.push_back(option); };
    dlg.on_waiting = [&](TFWaitUpdater &w) {
      if (c.stop_waiting)
        QTimer::singleShot(100, &w, [&] {
          QTest::mouseClick(child<QPushButton>(&w, "Btn_Stop_Waiting"), Qt::LeftButton);
        });
    };
    dlg.show();
    child<QComboBox>(&dlg, "CB_Update_Options")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    // Only an updater that ended by itself reports option 2; a wait that was given up reports
    // nothing.
    QCOMPARE(sent, c.kept ? std::vector<int>{2} : std::vector<int>{});
    // An updater left running is collected once it ends, long before the
    // configurator does.
    QTRY_COMPARE_WITH_TIMEOUT(defunct_children(), 0, 3000);
    dlg.reject();
  }

  void updater_that_cannot_start_leaves_the_operations_file_as_it_was_data() {
    test::add_case_rows(earlier_files, [](const EarlierFile &c) { return c.name; });
  }

  void updater_that_cannot_start_leaves_the_operations_file_as_it_was() {
    const EarlierFile &c = test::case_row(earlier_files);
    Fixture f;
    // An executable of a format the system cannot run, and no wine to try.
    test::write_file(f.dir / "NetFlasher.exe", "MZ\x90");
    std::filesystem::permissions(f.dir / "NetFlasher.exe", std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // PATH points at a folder that does not exist, so no other program can be found to run the
    // file.
    qputenv("PATH", QByteArray::fromStdString((f.dir / "nowhere").string()));
    const auto operations = f.dir / Operations_File_Name;
    if (c.text)
      test::write_file(operations, c.text);
    TFBoot dlg(f.ws, f.messages);
    dlg.ping_hooks = device(EchoReply::data, std::make_shared<milliseconds>(0));
    bool waited = false;
    dlg.on_waiting = [&](TFWaitUpdater &) { waited = true; };
    dlg.show();
    QTest::mouseClick(child<QPushButton>(&dlg, "Btn_Update"), Qt::LeftButton);
    // PATH is restored right after the click, before any check that could end the case early and
    // leave it changed.
    qputenv("PATH", path);
    QVERIFY(!waited);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    // rfind(..., 0) == 0 tests that the text starts with the prefix.
    QVERIFY(f.messages.shown[0].text.rfind("Error! The updater program could not be started: ",
                                           0) == 0);
    if (c.text)
      QCOMPARE(test::read_file_bytes(operations), std::string(c.text));
    else
      QVERIFY(!std::filesystem::exists(operations));
    dlg.reject();
  }
};

QTEST_MAIN(BootDialogTest)
#include "boot_dialog_test.moc"
