/*
 * Drives the main window TFTessitoreFirmWare and its dialogs through QtTest, on fresh temporary
 * folders. It covers folders created at first start, the Tessitor.xml settings read at start and
 * written on close, button layout and texts, language files, the five steps and the dialogs they
 * open. ScriptedMessages records each message rather than showing a box, so tests assert on
 * messages.shown. Dialogs run modally, so a test queues a zero-delay QTimer before the click. The
 * timer fires inside the dialog's event loop, inspects the active modal widget and closes it,
 * after which the click returns.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "common/product.h"
#include "common/xml_document.h"
#include "support/case_rows.h"
#include "support/examples.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "update/boot_dialog.h"
#include "update/echo_request.h"
#include "update/updater_wait_dialog.h"
#include "widgets/message_box_dialog.h"
#include "workspace/data_place.h"

using namespace tessitor;

namespace {

// Caption and hint of every button.
struct ButtonText {
  const char *button;
  int left;
  const char *caption, *hint;
};
// Expected left edge, caption and tool tip for each button; the three icon buttons have an empty
// caption.
const ButtonText button_texts[] = {
    {"Btn_Info", 516, "", "Information"},
    {"Btn_Opz", 574, "", "Options"},
    {"Btn_Close", 632, "", "Close Configurator"},
    {"Btn_New", 80, "New Configuration", "Create a new configuration for the device"},
    {"Btn_Open", 258, "Open Configuration", "Open an exists configuration"},
    {"Btn_Prm_Gen", 80, "Set Communication", "Set the main parameters of Protocols"},
    {"Btn_MQTT_Set_Topic", 80, "MQTT Set Topic", "Set the Topics for MQTT"},
    {"Btn_SNMP_Manager_Access", 80, "SNMP Manager", "Set the SNMP Manager Access Rules"},
    {"Btn_CreateBin", 80, "Update Device UDP",
     "Update the actual Firmware and/or Configuration in the device"},
    {"Btn_Data_Map", 258, "Data Map",
     "Show which bytes of the converter's data array the topics and requests write and read"},
    {"Btn_Twin", 258, "Run on this PC",
     "Run this configuration on this PC as the converter would: its requests, its data array and "
     "its messages on the broker"},
};

// Each step button opens its window.
struct StepWindow {
  const char *button, *window;
};
// Each step button and the objectName of the modal dialog it must open.
const StepWindow step_windows[] = {
    {"Btn_Prm_Gen", "TFParGen"},
    {"Btn_MQTT_Set_Topic", "TFMQTT_Set_Topic"},
    {"Btn_SNMP_Manager_Access", "TFSNMPManagerAccess"},
    {"Btn_Data_Map", "TFDataMap"},
};

// The steps that need an active configuration.
const char *const step_buttons[] = {
    "Btn_Prm_Gen",   "Btn_MQTT_Set_Topic", "Btn_SNMP_Manager_Access",
    "Btn_CreateBin", "Btn_Data_Map",       "Btn_Twin"};

// Refusals of step 5 and the German the window shows for them: a document
// that cannot be read, a build the image builder refuses, and, without a
// document, a folder in the place of the first image (its path comes first).
struct GermanRefusal {
  const char *name;
  const char *file;
  std::string content;
  const char *german;
};
// A row whose file is null makes bank1.bin a non-empty folder instead of writing a document. Its
// expected text is then appended to the image path. The 600000-character Template makes the topic
// area too large for the device.
const GermanRefusal german_refusals[] = {
    {"malformed document", "ParGen.xml", "<Par_Gen><broken></Par_Gen>",
     "ParGen.xml: das XML ist in Zeile 1, Spalte 20 fehlerhaft: \"Start-end tags mismatch\""},
    {"topic area too long", "MQTT_Set_Topic.xml",
     "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\" "
     "DataType=\"Int\" Dimension=\"1\" Position=\"0\" Template=\"" +
         std::string(600000, 'x') + "\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>",
     "Die Images der Konfiguration wurden nicht erzeugt: der Topic-Bereich belegt 600273 Bytes, "
     "mehr als die 458752 Bytes, die das Ger\xC3\xA4t daf\xC3\xBCr bereith\xC3\xA4lt"},
    {"image file is a folder", nullptr, "", " kann nicht geschrieben werden: Ist ein Ordner"},
};

// The buttons that show only an icon.
const char *const icon_buttons[] = {"Btn_Info", "Btn_Opz", "Btn_Close"};

} // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

  template <typename T> static T *child(QWidget *w, const char *name) {
    // Looks up a child by objectName and stops the whole run through qFatal when it is missing, so
    // later calls never receive null.
    T *c = w->findChild<T *>(name);
    if (!c)
      qFatal("no control %s", name);
    return c;
  }
  static QString label(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }

private slots:
  // Starting in an empty folder, the window creates MASTER, PROJECTS and LANGUAGE, shows no
  // configuration and leaves the timer stopped. On close it writes Tessitor.xml with defaults: an
  // empty project name, the default address, English and four zero flags under lastinternet.
  void first_start_in_an_empty_folder() {
    test::TempDir dir;
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY(std::filesystem::is_directory(dir / name));
      QCOMPARE(window.windowTitle(),
               QString("Veltrix - Configurator CT40210 - SNMP Manager / MQTT "));
      QCOMPARE(window.size(), QSize(694, 440));
      QCOMPARE(label(&window, "L_SW_Code"), QString("CT40210"));
      QCOMPARE(label(&window, "L_SW_Desc"), QString("SNMP Manager / MQTT - Converter"));
      QCOMPARE(label(&window, "L_Name_Conf"), QString("None Configuration Opened "));
      QCOMPARE(label(&window, "L_Name_Conf_L2"),
               QString("Use Step1 to open or create new configuration"));
      QVERIFY(!window.timer()->isActive());

      // Closing inside the block writes the settings, and the window is destroyed before the file
      // is read below.
      window.close();
    }
    auto d = load_document(dir / "Tessitor.xml");
    QVERIFY(d.ok());
    QCOMPARE(QString(d.root().child("lastproj").child("projectname").text().get()), QString());
    QCOMPARE(QString(d.root().child("lastipadd").child("ipaddress").text().get()),
             QString("192.168.2.205"));
    QCOMPARE(QString(d.root().child("lastlang").child("language").text().get()),
             QString("English"));
    int zeros = 0;
    for (pugi::xml_node f : d.root().child("lastinternet").children())
      zeros += std::string(f.text().get()) == "0";
    QCOMPARE(zeros, 4);
  }

  // Without a configuration every step is refused.
  void steps_need_a_configuration_data() {
    // One data row per step button, named after the button.
    test::add_case_rows(step_buttons, [](const char *step) { return step; });
  }

  void steps_need_a_configuration() {
    const char *step = test::case_row(step_buttons);
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    // Messages produced while the window was built are dropped, so only the click's message is
    // counted.
    messages.shown.clear();
    QTest::mouseClick(child<QPushButton>(&window, step), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::error);
    QCOMPARE(messages.shown[0].text, std::string("Error! Project not Valid"));
  }

  void settings_that_cannot_be_written_are_reported_at_exit() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    // A folder now occupies the path of Tessitor.xml, so saving on close fails. The failure is
    // reported once, with a fixed prefix followed by the reason.
    std::filesystem::create_directories(dir / "Tessitor.xml" / "in-the-way");
    window.close();
    QCOMPARE(messages.shown.size(), std::size_t(1));
    // rfind starting at position 0 succeeds only when the text begins with the prefix.
    QVERIFY(messages.last_text().rfind("Error! The settings could not be saved: ", 0) == 0);
  }

  void positions_captions_and_hints() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    const char *buttons[] = {"Btn_New", "Btn_Prm_Gen", "Btn_MQTT_Set_Topic",
                             "Btn_SNMP_Manager_Access", "Btn_CreateBin"};
    // The step buttons are stacked 44 pixels apart from y 112, each with its Step label 16 pixels
    // lower at x 16. For i = 2, the button is at y 200 and its label at y 216.
    for (int i = 0; i < 5; ++i) {
      auto *b = child<QPushButton>(&window, buttons[i]);
      QCOMPARE(b->geometry(), QRect(80, 112 + 44 * i, 170, 36));
      auto *l = child<QLabel>(&window, qPrintable(QString("L_Step_%1").arg(i + 1)));
      QCOMPARE(l->pos(), QPoint(16, 128 + 44 * i));
    }
    QCOMPARE(child<QPushButton>(&window, "Btn_Open")->pos(), QPoint(258, 112));
    QCOMPARE(child<QPushButton>(&window, "Btn_Close")->geometry(), QRect(632, 8, 50, 50));
    QCOMPARE(child<QLabel>(&window, "L_Veltrix")->pos(), QPoint(565, 304));
    QCOMPARE(child<QLabel>(&window, "L_SW_Code")->pos(), QPoint(16, 8));
    QCOMPARE(child<QLabel>(&window, "L_SW_Desc")->pos(), QPoint(16, 42));
    QCOMPARE(child<QLabel>(&window, "L_Begin")->pos(), QPoint(16, 84));
    QCOMPARE(child<QFrame>(&window, "conf_frame")->geometry(), QRect(80, 70, 348, 36));
    QCOMPARE(child<QLabel>(&window, "L_Name_Conf")->pos(), QPoint(87, 75));
    QCOMPARE(child<QLabel>(&window, "L_Name_Conf_L2")->pos(), QPoint(87, 88));
    QCOMPARE(child<QFrame>(&window, "line")->geometry(), QRect(10, 339, 674, 1));
    // isVisibleTo is used because the window is never shown here; the label must still count as
    // hidden within it.
    QVERIFY(!child<QLabel>(&window, "LL_Update")->isVisibleTo(&window));

    // The step labels.
    QCOMPARE(label(&window, "L_Begin"), QString("Begin"));
    for (int i = 1; i <= 5; ++i)
      QCOMPARE(label(&window, qPrintable(QString("L_Step_%1").arg(i))), QString("Step %1").arg(i));
  }

  void captions_and_hints_data() {
    test::add_case_rows(button_texts, [](const ButtonText &t) { return t.button; });
  }

  void captions_and_hints() {
    const ButtonText &t = test::case_row(button_texts);
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    auto *b = child<QPushButton>(&window, t.button);
    QCOMPARE(b->x(), t.left);
    QCOMPARE(b->text(), QString(t.caption));
    QCOMPARE(b->toolTip(), QString(t.hint));
  }

  // Both internet flags set in the settings start the timer with a 60000 interval. The remembered
  // project's folder is missing, so it is not activated, yet its name is written back unchanged on
  // close.
  void remembered_configuration_whose_folder_was_deleted() {
    test::TempDir dir;
    test::write_file(dir / "Tessitor.xml",
                     "<Conf_Settings><lastproj><projectname>gone</projectname></lastproj>"
                     "<lastinternet><enable_internet>1</enable_internet>"
                     "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      QVERIFY(!window.workspace().active());
      QCOMPARE(label(&window, "L_Name_Conf"), QString("None Configuration Opened "));
      QVERIFY(window.timer()->isActive());
      QCOMPARE(window.timer()->interval(), 60000);
      window.close();
    }
    auto d = load_document(dir / "Tessitor.xml");
    QCOMPARE(QString(d.root().child("lastproj").child("projectname").text().get()),
             QString("gone"));
  }

  // A remembered name that leads out of PROJECTS is not activated, even though that folder exists.
  // The name is still saved back exactly as it was read.
  void remembered_name_outside_the_projects_folder_is_not_active() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS");
    std::filesystem::create_directories(dir / "elsewhere");
    test::write_file(dir / "Tessitor.xml", "<Conf_Settings><lastproj><projectname>../elsewhere"
                                           "</projectname></lastproj></Conf_Settings>");
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      QVERIFY(!window.workspace().active());
      QCOMPARE(label(&window, "L_Name_Conf"), QString("None Configuration Opened "));
      window.close();
    }
    auto d = load_document(dir / "Tessitor.xml");
    QCOMPARE(QString(d.root().child("lastproj").child("projectname").text().get()),
             QString("../elsewhere"));
  }

  // A remembered name whose folder exists is activated at start. The workspace paths then point
  // inside it even though ParGen.xml has not been created.
  void remembered_configuration_is_active() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "Line 1");
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastproj><projectname>Line 1</projectname></lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    QVERIFY(window.workspace().active());
    QCOMPARE(label(&window, "L_Name_Conf"), QString("Opened Configuration of the Converter : "));
    QCOMPARE(label(&window, "L_Name_Conf_L2"), QString("Line 1"));
    QCOMPARE(window.workspace().ParGen_File, dir / "PROJECTS" / "Line 1" / "ParGen.xml");
  }

  // Texts defined in the language file replace the English ones. A text the file does not define,
  // such as Step 2, stays English.
  void language_file_of_the_remembered_language() {
    test::TempDir dir;
    test::write_file(dir / "LANGUAGE" / "Deutsch.lng",
                     "STR0000 = Anfang\r\nSTR0001 = Schritt 1\r\n");
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      QCOMPARE(label(&window, "L_Begin"), QString("Anfang"));
      QCOMPARE(label(&window, "L_Step_1"), QString("Schritt 1"));
      QCOMPARE(label(&window, "L_Step_2"), QString("Step 2"));
    }
    // The language file is gone: English, and "English" is what is saved.
    std::filesystem::remove(dir / "LANGUAGE" / "Deutsch.lng");
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      QCOMPARE(label(&window, "L_Begin"), QString("Begin"));
      window.close();
    }
    auto d = load_document(dir / "Tessitor.xml");
    QCOMPARE(QString(d.root().child("lastlang").child("language").text().get()),
             QString("English"));
  }

  // Step 5 writes the images into the project's bin folder before TFBoot opens: the queued check
  // finds bank2.bin already there while TFBoot is modal. bank1.bin comes out at 2048 bytes.
  void update_step_builds_and_writes_the_images_then_opens_the_update_dialog() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "p" / "bin");
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastproj><projectname>p</projectname></lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    window.show();
    QString opened;
    bool images_there = false;
    // Queues a check that runs once the click's dialog, if any, is modal. It records the dialog's
    // name and whether bank2.bin exists, then rejects the dialog so the click returns.
    auto close_dialog = [&] {
      QTimer::singleShot(0, &window, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        opened = modal ? modal->objectName() : QString();
        images_there = std::filesystem::exists(dir / "PROJECTS" / "p" / "bin" / "bank2.bin");
        if (modal)
          static_cast<QDialog *>(modal)->reject();
      });
    };
    close_dialog();
    QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(opened, QString("TFBoot"));
    QVERIFY(images_there);
    QVERIFY(messages.shown.empty());
    QCOMPARE(std::filesystem::file_size(dir / "PROJECTS" / "p" / "bin" / "bank1.bin"),
             std::uintmax_t(2048));

    // A document that fails its check stops the update with the check's
    // message; nothing is written.
    std::filesystem::remove(dir / "PROJECTS" / "p" / "bin" / "bank1.bin");
    test::write_file(dir / "PROJECTS" / "p" / "ParGen.xml",
                     "<Par_Gen><NTP_Poll_Time></NTP_Poll_Time></Par_Gen>");
    messages.shown.clear();
    QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(
        messages.last_text(),
        std::string("ParGen.xml: Error NTP!! Poll Time must be between 0 and 10000000 seconds"));
    // bank1.bin was removed before the click, so its absence proves the refused update wrote
    // nothing.
    QVERIFY(!std::filesystem::exists(dir / "PROJECTS" / "p" / "bin" / "bank1.bin"));

    // A refused build shows its message and writes nothing.
    test::write_file(dir / "PROJECTS" / "p" / "ParGen.xml", "<Par_Gen><broken></Par_Gen>");
    messages.shown.clear();
    opened.clear();
    close_dialog();
    QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
    QCoreApplication::processEvents(); // runs the check above: no dialog is open
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::error);
    QVERIFY(!std::filesystem::exists(dir / "PROJECTS" / "p" / "bin" / "bank1.bin"));
    // opened stays empty because the queued check found no modal dialog.
    QCOMPARE(opened, QString());
  }

  // A refused step 5 speaks the language in use: the document's fault and
  // the system's reason alike, the parser's own words quoted after ours.
  void refused_update_step_reads_in_german_data() {
    test::add_case_rows(german_refusals, [](const GermanRefusal &r) { return r.name; });
  }

  void refused_update_step_reads_in_german() {
    const GermanRefusal &r = test::case_row(german_refusals);
    test::TempDir dir;
    const std::filesystem::path project = dir / "PROJECTS" / "p";
    std::filesystem::create_directories(project / "bin");
    std::filesystem::create_directories(dir / "LANGUAGE");
    // The shipped German language file supplies the translated messages compared below.
    std::filesystem::copy_file(test::shipped_language_data() / "Deutsch.lng",
                               dir / "LANGUAGE" / "Deutsch.lng");
    test::write_file(dir / "Tessitor.xml",
                     "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                     "<lastproj><projectname>p</projectname></lastproj></Conf_Settings>");
    // A folder x inside bank1.bin makes that path a non-empty folder, which the image cannot
    // replace.
    if (r.file)
      test::write_file(project / r.file, r.content);
    else
      std::filesystem::create_directories(project / "bin" / "bank1.bin" / "x");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    window.show();
    QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::error);
    const std::string bank1 = (project / "bin" / "bank1.bin").string();
    // For the folder case, the message begins with the image's full path, so the expected text is
    // built from it.
    QCOMPARE(messages.last_text(), r.file ? std::string(r.german) : bank1 + r.german);
  }

  // Step 5 end to end: a real echo request to 127.0.0.1 and a stand-in
  // updater that records where it runs and what it was given.
  void update_device_end_to_end_with_a_stand_in_updater() {
    // Skipped where the system refuses an echo request to the loopback address, because this test
    // needs a real reply from it.
    if (echo_request("127.0.0.1") != EchoReply::data)
      QSKIP("this system does not let this user send an echo request to 127.0.0.1");
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "p");
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastproj><projectname>p</projectname></lastproj></Conf_Settings>");
    const auto updater = dir / "NetFlasher.exe";
    // The script written as NetFlasher.exe records its working folder and copies the
    // NetFlasher.xml beside it to seen.xml. It then sleeps half a second so the waiting dialog has
    // time to become modal.
    test::write_file(updater, "#!/bin/sh\nhere=$(dirname \"$0\")\npwd > \"$here/cwd\"\n"
                              "cp \"$here/NetFlasher.xml\" \"$here/seen.xml\"\nsleep 0.5\n");
    // owner_all makes the script executable by the test's user.
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(dir.path(), messages);
      window.show();
      TFBoot *boot = window.boot_dialog();
      QString waiting;
      // Runs when the wait dialog opens; 200 ms later it records whatever is modal, which must be
      // TFWaitUpdater while the script sleeps.
      boot->on_waiting = [&](TFWaitUpdater &w) {
        QTimer::singleShot(200, &w, [&] {
          if (QWidget *modal = QApplication::activeModalWidget())
            waiting = modal->objectName();
        });
      };
      QTimer::singleShot(0, [&] {
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(boot));
        const char *parts[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
          child<QLineEdit>(boot, qPrintable(QString("E_IP%1").arg(i + 1)))->setText(parts[i]);
        child<QComboBox>(boot, "CB_Update_Options")->setCurrentIndex(2);
        child<QCheckBox>(boot, "CB_Update_Option_Read_Back")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(boot, "Btn_Update"), Qt::LeftButton);
        QVERIFY(boot->isVisible()); // the dialog stays open after the update
        QTest::mouseClick(child<QPushButton>(boot, "Btn_Cancel"), Qt::LeftButton);
      });
      QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
      QVERIFY(messages.shown.empty());
      QCOMPARE(waiting, QString("TFWaitUpdater"));
      // The script ran in the test's own current folder, not in the folder where it lives.
      QCOMPARE(test::read_file_bytes(dir / "cwd"), std::filesystem::current_path().string() + "\n");
      auto seen = load_document(dir / "seen.xml");
      QVERIFY(seen.ok());
      // seen.xml holds the job the window wrote: the typed address, both images in order with full
      // paths, and read back 0 for each, since the box was cleared.
      QCOMPARE(QString(seen.root().child("IP_Address_Dev").text().get()), QString("127.0.0.1"));
      QStringList files;
      for (pugi::xml_node op : seen.root().child("Operations").children("Operation")) {
        files << QString(op.child("Ope_FileName").text().get());
        QCOMPARE(QString(op.child("Ope_Read_Back").text().get()), QString("0"));
      }
      const auto bin = dir / "PROJECTS" / "p" / "bin";
      QCOMPARE(files, QStringList({QString::fromStdString((bin / "bank1.bin").string()),
                                   QString::fromStdString((bin / "bank2.bin").string())}));
      QCOMPARE(std::filesystem::file_size(bin / "bank1.bin"), std::uintmax_t(2048));

      // The images sent are kept, so the next step 5 first says they are
      // unchanged; reopened, the dialog shows the choices of the last update.
      QVERIFY(std::filesystem::exists(bin / "last-update" / "bank2.bin"));
      QString review;
      // The second click finds the images unchanged against last-update, so TFUpdateReview is
      // modal first. Accepting it lets TFBoot open, and the nested check then finds the previous
      // choices restored before rejecting it.
      QTimer::singleShot(0, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(modal);
        review = modal->objectName();
        QTimer::singleShot(0, [&] {
          QCOMPARE(child<QComboBox>(boot, "CB_Update_Options")->currentIndex(), 2);
          QVERIFY(!child<QCheckBox>(boot, "CB_Update_Option_Read_Back")->isChecked());
          QCOMPARE(child<QLineEdit>(boot, "E_IP4")->text(), QString("1"));
          boot->reject();
        });
        modal->accept();
      });
      QTest::mouseClick(child<QPushButton>(&window, "Btn_CreateBin"), Qt::LeftButton);
      QCOMPARE(review, QString("TFUpdateReview"));
      window.close();
    }
    // The address used for the update is saved in Tessitor.xml when the window closes.
    auto d = load_document(dir / "Tessitor.xml");
    QCOMPARE(QString(d.root().child("lastipadd").child("ipaddress").text().get()),
             QString("127.0.0.1"));

    // After a restart: both parts and read back again, the address kept.
    TFTessitoreFirmWare window(dir.path(), messages);
    window.boot_dialog()->show();
    QCOMPARE(child<QComboBox>(window.boot_dialog(), "CB_Update_Options")->currentIndex(), 0);
    QVERIFY(child<QCheckBox>(window.boot_dialog(), "CB_Update_Option_Read_Back")->isChecked());
    QCOMPARE(child<QLineEdit>(window.boot_dialog(), "E_IP1")->text(), QString("127"));
    window.boot_dialog()->reject();
  }

  void steps_open_their_windows_when_a_configuration_is_active_data() {
    test::add_case_rows(step_windows, [](const StepWindow &s) { return s.button; });
  }

  void steps_open_their_windows_when_a_configuration_is_active() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "p" / "bin");
    test::write_file(
        dir / "Tessitor.xml",
        "<Conf_Settings><lastproj><projectname>p</projectname></lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    window.show();
    // Each row clicks one step button; the queued check records the modal dialog and rejects it.
    const StepWindow &step = test::case_row(step_windows);
    QString opened;
    QTimer::singleShot(0, [&] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        opened = modal->objectName();
        static_cast<QDialog *>(modal)->reject();
      }
    });
    QTest::mouseClick(child<QPushButton>(&window, step.button), Qt::LeftButton);
    QCOMPARE(opened, QString(step.window));
    QVERIFY(messages.shown.empty());
  }

  // An installed copy: its folders, its settings and the languages it was
  // shipped with, all in the places a desktop program uses, and the same
  // per-user folder as Qt's own AppDataLocation.
  void installed_copy_works_in_the_per_user_folder() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "usr/bin");
    test::write_file(dir / "usr/share/tessitor/LANGUAGE/Deutsch.lng", "STR0000 = Anfang\n");
    // The environment and application name are saved here and restored before any window is built,
    // because HOME and XDG_DATA_HOME are pointed into the temporary folder below.
    const QByteArray old_xdg = qgetenv("XDG_DATA_HOME"), old_home = qgetenv("HOME");
    const bool had_xdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString old_name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(data_folder_name);
    qputenv("HOME", QByteArray((dir / "home").c_str()));
    qunsetenv("XDG_DATA_HOME");
    // data_place_for gets the folder of an installed binary. Its data folder must equal Qt's
    // AppDataLocation both with XDG_DATA_HOME unset, where HOME decides, and with it set.
    const DataPlace via_home = data_place_for(dir / "usr/bin");
    QCOMPARE(QString::fromStdString(via_home.data_dir.string()),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    qputenv("XDG_DATA_HOME", QByteArray((dir / "xdg").c_str()));
    const DataPlace place = data_place_for(dir / "usr/bin");
    QCOMPARE(QString::fromStdString(place.data_dir.string()),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (had_xdg)
      qputenv("XDG_DATA_HOME", old_xdg);
    else
      qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", old_home);
    QCoreApplication::setApplicationName(old_name);

    // The settings are placed in the XDG data folder chosen above. Deutsch is then read from
    // usr/share/tessitor/LANGUAGE, since the per-user LANGUAGE folder starts empty.
    test::write_file(dir / "xdg/tessitor/Tessitor.xml",
                     "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                     "</Conf_Settings>");
    ScriptedMessages messages;
    {
      TFTessitoreFirmWare window(place, messages);
      for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY(std::filesystem::is_directory(dir / "xdg/tessitor" / name));
      QCOMPARE(label(&window, "L_Begin"), QString("Anfang"));
      // Setting Project_Name directly is enough for it to be saved on close.
      window.workspace().Project_Name = "Line 1";
      window.close();
    }
    QVERIFY(messages.shown.empty());
    auto d = load_document(dir / "xdg/tessitor/Tessitor.xml");
    QVERIFY(d.ok());
    QCOMPARE(QString(d.root().child("lastproj").child("projectname").text().get()),
             QString("Line 1"));
    // Nothing is written into the folder of the binary.
    QVERIFY(std::filesystem::is_empty(dir / "usr/bin"));
  }

  void change_language_reapplies_every_window() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    test::write_file(dir / "LANGUAGE" / "Deutsch.lng",
                     "STR0000 = Anfang\nSTR0100 = Neue Konfiguration\nSTR0200 = Offnen\n");
    Workspace &ws = window.workspace();
    ws.Language = "Deutsch";
    Select_Language(ws.Text_Table, ws.Language_Dir, ws.Language);
    // Select_Language fills the text table. Change_Language then applies it to the main window and
    // to the dialogs already built, as their titles show.
    window.Change_Language();
    QCOMPARE(label(&window, "L_Begin"), QString("Anfang"));
    QCOMPARE(window.new_project_dialog()->windowTitle(), QString("Neue Konfiguration"));
    QCOMPARE(window.open_conf_dialog()->windowTitle(), QString("Offnen"));
  }

  void new_configuration_dialog() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFNew_Project *dlg = window.new_project_dialog();
    // TFNew_Project is built together with the window and reused, so its size and texts can be
    // checked before it is first shown.
    QCOMPARE(dlg->size(), QSize(331, 162));
    QCOMPARE(dlg->windowTitle(), QString("Create New Configuration"));
    QCOMPARE(label(dlg, "L_SW_Desc"), QString("Create New Configuration"));
    QCOMPARE(label(dlg, "Label1"), QString("Name of the new Configuration"));
    QCOMPARE(child<QLineEdit>(dlg, "E_New_Proj")->toolTip(),
             QString("Insert here the name of new configuration"));
    auto *ok = child<QPushButton>(dlg, "Btn_OK");
    auto *cancel = child<QPushButton>(dlg, "Btn_Cancel");
    QCOMPARE(ok->text() + "|" + ok->toolTip(), QString("OK|Confirm the Name of new Configuration"));
    QCOMPARE(cancel->text() + "|" + cancel->toolTip(),
             QString("Cancel|Cancel the New Configuration"));
    dlg->show();
    auto *edit = child<QLineEdit>(dlg, "E_New_Proj");

    // Empty name refused, the dialog stays open.
    QTest::mouseClick(child<QPushButton>(dlg, "Btn_OK"), Qt::LeftButton);
    QCOMPARE(messages.last_text(), std::string("Error! Name Project is not valid"));
    QVERIFY(dlg->isVisible());

    // Enter on a refused name shows the refusal once.
    QTest::keyClick(edit, Qt::Key_Return);
    // The count includes the earlier refusal, so Return added exactly one message.
    QCOMPARE(messages.shown.size(), std::size_t(2));
    QVERIFY(dlg->isVisible());
    messages.shown.clear();

    // Enter in the field confirms, once: no second attempt on the folder it
    // has just created.
    QTest::keyClicks(edit, "Line 1");
    QTest::keyClick(edit, Qt::Key_Return);
    // Return accepts the dialog and creates the configuration. The empty message list shows there
    // was no second attempt, which would have met the folder just made.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QVERIFY(messages.shown.empty());
    QVERIFY(std::filesystem::is_directory(dir / "PROJECTS" / "Line 1" / "bin"));
    QCOMPARE(window.workspace().Project_Name, std::string("Line 1"));

    // The same name again: refused with 106, typed name kept.
    dlg->show();
    // Reopening the dialog clears the field; a refusal later keeps the typed name.
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, "Line 1");
    QTest::mouseClick(child<QPushButton>(dlg, "Btn_OK"), Qt::LeftButton);
    QCOMPARE(messages.last_text(),
             std::string("Error! Name project is not valid because directory already exists"));
    QCOMPARE(edit->text(), QString("Line 1"));
    dlg->reject();
  }

  void open_dialog_preselects_the_active_configuration() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "alpha");
    std::filesystem::create_directories(dir / "PROJECTS" / "BETA");
    test::write_file(dir / "PROJECTS" / "file.txt", "x");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    // "beta" active while the disk spells the folder "BETA" (as on a file
    // system that ignores case).
    activate_configuration(window.workspace(), "beta");
    TFOpenConf *dlg = window.open_conf_dialog();
    dlg->show();
    auto *list = child<QListWidget>(dlg, "ListBox1");
    QCOMPARE(list->count(), 2);
    // Only the two folders are listed, file.txt is not, and BETA is preselected because beta is
    // active.
    QCOMPARE(list->currentItem()->text(), QString("BETA"));
    QCOMPARE(dlg->Name_Conf(), std::string("BETA"));

    // Texts, and the list grows with the window while the buttons keep to
    // the bottom right.
    QCOMPARE(dlg->windowTitle(), QString("Open Configuration"));
    QCOMPARE(label(dlg, "L_SW_Desc"), QString("Open an Existing Configuration"));
    QCOMPARE(label(dlg, "Label1"), QString("List of Avaliable Configurations"));
    QCOMPARE(list->toolTip(), QString("Select from this list the configuration to open"));
    auto *ok = child<QPushButton>(dlg, "Btn_OK");
    auto *cancel = child<QPushButton>(dlg, "Btn_Cancel");
    QCOMPARE(ok->text() + "|" + ok->toolTip(), QString("OK|Open the Selected Configuration"));
    QCOMPARE(cancel->text() + "|" + cancel->toolTip(),
             QString("Cancel|Cancel open of Configuration"));
    QCOMPARE(dlg->size(), QSize(377, 351));
    // The Cancel button's distance from the bottom-right corner must stay fixed while the list
    // grows by the full 100 pixels each way.
    const QPoint from_corner = QPoint(dlg->width(), dlg->height()) - cancel->pos();
    const QSize list_size = list->size();
    dlg->resize(477, 451);
    QCOMPARE(QPoint(dlg->width(), dlg->height()) - cancel->pos(), from_corner);
    QCOMPARE(list->size(), list_size + QSize(100, 100));
    dlg->hide();
  }

  // A 64-character name is accepted and activated. Its label shows it shortened with an ellipsis
  // inside conf_frame, with the full name as the tool tip. The new-configuration field accepts at
  // most 64 characters.
  void long_names_are_elided_and_the_name_field_takes_64_characters() {
    test::TempDir dir;
    const std::string name(64, 'W');
    std::filesystem::create_directories(dir / "PROJECTS" / name);
    test::write_file(dir / "Tessitor.xml", "<Conf_Settings><lastproj><projectname>" + name +
                                               "</projectname></lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    QVERIFY(window.workspace().active());
    auto *shown = child<QLabel>(&window, "L_Name_Conf_L2");
    auto *frame = child<QFrame>(&window, "conf_frame");
    QVERIFY(shown->text() != QString::fromStdString(name));
    QVERIFY(shown->text().contains(QChar(0x2026)));
    QVERIFY(shown->geometry().right() <= frame->geometry().right());
    QCOMPARE(shown->toolTip(), QString::fromStdString(name));

    auto *edit = child<QLineEdit>(window.new_project_dialog(), "E_New_Proj");
    QTest::keyClicks(edit, QString(70, 'n'));
    QCOMPARE(edit->text(), QString(64, 'n'));
  }

  void icon_buttons_show_where_the_keyboard_is_data() {
    test::add_case_rows(icon_buttons, [](const char *name) { return name; });
  }

  void icon_buttons_show_where_the_keyboard_is() {
    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const char *name = test::case_row(icon_buttons);
    auto *b = child<QPushButton>(&window, name);
    // Each icon button must take focus by Tab, and focus must change how it is drawn: the grab
    // with focus elsewhere must differ from the grab with focus on it.
    QVERIFY(b->focusPolicy() & Qt::TabFocus);
    child<QPushButton>(&window, "Btn_New")->setFocus(Qt::TabFocusReason);
    QImage without = b->grab().toImage();
    b->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b));
    QVERIFY2(b->grab().toImage() != without, name);
  }

  void enter_or_a_double_click_in_the_open_dialog_opens_the_selection() {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "PROJECTS" / "alpha");
    std::filesystem::create_directories(dir / "PROJECTS" / "beta");
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    TFOpenConf *dlg = window.open_conf_dialog();
    auto *list = child<QListWidget>(dlg, "ListBox1");
    // The same dialog is used twice: a double click on alpha, then Return on beta. Each must close
    // the dialog as accepted, with Name_Conf set to that item.
    for (bool by_enter : {false, true}) {
      dlg->show();
      QVERIFY(QTest::qWaitForWindowExposed(dlg));
      QListWidgetItem *item = list->findItems(by_enter ? "beta" : "alpha", Qt::MatchExactly)[0];
      list->setCurrentItem(item);
      if (by_enter)
        QTest::keyClick(list, Qt::Key_Return);
      else {
        // A double click: a click, then the second press.
        QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      }
      QVERIFY2(!dlg->isVisible(), by_enter ? "Enter" : "double click");
      QCOMPARE(dlg->result(), int(QDialog::Accepted));
      QCOMPARE(dlg->Name_Conf(), item->text().toStdString());
    }
  }

  void captions_are_their_texts_and_dialogs_are_centred() {
    // Message boxes are titled with the program's name without it being the
    // application's display name, which the window system would append to
    // every caption.
    MessageBoxDialog boxes;
    QString box_title;
    QTimer::singleShot(0, [&] {
      if (QWidget *box = QApplication::activeModalWidget()) {
        box_title = box->windowTitle();
        box->close();
      }
    });
    // information runs modally; the queued check reads its title and closes it.
    boxes.information("x");
    QCOMPARE(box_title, QString("Tessitor"));
    QVERIFY(QGuiApplication::applicationDisplayName() != QString("Tessitor"));

    test::TempDir dir;
    ScriptedMessages messages;
    TFTessitoreFirmWare window(dir.path(), messages);
    // The window sits in the screen corner, so a dialog centred on it would fail the check below.
    // Each dialog must be centred on the screen's available area within two pixels.
    window.move(0, 0);
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromLatin1(Window_Title));
    QDialog *dialogs[] = {window.new_project_dialog(), window.open_conf_dialog()};
    for (QDialog *dlg : dialogs) {
      dlg->show();
      QVERIFY(QTest::qWaitForWindowExposed(dlg));
      QPoint centre = dlg->screen()->availableGeometry().center();
      QVERIFY2((dlg->frameGeometry().center() - centre).manhattanLength() <= 2,
               qPrintable(QString("%1 at %2,%3 %4x%5 on %6,%7")
                              .arg(dlg->objectName())
                              .arg(dlg->x())
                              .arg(dlg->y())
                              .arg(dlg->width())
                              .arg(dlg->height())
                              .arg(centre.x())
                              .arg(centre.y())));
      dlg->hide();
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
