/*
 * Tests the software options dialog and how it works with the main window and the About dialog.
 * The options dialog lists .lng files six to a page and asks before switching language, and a
 * switch retranslates every window at once. Its check boxes are saved on OK and control the
 * periodic update timer. A manual or timed version check asks a small local HTTP responder. Modal
 * dialogs are driven by a QTimer::singleShot(0) lambda queued before the click that opens them,
 * because that click returns only when the dialog closes. ScriptedMessages records each message
 * shown and supplies the answers.
 */
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/soft_options_dialog.h"
#include "common/xml_document.h"
#include "mqtt/mqtt_set_topic_window.h"
#include "mqtt/topic_template_dialog.h"
#include "params/par_gen_window.h"
#include "snmp/snmp_manager_access_window.h"
#include "support/case_rows.h"
#include "support/examples.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

// Folder holding the real Deutsch.lng and the flag bitmaps that some tests copy into their
// temporary workspace.
const std::filesystem::path shipped = test::shipped_language_data();

// A version service on 127.0.0.1 that gives one fixed answer, after a pause.
class Responder : public QObject {
public:
  // Listens on a local port chosen by the system. For each connection it gathers bytes until a
  // blank line ends the headers, then waits pause_ms and sends the answer as an HTTP/1.0 200 body
  // before closing. The pause gives tests time to check the waiting state.
  explicit Responder(QByteArray answer, int pause_ms = 0) : answer_(std::move(answer)) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this, pause_ms] {
      QTcpSocket *s = server_.nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, this, [this, s, pause_ms] {
        // Bytes from every connection pile up here, so tests can check the request line and
        // headers afterwards.
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
          return;
        // The socket is the timer's context, so if the socket is gone before the pause ends, no
        // reply is written.
        QTimer::singleShot(pause_ms, s, [this, s] {
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                   QByteArray::number(answer_.size()) + "\r\n\r\n" + answer_);
          s->disconnectFromHost();
        });
      });
    });
  }
  // Builds the base URL from the port the system actually assigned.
  QString base() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }
  QByteArray request;

private:
  QTcpServer server_;
  QByteArray answer_;
};

// An address where nothing listens: a port just given up.
QString refused_base() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost);
  // The port is read before close() because a closed server reports port 0.
  const quint16 port = s.serverPort();
  s.close();
  return QString("http://127.0.0.1:%1").arg(port);
}

// Only the two flags are written, under a root named "root". The settings tests show that the root
// name is not checked, and every other field keeps its default.
void write_settings(const test::TempDir &dir, bool internet, bool update) {
  test::write_file(dir / "Tessitor.xml",
                   std::string("<?xml version=\"1.0\"?><root><lastinternet><enable_internet>") +
                       (internet ? "1" : "0") + "</enable_internet><enable_update>" +
                       (update ? "1" : "0") + "</enable_update></lastinternet></root>");
}

// What the manual version check shows for each answer of the service.
struct VersionAnswer {
  QByteArray answer;
  // When this is true the dialog is pointed at refused_base() and the answer bytes are never
  // served.
  bool refused;
  QString shows;
};
// Only "VER. 1.005" counts as newer and adds a link. "VER. 1.004" is the version the About dialog
// shows, and an unreachable service gives the same "No Update Available" text as that answer.
const VersionAnswer version_answers[] = {
    {"VER. 1.005", false, "New Version Available. Click Here for more Details"},
    {"VER. 1.004", false, "No Update Available"},
    {"", true, "No Update Available"},
};

// The fixed labels of the About dialog.
struct AboutLabel {
  const char *name, *text;
};
// Each pair is a label's object name and the exact text it must show; each data row checks one
// pair.
const AboutLabel about_labels[] = {
    {"Label1", "Software Tessitor "}, {"Label2", "SNMP Manager / MQTT - Converter"},
    {"Label6", "Software Code : "},   {"Label9", "CT40210"},
    {"Label3", "Version :"},          {"Label10", "1.004"},
    {"Label8", "Document Code :"},    {"Label12", "DM40210"},
};

} // namespace

class SoftOptionsDialogTest : public QObject {
  Q_OBJECT

  template <typename T> static T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(name);
    if (!c)
      qFatal("no control %s", name);
    return c;
  }
  static QString text(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }
  // isHidden reflects whether the widget itself was hidden, so slots read correctly whatever the
  // parent's own visibility is.
  static bool shown(QWidget *w, const char *name) { return !child<QWidget>(w, name)->isHidden(); }

