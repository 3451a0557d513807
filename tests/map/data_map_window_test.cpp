/*
 * Tests the data-map window against a small project whose bytes are written, read, free or in
 * conflict. The checks cover cell colours, hover text, the findings list and its frame, opening
 * rows by double-click, saving pictures, the main window's build step and the command line's JSON
 * output. Fixture owns a temporary folder, a workspace pointed at it, scripted message answers and
 * the window, which is built last. Tests drive the picture with synthetic mouse events at cell
 * centres and read back grabbed pixels. The command-line and screenshot tests skip unless their
 * environment variable is set.
 */
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "common/messages.h"
#include "grid/grid_table_widget.h"
#include "i18n/text_table.h"
#include "map/data_map_format.h"
#include "map/data_map_review_dialog.h"
#include "map/data_map_window.h"
#include "support/examples.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

using namespace tessitor;

namespace {

// A configuration the checks accept. Bytes 0-1 written and read, 10-11 written, 20 read by nothing
// written (publish row 2), 30 read by a Set request (row 2) that nothing feeds.
const char *const topics_xml =
    "<MQTT_Set_Topic><MQTT_Publish>"
    "<row Topic='a' Retained='N' QoS='0' DataType='Int' Dimension='2' Position='0' Mnemonic='m'/>"
    "<row Topic='b' Retained='N' QoS='0' DataType='Int' Dimension='1' Position='20' Mnemonic='m'/>"
    "</MQTT_Publish><MQTT_Subscribe>"
    "<row Topic='s' QoS='0' DataType='Int' Dimension='2' Position='10' Template='$VALUE$'/>"
    "</MQTT_Subscribe></MQTT_Set_Topic>";
// The Get row at 0 with two bytes is "request row 1", which writes bytes 0-1. The Set row at 30
// with one byte is "request row 2", which reads byte 30, and nothing writes that byte.
const char *const requests_xml = "<SNMP_Manager_Access>"
                                 "<row Enable='Y' IP_Address='10.0.0.1' OID='1.3.1' Type='Int' "
                                 "Mode='Get' Position='0' Number_Bytes='2'/>"
                                 "<row Enable='Y' IP_Address='10.0.0.1' OID='1.3.2' Type='Int' "
                                 "Mode='Set' Position='30' Number_Bytes='1'/>"
                                 "</SNMP_Manager_Access>";

// Writes the three files the map reads into `dir`, which is a project folder below a fresh
// temporary directory; the same files serve the fixture, the main-window tests and the command
// line.
void write_configuration(const std::filesystem::path &dir) {
  test::write_file(dir / "ParGen.xml", "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL>"
                                       "<Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name>"
                                       "<NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>");
  test::write_file(dir / "MQTT_Set_Topic.xml", topics_xml);
  test::write_file(dir / "SNMP_Manager.xml", requests_xml);
}

// Members are built in declaration order: `dir` must come before `ws`, which takes its path, and
// `window` is only made in the constructor, after the workspace is set up.
struct Fixture {
  test::TempDir dir;
  Workspace ws{dir.path()};
  ScriptedMessages messages;
  std::unique_ptr<TFDataMap> window;