private slots:
  void language_pages() {
    test::TempDir dir;
    for (const char *name : {"English.lng", "Deutsch.lng", "Francais.lng"})
      test::write_file(dir / "LANGUAGE" / name, "STR0000 = x\r\n");
    std::filesystem::permissions(dir / "LANGUAGE" / "Francais.lng",
                                 std::filesystem::perms::owner_read);
    std::filesystem::copy_file(shipped / "Deutsch.bmp", dir / "LANGUAGE" / "Deutsch.bmp");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFSoftOptions *d = window.options_dialog();
    QCOMPARE(d->size(), QSize(509, 373));
    d->show();
    // Names are listed in sorted order, so Deutsch fills slot 1 and English slot 2. Francais is
    // not listed, so slot 3 and its picture are hidden.
    QCOMPARE(text(d, "L_L1"), QString("Deutsch"));
    QCOMPARE(text(d, "L_L2"), QString("English"));
    QVERIFY(!shown(d, "L_L3") && !shown(d, "I_L3"));
    QCOMPARE(text(d, "L_Page_Lang"), QString("Page 1 / 1"));
    QCOMPARE(text(d, "L_Sel_Lang"), QString("Selected Language : English"));
    // With two names, one page is enough and neither paging button appears.
    QVERIFY(!shown(d, "Btn_Prev") && !shown(d, "Btn_Next"));
    // The flag is scaled into the 48 x 48 slot; without its own flag and
    // without DefaultFlag.bmp the picture is hidden and the name stays.
    QCOMPARE(child<QLabel>(d, "I_L1")->pixmap().size(), QSize(48, 32));
    QVERIFY(!shown(d, "I_L2"));
    d->hide();

    // Seven languages: six on page 1, the seventh on page 2.
    for (const char *name : {"A.lng", "B.lng", "C.lng", "D.lng"})
      test::write_file(dir / "LANGUAGE" / name, "");
    std::filesystem::permissions(dir / "LANGUAGE" / "Francais.lng",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
    // Showing the dialog again reads the folder again. The seven files in sorted order are A, B,
    // C, D, Deutsch, English and Francais, so Francais is seventh and opens page 2.
    d->show();
    QVERIFY(shown(d, "L_L6") && shown(d, "Btn_Next") && !shown(d, "Btn_Prev"));
    QTest::mouseClick(child<QPushButton>(d, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(text(d, "L_Page_Lang"), QString("Page 2 / 2"));
    QCOMPARE(text(d, "L_L1"), QString("Francais"));
    QVERIFY(!shown(d, "L_L2") && shown(d, "Btn_Prev") && !shown(d, "Btn_Next"));
    d->hide();

    // No language at all: slot 1 stays, with nothing to click.
    std::filesystem::remove_all(dir / "LANGUAGE");
    std::filesystem::create_directory(dir / "LANGUAGE");
    d->show();
    // An empty folder shows page 1 of 0. Slot 1 stays visible with no text and no picture.
    QCOMPARE(text(d, "L_Page_Lang"), QString("Page 1 / 0"));
    QVERIFY(shown(d, "L_L1") && text(d, "L_L1").isEmpty() && !shown(d, "I_L1"));
    QVERIFY(!shown(d, "Btn_Prev") && !shown(d, "Btn_Next"));
    QTest::mouseClick(child<QLabel>(d, "L_L1"), Qt::LeftButton);
    // No change-of-language question was asked, so the empty slot does nothing.
    QVERIFY(messages.shown.empty());
    d->hide();
  }

  void check_boxes_and_ok() {
    test::TempDir dir;
    // Settings start with internet on and update off, so the update box is enabled but the Check
    // Update button is not.
    write_settings(dir, true, false);
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFSoftOptions *d = window.options_dialog();
    // This runs inside the modal dialog's event loop started by the Btn_Opz click below, and the
    // OK click ends that loop so the click returns.
    QTimer::singleShot(0, d, [&] {
      auto *internet = child<QCheckBox>(d, "CB_En_Con");
      auto *update = child<QCheckBox>(d, "CB_Update");
      auto *check = child<QPushButton>(d, "Btn_Check_Update");
      QVERIFY(internet->isChecked() && update->isEnabled() && !check->isEnabled());
      update->setChecked(true);
      QVERIFY(check->isEnabled());
      internet->setChecked(false);
      // Unticking internet disables the update box but keeps its tick, and OK still stores that
      // tick.
      QVERIFY(!update->isEnabled() && update->isChecked() && !check->isEnabled());
      child<QCheckBox>(d, "CB_Soft_Set_Jump_Table")->setChecked(true);
      QTest::mouseClick(child<QPushButton>(d, "Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "Btn_Opz"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QVERIFY(!window.workspace().Enable_Internet);
    QVERIFY(window.workspace().Enable_Update); // stored although disabled
    QVERIFY(window.workspace().Jump_Field_Tables);
    // The update timer runs only when both flags are on, and internet is now off.
    QVERIFY(!window.timer()->isActive());
    // The settings are saved at once.
    auto doc = load_document(dir / "Tessitor.xml");
    QVERIFY(doc.ok());
    QCOMPARE(QString(doc.root().child("lastinternet").child("enable_update").text().get()),
             QString("1"));
    QCOMPARE(QString(doc.root().child("lastinternet").child("enable_internet").text().get()),
             QString("0"));

    // Ticking both and OK starts the timer; Cancel stores nothing.
    QTimer::singleShot(0, d, [&] {
      child<QCheckBox>(d, "CB_En_Con")->setChecked(true);
      QTest::mouseClick(child<QPushButton>(d, "Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "Btn_Opz"), Qt::LeftButton);
    QVERIFY(window.timer()->isActive());
    QTimer::singleShot(0, d, [&] {
      child<QCheckBox>(d, "CB_En_Con")->setChecked(false);
      QTest::mouseClick(child<QPushButton>(d, "Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "Btn_Opz"), Qt::LeftButton);
    QVERIFY(window.workspace().Enable_Internet);
    QVERIFY(window.timer()->isActive());
  }

  void manual_version_check_data() {
    // Rows are named after the answer body, or "no service" for the refused case.
    test::add_case_rows(version_answers, [](const VersionAnswer &c) {
      return c.refused ? std::string("no service") : c.answer.toStdString();
    });
  }

  void manual_version_check() {
    test::TempDir dir;
    write_settings(dir, true, true);
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFSoftOptions *d = window.options_dialog();
    d->show();
    auto *button = child<QPushButton>(d, "Btn_Check_Update");
    auto *result = child<QLabel>(d, "LL_Check_Update");
    QVERIFY(result->isHidden());

    const VersionAnswer &c = test::case_row(version_answers);
    // The responder is built for every row but is only used when the row is not refused.
    Responder service(c.answer, 300);
    d->set_version_server(c.refused ? refused_base() : service.base());
    // The window keeps working while the answer is awaited.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    result->hide();
    auto *checking = child<QLabel>(d, "L_Checking");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    // The check shows that it runs, beside its button.
    QVERIFY(!checking->isHidden());
    QCOMPARE(checking->text(), QString("Checking..."));
    // The "Checking..." label must sit vertically within the button's span and to its right.
    QVERIFY(checking->geometry().center().y() > button->y() &&
            checking->geometry().center().y() < button->geometry().bottom());
    QVERIFY(checking->x() > button->geometry().right());
    QTRY_VERIFY_WITH_TIMEOUT(!result->isHidden(), 5000);
    QVERIFY(checking->isHidden());
    if (!c.refused) {
      // Request checks apply only when the service answered. The expected query carries the same
      // software code the About dialog shows as Label9, with a browser-like Accept header.
      QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
      QVERIFY(
          service.request.startsWith("GET /home/download/GetversionSW.asp?nomesw=CT40210 HTTP/1."));
      QVERIFY(service.request.contains(
          "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    }
    QVERIFY(result->text().contains(c.shows));
    // The link appears only for the newer answer, and its base follows whatever set_version_server
    // was given.
    QCOMPARE(result->text().contains("href=\"" + d->version_server() +
                                     "/Home/download/download.asp#GW40210\""),
             c.answer == "VER. 1.005");
    QVERIFY(button->isEnabled());
    d->hide();
  }

  void manual_check_and_its_answer_follow_a_language_switch() {
    test::TempDir dir;
    write_settings(dir, true, true);
    std::filesystem::create_directories(dir / "LANGUAGE");
    std::filesystem::copy_file(shipped / "Deutsch.lng", dir / "LANGUAGE" / "Deutsch.lng");
    // A second language, listed before Deutsch, to switch to afterwards.
    test::write_file(dir / "LANGUAGE" / "Anglais.lng",
                     "STR0315 = Pas de mise a jour\r\nSTR1471 = Verification...\r\n");
    ScriptedMessages messages;
    // Every change-of-language question is answered yes.
    messages.fallback = Answer::yes;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFSoftOptions *d = window.options_dialog();
    d->show();
    Responder service("VER. 1.004", 300);
    d->set_version_server(service.base());
    auto *checking = child<QLabel>(d, "L_Checking");
    auto *result = child<QLabel>(d, "LL_Check_Update");
    QTest::mouseClick(child<QPushButton>(d, "Btn_Check_Update"), Qt::LeftButton);
    QCOMPARE(checking->text(), QString("Checking..."));
    // Switching language while the check runs retranslates the "Checking..." label at once.
    QTest::mouseClick(child<QLabel>(d, "L_L2"), Qt::LeftButton); // Deutsch, while it runs
    QCOMPARE(checking->text(), QString("Wird geprüft..."));
    QTRY_VERIFY_WITH_TIMEOUT(!result->isHidden(), 5000);
    QVERIFY(checking->isHidden());
    QCOMPARE(result->text(), QString("Keine Aktualisierung verfügbar"));
    // The answer shown is said again in the language chosen next.
    QTest::mouseClick(child<QLabel>(d, "L_L1"), Qt::LeftButton);
    QCOMPARE(result->text(), QString("Pas de mise a jour"));
    QVERIFY(!result->isHidden());
    d->hide();
  }

  void timer_shows_and_hides_the_update_link() {
    test::TempDir dir;
    write_settings(dir, true, true);
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    // With both flags on, the window starts the timer at once with a 60000 ms interval.
    QVERIFY(window.timer()->isActive());
    QCOMPARE(window.timer()->interval(), 60000);
    auto *link = child<QLabel>(&window, "LL_Update");
    QVERIFY(link->isHidden());

    Responder newer("VER. 1.005");
    window.options_dialog()->set_version_server(newer.base());
    // Restarting with 1 ms makes the check run almost at once. A newer answer shows the link and
    // stretches the interval to 7200000 ms.
    window.timer()->start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!link->isHidden(), 5000);
    QVERIFY(link->text().contains("New Version Available. Click Here for more Details"));
    QCOMPARE(window.timer()->interval(), 7200000);
    QVERIFY(window.timer()->isActive());

    // An unreachable service on the next tick hides the link again.
    window.options_dialog()->set_version_server(refused_base());
    window.timer()->start(1);
    QTRY_VERIFY_WITH_TIMEOUT(link->isHidden(), 5000);
  }

  void switching_to_german_then_cancel() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "LANGUAGE");
    for (const char *name : {"Deutsch.lng", "Deutsch.bmp", "DefaultFlag.bmp"})
      std::filesystem::copy_file(shipped / name, dir / "LANGUAGE" / name);
    // The list is Deutsch then English, so slot 1 and its flag I_L1 mean Deutsch.
    test::write_file(dir / "LANGUAGE" / "English.lng", "");
    {
      ScriptedMessages messages;
      // Answers are used in order, one per question: the flag click gets "no" and the name click
      // gets "yes".
      messages.answers = {Answer::no, Answer::yes};
      TFTessitoreFirmWare window(dir.path(), messages);
      TFSoftOptions *d = window.options_dialog();
      QTimer::singleShot(0, d, [&] {
        QTest::mouseClick(child<QLabel>(d, "I_L1"), Qt::LeftButton); // "No": nothing changes
        QCOMPARE(text(&window, "L_Begin"), QString("Begin"));
        QTest::mouseClick(child<QLabel>(d, "L_L1"), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), std::size_t(2));
        QCOMPARE(messages.shown[1].text,
                 std::string("Do you want to change the Language from English to Deutsch?"));
        // Cancel is clicked after the switch has already taken effect; the checks below expect the
        // texts to stay German while the stored language stays English.
        QTest::mouseClick(child<QPushButton>(d, "Btn_Cancel"), Qt::LeftButton);
      });
      QTest::mouseClick(child<QPushButton>(&window, "Btn_Opz"), Qt::LeftButton);

      // Every window shows German at once, the options dialog too.
      QCOMPARE(text(&window, "L_Begin"), QString("Beginn"));
      QCOMPARE(child<QPushButton>(&window, "Btn_New")->text(), QString("Neue Konfiguration"));
      QCOMPARE(window.new_project_dialog()->windowTitle(), QString("Neue Konfiguration anlegen"));
      QCOMPARE(window.open_conf_dialog()->windowTitle(), QString("Konfiguration öffnen"));
      QCOMPARE(d->windowTitle(), QString("Software-Optionen"));
      QCOMPARE(text(d, "L_Sel_Lang"), QString("Gewählte Sprache : Deutsch"));
      QCOMPARE(text(d, "L_Page_Lang"), QString("Seite 1 / 1"));
      QCOMPARE(window.par_gen_window()->windowTitle(), QString("Kommunikation einstellen"));
      QCOMPARE(window.topic_window()->windowTitle(), QString("MQTT-Topics einstellen"));
      QCOMPARE(window.topic_window()->template_editor()->windowTitle(),
               QString("Vorlage einstellen"));
      QCOMPARE(window.request_window()->windowTitle(), QString("SNMP-Manager-Zugriff einstellen"));
      // Qt's own buttons follow.
      QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
      QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Ja"));
      QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Nein"));
      // About keeps its fixed texts.
      QCOMPARE(window.about_dialog()->windowTitle(), QString("About..."));
      // Cancel: the remembered language stays.
      QCOMPARE(window.workspace().Language, std::string("English"));
      // The window is closed inside this block so it and its dialogs are gone before the second
      // window is built.
      window.close();
    }
    ScriptedMessages messages;
    // A new window reads the stored English setting, and Qt's standard buttons follow it back to
    // English.
    TFTessitoreFirmWare again(dir.path(), messages);
    QCOMPARE(text(&again, "L_Begin"), QString("Begin"));
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Yes"));
  }

  void a_language_file_gone_since_listing_switches_to_english() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "LANGUAGE");
    std::filesystem::copy_file(shipped / "Deutsch.lng", dir / "LANGUAGE" / "Deutsch.lng");
    test::write_file(dir / "Tessitor.xml", "<Conf_Settings><lastlang><language>Deutsch</language>"
                                           "</lastlang></Conf_Settings>");
    ScriptedMessages messages;
    messages.fallback = Answer::yes;
    // The settings name Deutsch, so the window starts in German.
    TFTessitoreFirmWare window(dir.path(), messages);
    QCOMPARE(text(&window, "L_Begin"), QString("Beginn"));
    TFSoftOptions *d = window.options_dialog();
    // Francais.lng is written after the window is built but before show(), so the list includes
    // it.
    test::write_file(dir / "LANGUAGE" / "Francais.lng", "STR0000 = Commencer\r\n");
    d->show(); // lists Deutsch and Francais
    // The file is removed after listing, so clicking its slot finds nothing to load. Texts fall
    // back to English, and both the selection label and Language_In_Use report English.
    std::filesystem::remove(dir / "LANGUAGE" / "Francais.lng");
    QTest::mouseClick(child<QLabel>(d, "L_L2"), Qt::LeftButton);
    // English texts, and the selection says so rather than naming a language
    // that is not in effect.
    QCOMPARE(text(&window, "L_Begin"), QString("Begin"));
    QCOMPARE(text(d, "L_Sel_Lang"), QString("Selected Language : English"));
    QCOMPARE(d->Language_In_Use(), std::string("English"));
    d->hide();
  }

  void about_data() {
    // Rows are named after each label's object name.
    test::add_case_rows(about_labels, [](const AboutLabel &l) { return l.name; });
  }

  void about() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFAbout *a = window.about_dialog();
    const AboutLabel &l = test::case_row(about_labels);
    // The About dialog is modal, so its checks run in a queued lambda, and LbButton1 closes it to
    // let the Btn_Info click return.
    QTimer::singleShot(0, a, [&] {
      QCOMPARE(a->size(), QSize(425, 148));
      QCOMPARE(a->windowTitle(), QString("About..."));
      QCOMPARE(text(a, l.name), QString(l.text));
      QCOMPARE(child<QLabel>(a, "Image2")->pixmap().size(), QSize(81, 81));
      // Label4 carries the web address that Label4Click opens.
      QVERIFY(text(a, "Label4").contains("www.veltrix.example"));
      QTest::mouseClick(child<QPushButton>(a, "LbButton1"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "Btn_Info"), Qt::LeftButton);
    QVERIFY(!a->isVisible());
  }

  void about_link_says_when_no_browser_starts() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFAbout *a = window.about_dialog();
    QList<QUrl> asked;
    bool opens = true;
    // open_url is replaced so no browser starts. It records each URL and returns whatever opens
    // holds at the time of the call.
    a->open_url = [&](const QUrl &url) {
      asked << url;
      return opens;
    };
    a->Label4Click();
    QVERIFY(messages.shown.empty());
    opens = false;
    // When open_url returns false, one error message is shown naming the URL that failed.
    a->Label4Click();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::error);
    QCOMPARE(messages.shown[0].text, "No web browser could be started to open this page: " +
                                         asked[1].toString().toStdString());
  }
};

// QTEST_MAIN creates the application and runs each private slot; each *_data slot supplies the
// rows for the slot of the same name. The moc include is needed because Q_OBJECT is used in this
// .cpp file.
QTEST_MAIN(SoftOptionsDialogTest)
#include "soft_options_dialog_test.moc"