  // English texts are filled before the window exists, so captions and expected strings match.
  // `Set_Files` runs after `Project_Dir` is set, so later paths such as `ws.MQTT_Set_Topic_File`
  // point into PROJECTS/conf.
  Fixture() {
    Fill_English_Texts(ws.Text_Table);
    ws.Project_Dir = dir / "PROJECTS" / "conf";
    write_configuration(ws.Project_Dir);
    ws.Set_Files();
    window = std::make_unique<TFDataMap>(ws, messages);
  }
  // Fails if `FormShow` refuses to open. Otherwise it waits until the window is exposed, so that
  // grabs and mouse positions hit a laid-out picture.
  bool show() {
    if (!window->FormShow())
      return false;
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
  }
  // `cell_rect` is in logical pixels but the grabbed image is in device pixels. For example, at a
  // ratio of 2, a centre of (15,7) is sampled at (30,14).
  QColor drawn(int byte) const {
    const QImage image = window->picture()->grab().toImage();
    const QRect r = window->picture()->cell_rect(byte);
    return image.pixelColor(r.center() * image.devicePixelRatio());
  }
  // Sends a button-less move straight to the picture with `sendEvent`, so the hover text is
  // updated before this returns and no real cursor is needed.
  void move_to(int byte) const {
    DataMapPicture *p = window->picture();
    const QPointF at = p->cell_rect(byte).center();
    QMouseEvent move(QEvent::MouseMove, at, p->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p, &move);
  }
  void double_click(int byte) const {
    DataMapPicture *p = window->picture();
    QTest::mouseDClick(p, Qt::LeftButton, Qt::NoModifier, p->cell_rect(byte).center());
  }
};

// The expected colour is parsed from the same Latin-1 name the picture is drawn with, so the test
// follows any change to the palette.
QColor colour(ByteState s) {
  return QColor(QString::fromLatin1(byte_state_colour(s)));
}

} // namespace

class DataMapWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Each listed byte is checked twice: first the state the picture computed, then the colour
  // actually painted at the cell's centre.
  void cells_take_the_colour_of_their_state() {
    Fixture f;
    QVERIFY(f.show());
    const struct {
      int byte;
      ByteState state;
    } cells[] = {{0, ByteState::written_and_read},
                 {1, ByteState::written_and_read},
                 {10, ByteState::written},
                 {11, ByteState::written},
                 {20, ByteState::conflict},
                 {30, ByteState::conflict},
                 {2, ByteState::free},
                 {1439, ByteState::free}};
    // No finding is selected, so no frame covers a cell's middle.
    f.window->findings_list()->setCurrentRow(-1);
    // Bytes 20 and 30 are conflicts because each is read with no writer. Bytes 2 and 1439, the
    // last of the 1440, belong to no row.
    for (const auto &c : cells) {
      QCOMPARE(f.window->picture()->state(c.byte), c.state);
      QCOMPARE(f.drawn(c.byte), colour(c.state));
    }
    // The legend names the five states.
    for (int i = 0; i < 5; ++i)
      QCOMPARE(f.window->findChild<QLabel *>(QString("L_Legend_%1").arg(i))->text(),
               QString::fromStdString(byte_state_name(static_cast<ByteState>(i), f.ws.Text_Table)));
  }

  // The hover text starts with a "Byte n" line, lists writers before readers, and is copied to the
  // picture's tooltip while the list is short.
  void hovering_a_cell_lists_its_rows() {
    Fixture f;
    QVERIFY(f.show());
    f.move_to(0);
    QCOMPARE(f.window->hover_label()->text(),
             QString("Byte 0\nrequest row 1 writes bytes 0-1\npublish row 1 reads bytes 0-1"));
    QCOMPARE(f.window->picture()->toolTip(), f.window->hover_label()->text());
    f.move_to(5);
    QCOMPARE(f.window->hover_label()->text(),
             QString("Byte 5\nNothing writes or reads this byte."));

    // Forty rows on one byte: all listed, in a fixed place below the picture.
    std::string rows;
    // Forty one-byte subscribe rows all at byte 700 replace the topic file, so byte 700 gets forty
    // writers.
    for (int i = 0; i < 40; ++i)
      rows += "<row Topic='s' QoS='0' Dimension='1' Position='700' Template='$VALUE$'/>";
    test::write_file(f.ws.MQTT_Set_Topic_File, "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe>" +
                                                   rows + "</MQTT_Subscribe></MQTT_Set_Topic>");
    // The height is taken before `refresh` so that the long hover list can be shown not to grow
    // the window.
    const int height = f.window->height();
    f.window->refresh();
    f.move_to(700);
    // Forty newlines means the "Byte 700" heading plus one line for each of the 40 rows. For a
    // list this long the tooltip is left empty.
    QCOMPARE(f.window->hover_label()->text().count('\n'), 40);
    QVERIFY(f.window->hover_label()->text().endsWith("subscribe row 40 writes bytes 700-700"));
    QCOMPARE(f.window->picture()->toolTip(), QString());
    QCOMPARE(f.window->height(), height);
  }

  // Written bytes are 0, 1, 10 and 11 and read bytes are 0, 1, 20 and 30. That makes six distinct
  // bytes in use, so 1440 - 6 = 1434 are free.
  void findings_are_listed_and_a_selected_one_is_framed() {
    Fixture f;
    QVERIFY(f.show());
    QListWidget *list = f.window->findings_list();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(),
             QString("publish row 2: reads bytes 20-20, which nothing writes"));
    QCOMPARE(list->item(1)->text(),
             QString("request row 2: reads bytes 30-30, which nothing writes"));
    QCOMPARE(f.window->findChild<QLabel *>("L_Summary")->text(),
             QString("Bytes written: 4, read: 4, free: 1434 (of 1440)"));
    // The frame of a selected finding is drawn inside the cells' edge.
    list->setCurrentRow(1);
    // One pixel in from the top-left corner of cell 30 falls on the frame. Cell 20 belongs to the
    // other, unselected finding, so it keeps its plain conflict colour.
    const QImage image = f.window->picture()->grab().toImage();
    const QPoint inside = f.window->picture()->cell_rect(30).topLeft() + QPoint(1, 1);
    QCOMPARE(image.pixelColor(inside * image.devicePixelRatio()), QColor(Qt::black));
    const QPoint other = f.window->picture()->cell_rect(20).topLeft() + QPoint(1, 1);
    QCOMPARE(image.pixelColor(other * image.devicePixelRatio()), colour(ByteState::conflict));
  }

  // `Open_Row` stands in for the editor. It records the row, then rewrites the request file the
  // way a saved edit would, so that the window's redraw after the call can be checked.
  void double_click_opens_the_row_then_draws_the_map_again() {
    Fixture f;
    QVERIFY(f.show());
    std::vector<MapRow> opened;
    f.window->Open_Row = [&](const MapRow &row) {
      opened.push_back(row);
      // The editor saves a fix: the Set request now reads what request 1 writes.
      test::write_file(f.ws.SNMP_Manager_File,
                       "<SNMP_Manager_Access>"
                       "<row Enable='Y' IP_Address='10.0.0.1' OID='1.3' Mode='Get' Position='0' "
                       "Number_Bytes='2'/><row Enable='Y' IP_Address='10.0.0.1' OID='1.3' "
                       "Mode='Set' Position='10' Number_Bytes='2'/></SNMP_Manager_Access>");
    };
    // After the callback returns, the map is read again: the Set row now covers bytes 10-11, byte
    // 30 becomes free and one finding remains.
    f.double_click(30);
    QCOMPARE(opened, (std::vector<MapRow>{{MapTable::requests, 2}}));
    QCOMPARE(f.window->findings_list()->count(), 1);
    QCOMPARE(f.window->picture()->state(30), ByteState::free);
    QCOMPARE(f.window->picture()->state(10), ByteState::written_and_read);

    // A byte of several rows asks which; a free byte opens nothing.
    std::vector<MapRow> offered;
    // `Choose_Row` is only asked when a byte has several rows. Returning the last offered row
    // picks publish row 1 for byte 0.
    f.window->Choose_Row = [&](const std::vector<MapRow> &rows) {
      offered = rows;
      return std::optional<MapRow>(rows.back());
    };
    f.double_click(0);
    QCOMPARE(offered, (std::vector<MapRow>{{MapTable::requests, 1}, {MapTable::publish, 1}}));
    QCOMPARE(opened.back(), (MapRow{MapTable::publish, 1}));
    // Byte 700 has no rows in this configuration, so `opened` keeps its two entries.
    f.double_click(700);
    QCOMPARE(opened.size(), std::size_t(2));

    // A double-click on a finding opens its first row.
    QListWidget *list = f.window->findings_list();
    QCOMPARE(list->count(), 1); // publish row 2 reads byte 20, which nothing writes
    list->setCurrentRow(0);
    // The signal is emitted directly, so the finding's handler runs without locating the item on
    // screen.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(opened.back(), (MapRow{MapTable::publish, 2}));
  }

  // The main window reads Tessitor.xml, whose last project is "p", and so opens PROJECTS/p. Each
  // byte must open the editor for its table on the right tab and row.
  void the_main_window_opens_the_editor_on_the_row() {
    test::TempDir dir;
    write_configuration(dir / "PROJECTS" / "p");
    test::write_file(dir / "Tessitor.xml", "<Conf_Settings><lastproj><projectname>p</projectname>"
                                           "</lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare main(dir.path(), messages);
    main.show();
    TFDataMap *map = main.data_map_window();
    QVERIFY(map->FormShow());
    const struct {
      int byte;
      const char *window, *grid;
      int tab, row;
    } rows[] = {{10, "TFMQTT_Set_Topic", "ACG_Sub", 1, 1},
                {20, "TFMQTT_Set_Topic", "ACG_Pub", 0, 2},
                {30, "TFSNMPManagerAccess", "ACG_SNMP", -1, 2}};
    for (const auto &r : rows) {
      QString opened;
      // `tab` starts at -1, so an editor with no PageControl1, the SNMP window, compares equal to
      // its -1 entry.
      int tab = -1, row = 0;
      // Looks once the editor is shown and its row selected.
      QTimer::singleShot(50, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
          return;
        opened = modal->objectName();
        if (auto *tabs = modal->findChild<QTabWidget *>("PageControl1"))
          tab = tabs->currentIndex();
        if (auto *grid = modal->findChild<GridTableView *>(r.grid))
          row = grid->current_row();
        static_cast<QDialog *>(modal)->reject();
      });
      map->open_byte(r.byte);
      QCOMPARE(opened, QString(r.window));
      QCOMPARE(tab, r.tab);
      QCOMPARE(row, r.row);
    }
    QVERIFY(messages.shown.empty());
  }

  // Step 5: after the build and before the update dialog, the findings with
  // Continue and Cancel; none, no window.
  void step_5_shows_the_findings_before_the_update_dialog() {
    test::TempDir dir;
    const auto config = dir / "PROJECTS" / "p";
    write_configuration(config);
    test::write_file(dir / "Tessitor.xml", "<Conf_Settings><lastproj><projectname>p</projectname>"
                                           "</lastproj></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare main(dir.path(), messages);
    main.show();
    QStringList opened;
    int listed = 0;
    // Answers each modal window in turn: the review by `button`, the update
    // dialog by closing it.
    std::function<void(const char *)> answer = [&](const char *button) {
      QTimer::singleShot(0, &main, [&, button] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
          return;
        opened << modal->objectName();
        if (auto *review = qobject_cast<TFDataMapReview *>(modal)) {
          listed = review->LB_Findings->count();
          answer(nullptr);
          QTest::mouseClick(review->findChild<QPushButton *>(button), Qt::LeftButton);
        } else {
          static_cast<QDialog *>(modal)->reject();
        }
      });
    };
    answer("Btn_Cancel");
    QTest::mouseClick(main.findChild<QPushButton *>("Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(opened, QStringList{"TFDataMapReview"});
    QCOMPARE(listed, 2);
    // With Cancel, the image already exists, so the build finishes before the review is shown.
    QVERIFY(std::filesystem::exists(config / "bin" / "bank2.bin"));

    opened.clear();
    answer("Btn_Continue");
    QTest::mouseClick(main.findChild<QPushButton *>("Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"TFDataMapReview", "TFBoot"}));

    // The example configuration has no findings: straight to the update dialog.
    for (const char *name : {"ParGen.xml", "MQTT_Set_Topic.xml", "SNMP_Manager.xml"})
      std::filesystem::copy_file(test::demo_configuration() / name, config / name,
                                 std::filesystem::copy_options::overwrite_existing);
    opened.clear();
    answer(nullptr);
    QTest::mouseClick(main.findChild<QPushButton *>("Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(opened, QStringList{"TFBoot"});
    QVERIFY(messages.shown.empty());
  }

  // The topic file is cut off, so `exec` returns Rejected at once, with a single message naming
  // the file before the parser's text.
  void an_unreadable_configuration_keeps_the_window_closed() {
    Fixture f;
    test::write_file(f.ws.MQTT_Set_Topic_File, "<MQTT_Set_Topic><MQTT_Publish>");
    QCOMPARE(f.window->exec(), int(QDialog::Rejected));
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY(f.messages.last_text().rfind("The data map cannot be drawn: MQTT_Set_Topic.xml: ", 0) ==
            0);
  }

  // `messages.file` answers the save dialog with a name that has no extension, and the saved file
  // is map.png. The PNG is twice the widget's size in each direction.
  void pictures_are_saved_as_png_or_svg() {
    Fixture f;
    QVERIFY(f.show());
    const auto png = f.dir / "map.png", svg = f.dir / "map.svg";
    f.messages.file = f.dir / "map";
    f.window->Btn_Save_PictureClick();
    QVERIFY(test::read_file_bytes(png).rfind("\x89PNG", 0) == 0);
    QImage image(QString::fromStdString(png.string()));
    QCOMPARE(image.size(), f.window->findChild<QWidget *>("W_Picture")->size() * 2);
    QVERIFY(f.window->save_picture(QString::fromStdString(svg.string())));
    QVERIFY(test::read_file_bytes(svg).find("<svg") != std::string::npos);
    // A folder in the way is reported.
    QVERIFY(!f.window->save_picture(QString::fromStdString((f.dir / "no" / "x.png").string())));
    QVERIFY(f.messages.last_text().rfind("The picture could not be saved: ", 0) == 0);
  }

  // tessitor-cli map --json on the example configuration, read back by a
  // JSON reader.
  void cli_json_of_the_example_configuration() {
    // Runs the command line given in TESSITOR_CLI on the example configuration, allowing 30
    // seconds, and reads back its standard output.
    const QByteArray cli = qgetenv("TESSITOR_CLI");
    if (cli.isEmpty())
      QSKIP("TESSITOR_CLI is not set");
    QProcess p;
    p.start(QString::fromLocal8Bit(cli),
            {"map", "--json", QString::fromStdString(test::demo_configuration().string())});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject o = doc.object();
    QCOMPARE(o.value("size").toInt(), 1440);
    QCOMPARE(o.value("findings").toArray().size(), 0);
    const QJsonArray writers = o.value("writers").toArray();
    // Writers come in an order in which index 5 is subscribe row 2. Its template's references span
    // bytes 42-44 rather than a position and dimension.
    QCOMPARE(writers.size(), 7); // four Get requests, three subscribe topics
    // Subscribe row 2 as the image stores it: its template's byte references.
    const QJsonObject sub2 = writers.at(5).toObject();
    QCOMPARE(sub2.value("table").toString(), QString("subscribe"));
    QCOMPARE(sub2.value("row").toInt(), 2);
    QCOMPARE(sub2.value("first").toInt(), 42);
    QCOMPARE(sub2.value("last").toInt(), 44);
    const QJsonArray readers = o.value("readers").toArray();
    QCOMPARE(readers.size(), 5); // one Set request, four publish topics
    QCOMPARE(readers.at(0).toObject().value("table").toString(), QString("requests"));
    QCOMPARE(readers.at(0).toObject().value("row").toInt(), 5);

    // And a configuration with findings: every field of a finding.
    test::TempDir dir;
    write_configuration(dir.path());
    // `--strict` makes findings set exit code 1. The JSON still lists both findings, and the
    // second matches the window's second list entry field by field.
    p.start(QString::fromLocal8Bit(cli),
            {"map", "--json", "--strict", QString::fromStdString(dir.path().string())});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QJsonArray findings =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("findings").toArray();
    QCOMPARE(findings.size(), 2);
    const QJsonObject f = findings.at(1).toObject();
    QCOMPARE(f.value("kind").toString(), QString("read-not-written"));
    QCOMPARE(f.value("rows").toArray().size(), 1);
    QCOMPARE(f.value("rows").toArray().at(0).toObject().value("table").toString(),
             QString("requests"));
    QCOMPARE(f.value("rows").toArray().at(0).toObject().value("row").toInt(), 2);
    QCOMPARE(f.value("first").toInt(), 30);
    QCOMPARE(f.value("last").toInt(), 30);
    QCOMPARE(f.value("message").toString(),
             QString("request row 2: reads bytes 30-30, which nothing writes"));
  }

  // With TESSITOR_SCREENSHOT_DIR set, the window on the example
  // configuration and on one with every kind of finding is saved there as
  // pictures (for the documentation).
  void screenshots() {
    // Writes PNGs for documentation only when TESSITOR_SCREENSHOT_DIR is set.
    const QByteArray out = qgetenv("TESSITOR_SCREENSHOT_DIR");
    if (out.isEmpty())
      QSKIP("TESSITOR_SCREENSHOT_DIR is not set");
    // Each shot builds a fresh Fixture and then points it at `config` with `Set_Files` again. The
    // pause lets the hover over byte 42 or byte 12 be painted before the grab.
    const auto take = [&](const std::filesystem::path &config, const char *name) {
      Fixture f;
      f.ws.Project_Dir = config;
      f.ws.Set_Files();
      QVERIFY(f.show());
      f.window->resize(f.window->sizeHint());
      f.move_to(config == test::demo_configuration() ? 42 : 12);
      QTest::qWait(100);
      f.window->grab().save(QString::fromLocal8Bit(out) + "/" + name);
    };
    take(test::demo_configuration(), "data-map-example.png");
    test::TempDir dir;
    // A project with Get, Trap and Set requests, publish topics, and a subscribe template using
    // byte references, built to give the findings picture.
    test::write_file(dir / "ParGen.xml", "<Par_Gen/>");
    test::write_file(
        dir / "MQTT_Set_Topic.xml",
        "<MQTT_Set_Topic><MQTT_Publish>"
        "<row Topic='t' Retained='N' QoS='0' Dimension='4' Position='10' Mnemonic='m'/>"
        "<row Topic='u' Retained='N' QoS='0' Dimension='4' Position='200' Mnemonic='m'/>"
        "<row Topic='v' Retained='N' QoS='0' Dimension='2' Position='96' Mnemonic='m'/>"
        "</MQTT_Publish><MQTT_Subscribe>"
        "<row Topic='s' QoS='0' Dimension='4' Position='50' Template='$VALUE$'/>"
        "<row Topic='w' QoS='0' Dimension='2' Position='0' Template='@I768.8@ @I776.8@'/>"
        "</MQTT_Subscribe></MQTT_Set_Topic>");
    test::write_file(
        dir / "SNMP_Manager.xml",
        "<SNMP_Manager_Access>"
        "<row IP_Address='10.0.0.1' OID='1.3' Mode='Get' Position='10' Number_Bytes='2'/>"
        "<row IP_Address='10.0.0.1' OID='1.3' Mode='Get' Position='52' Number_Bytes='4'/>"
        "<row IP_Address='10.0.0.1' OID='1.3' Mode='Trap' Position='300' Number_Bytes='8'/>"
        "<row IP_Address='10.0.0.1' OID='1.3' Mode='Set' Position='50' Number_Bytes='2'/>"
        "</SNMP_Manager_Access>");
    take(dir.path(), "data-map-findings.png");

    // The main window with the map's button beside the steps.
    test::TempDir place;
    ScriptedMessages messages;
    // The main window is started on an empty folder, so it has no last project.
    TFTessitoreFirmWare main(place.path(), messages);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.grab().save(QString::fromLocal8Bit(out) + "/main-window.png");
  }
};

QTEST_MAIN(DataMapWindowTest)
#include "data_map_window_test.moc"
