/*
 * Drives the SNMP manager request window through Qt Test the way a user would. Each test builds a
 * Fixture with a temporary workspace and scripted message boxes, may write an XML document of
 * request rows, shows the window, then clicks buttons, types keys or edits cells through the grid
 * model. The checks read back grid cells, the model's display and check states, focus, the
 * messages shown and the bytes of the file on disk. Table-driven tests pair a slot ending in
 * _data, which adds one case per array entry, with a slot that fetches its entry through
 * test::case_row. ScriptedMessages answers questions from its answers list or its fallback, and
 * returns its file member from file prompts.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "grid/grid_ops.h"
#include "grid/grid_table_widget.h"
#include "mqtt/mqtt_set_topic_window.h"
#include "snmp/request_document.h"
#include "snmp/snmp_manager_access_window.h"
#include "support/case_rows.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "widgets/grid_editor_panel_widget.h"
#include "workspace/workspace.h"

using namespace tessitor;

namespace {

// Members are built in declaration order: the workspace is made from the temp dir's path, and the
// window is made last on the finished workspace. Destruction runs in reverse, so the window goes
// before the workspace and message boxes it was given.
struct Fixture {
  test::TempDir dir;
  Workspace ws{dir.path()};
  ScriptedMessages messages;
  std::unique_ptr<TFSNMPManagerAccess> window;

  // English texts are loaded so captions and hints can be compared with the English strings below.
  // The project folder is created before Set_Files, and the malformed-document test later looks in
  // Project_Dir for the copy set aside.
  Fixture() {
    Fill_English_Texts(ws.Text_Table);
    ws.Project_Dir = dir / "PROJECTS" / "conf";
    std::filesystem::create_directories(ws.Project_Dir);
    ws.Set_Files();
    window = std::make_unique<TFSNMPManagerAccess>(ws, messages);
  }
  // Writes the document (when given) and shows the window on it.
  bool show(const std::string &xml = {}) {
    // With no text, nothing is written, so a second show() rereads whatever is already on disk.
    if (!xml.empty())
      test::write_file(ws.SNMP_Manager_File, xml);
    // A false FormShow makes show() fail before anything is shown. Waiting until the window is
    // active lets the key clicks that follow reach it.
    if (!window->FormShow())
      return false;
    window->show();
    QApplication::setActiveWindow(window.get());
    return QTest::qWaitForWindowActive(window.get());
  }
  // Types as a user does: each key goes to the control that has the keyboard.
  static void type(const char *text) {
    // The focus widget is looked up again for each key, because the first key typed on a grid cell
    // can open an editor, which then has the focus.
    for (; *text; ++text)
      QTest::keyClick(QApplication::focusWidget(), *text);
  }
  QPushButton *button(const char *name) const {
    auto *b = window->findChild<QPushButton *>(name);
    // qFatal stops the whole run, so a renamed button is reported by name rather than as a null
    // pointer dereference.
    if (!b)
      qFatal("no button %s", name);
    return b;
  }
  void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
  // Rows are numbered from 1 and columns are the rq_ grid columns; the returned reference points
  // into the window's own grid.
  const std::string &cell(int r, int c) const { return window->grid().cell(r, c); }
  // Changes a cell as an edit does, through the grid's model.
  void set(int r, int c, const std::string &value) const {
    // Going through change() lets the model tell the view, so the edit is seen the same way a
    // typed one is.
    window->table()->grid_model()->change([&](Grid &g) { g.cell(r, c) = value; });
  }
  QString shown(int r, int c) const {
    GridTableModel *m = window->table()->grid_model();
    // The model's rows start at 0, so grid row r is model row r - 1, and model_column maps a grid
    // column to its place in the view; shown(1, rq_conversion) reads model row 0.
    return m->data(m->index(r - 1, m->model_column(c)), Qt::DisplayRole).toString();
  }
};

std::string valid_row(int i) {
  return "<row IP_Address=\"10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) +
         "\" Version=\"2\" OID=\"1.3.6.1." + std::to_string(i) +
         "\" Type=\"Int\" Mode=\"Get\" Number_Bytes=\"4\" Mnemonic=\"m" + std::to_string(i) +
         "\"/>";
}

std::string document(int rows) {
  // Rows are numbered from 1, so grid row r carries mnemonic m<r>. The same string also serves as
  // the expected file bytes, to prove nothing was saved.
  std::string xml = "<SNMP_Manager_Access>";
  for (int i = 1; i <= rows; ++i)
    xml += valid_row(i);
  return xml + "</SNMP_Manager_Access>";
}

// `rows` valid rows, then one whose OID breaks a field rule.
std::string document_with_faulty_row(int rows) {
  // The faulty row goes in before the closing tag, so it becomes row rows + 1 (301 for 300 valid
  // rows). Its OID has an empty part between the two dots.
  std::string xml = document(rows);
  xml.insert(xml.rfind("</"), "<row IP_Address=\"10.1.1.1\" Version=\"2\" OID=\"1..3\" "
                              "Type=\"Int\" Mode=\"Get\" Number_Bytes=\"4\"/>");
  return xml;
}

// Every column's title, header hint and editor, and every button's caption
// and hint, written out by hand.
using K = ColumnKind;
// One expected column: the header text, the header hint, the editor kind and the list of choices
// its editor offers.
struct Column {
  const char *title;
  const char *hint;
  K kind;
  std::vector<std::string> items;
};
// Entries follow the model's column order, so the index of an entry is its model column.
const Column expected_columns[] = {
    {"Enable", "Enable or Disable the Rule for the SNMP Manager", K::check_box, {}},
    {"IP Address", "IP Address of SNMP device where to send the request", K::text, {}},
    {"Version", "Select the Version od SNMP in use", K::drop_down, {"1", "2", "3"}},
    {"Community Name", "Community Name", K::edit_combo, {"Meadow", "Harbour"}},
    {"OID", "Object Identifier", K::text, {}},
    {"Type", "Type of data of request", K::drop_down, {"String", "Int"}},
    {"Mode", "Type of request to be done", K::drop_down, {"Get", "Set", "Trap"}},
    {"OnChange", "Enable the Request When a Byte Change Value", K::check_box, {}},
    {"OnCMD", "Enable the Request When Write the Modbus Register Linked", K::check_box, {}},
    {"OnTimer", "Enable the Request on Timer", K::check_box, {}},
    {"Time", "Time in Milliseconds to Wait Between Two Request", K::text, {}},
    {"Position", "Insert the Index of Internal Data Array", K::drop_down, {}},
    {"Num Bytes", "Number of Byte in the Request SNMP", K::text, {}},
    {"Conversion",
     "Enable the data conversion",
     K::drop_down,
     {"None", "Float", "Float * 10", "Float * 100"}},
    {"Cancel", "Enable/Disable Cancel Data if no answer from Agent", K::check_box, {}},
    {"User", "User Name of Version 3 Device (Max 15 characters)", K::text, {}},
    {"Auth Pass", "Authority Password (Max 15 characters)", K::text, {}},
    {"Priv Pass", "Privacy Password (Max 15 characters)", K::text, {}},
    {"Security Level",
     "Select the Security Level",
     K::drop_down,
     {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"}},
    {"Auth Mode",
     "Select the Authority Mode (only if Security Level is set to \"Auth No Priv\" or "
     "\"Auth Priv\"",
     K::drop_down,
     {"MD5", "SHA"}},
    {"Priv Mode",
     "Select the Privacy Mode (only if Security Level is set to \"Auth Priv\"",
     K::drop_down,
     {"DES", "AES"}},
    {"Mnemonic", "Description of the SNMP Request", K::text, {}},
};

// Each entry holds the button's object name, its caption and its hint, in that order.
const char *const expected_buttons[][3] = {
    {"Btn_OK", "OK", "Confirm and Save the current configuration of SNMP Manager Request"},
    {"Btn_Cancel", "Cancel", "Exit and Discard the current configuration"},
    {"Btn_DelRow", "Delete Row", "Cancel the selected row"},
    {"Btn_InsRow", "Insert Row", "Insert a new row"},
    {"Btn_CopyRow", "Copy Row", "Copy all the fields of the selected row"},
    {"Btn_PasteRow", "Paste Row", "Paste the fields in the selected row"},
    {"Btn_TestRequest", "Test Request",
     "Send the request of the selected row to its agent and show the answer"},
    {"Btn_ExportCSV", "Export CSV...", "Write this table to a CSV file for a spreadsheet program"},
    {"Btn_ImportCSV", "Import CSV...",
     "Fill this table from a CSV file; every row is checked before anything changes"},
};

// The order matters to the tests that click these in turn: Copy Row comes before Paste Row, so the
// paste has a row to use.
const char *const row_buttons[] = {"Btn_CopyRow", "Btn_PasteRow", "Btn_DelRow", "Btn_InsRow"};

// "close box" is handled by calling close() on the window, which sends it the same close event as
// the title bar button.
const char *const ways_to_close[] = {"Esc", "Btn_Cancel", "close box"};

} // namespace

// Qt Test runs each private slot as a test in declaration order, and runs a slot named with _data
// first to supply that test's cases. Each test builds its own Fixture, so no state carries over
// between them.
class SnmpManagerAccessWindowTest : public QObject {
  Q_OBJECT

private slots:
  void texts_columns_and_empty_table() {
    Fixture f;
    // The table still has all 512 rows when there is no document.
    QVERIFY(f.show()); // no document yet
    QCOMPARE(f.window->windowTitle(), QString("Set SNMP Manager Access"));
    QCOMPARE(f.window->findChild<QLabel *>("L_SW_Desc")->text(),
             QString("Set SNMP Manager Access"));
    QCOMPARE(f.window->findChild<QLabel *>("L_SW_Code")->text(), QString("CT40210"));
    QCOMPARE(f.button("Btn_InsRow")->text(), QString("Insert Row"));
    QCOMPARE(f.button("Btn_OK")->toolTip(),
             QString("Confirm and Save the current configuration of SNMP Manager Request"));

    GridTableView *view = f.window->table();
    QCOMPARE(view->objectName(), QString("ACG_SNMP"));
    GridTableModel *m = view->grid_model();
    // The table is always 512 rows by 22 columns, whether or not there is any data.
    QCOMPARE(m->rowCount(), 512);
    QCOMPARE(m->columnCount(), 22);
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Enable"));
    QCOMPARE(m->headerData(13, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Conversion"));
    QCOMPARE(m->headerData(21, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Mnemonic"));
    QCOMPARE(m->headerData(11, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Insert the Index of Internal Data Array"));
    // The vertical header counts from 1, so model row 511 is labelled 512.
    QCOMPARE(m->headerData(511, Qt::Vertical, Qt::DisplayRole).toInt(), 512);
    for (int r : {1, 512}) {
      // Empty rows start with Enable checked, both at the top and at the bottom of the table.
      QCOMPARE(m->data(m->index(r - 1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
      QCOMPARE(f.cell(r, rq_ip_address), std::string());
    }
    QVERIFY(f.messages.shown.empty());
    QVERIFY(view->hasFocus());

    // The Position editor offers the 1440 positions.
    view->set_current_cell(3, rq_position);
    view->edit(view->currentIndex());
    auto *combo = view->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    // The positions run from 0: 1440 items whose last text is "1439".
    QCOMPARE(combo->count(), 1440);
    QCOMPARE(combo->itemText(1439), QString("1439"));
    // The window goes with this editor still open: it must not write into the
    // grid it is taking down.
  }

  // The counts and the row numbers; each column and button is a row below.
  void columns_and_buttons_as_the_user_sees_them() {
    Fixture f;
    QVERIFY(f.show());
    GridTableModel *m = f.window->table()->grid_model();
    QCOMPARE(m->columnCount(), 22);
    // Only the column headers carry hints; the row numbers have none.
    QVERIFY(m->headerData(0, Qt::Vertical, Qt::ToolTipRole).isNull());
    // Nine buttons, one for each entry in expected_buttons.
    QCOMPARE(f.window->findChildren<QPushButton *>().size(), qsizetype(9));
  }

  void column_as_the_user_sees_it_data() {
    // The lambda gives each case its tag, here the column title.
    test::add_case_rows(expected_columns, [](const Column &c) { return c.title; });
  }
  void column_as_the_user_sees_it() {
    const Column &want = test::case_row(expected_columns);
    // case_row returns a reference into the array, so the pointer difference is the entry's index.
    // The Position entry, the twelfth, gives j = 11.
    const int j = static_cast<int>(&want - expected_columns);
    Fixture f;
    QVERIFY(f.show());
    GridTableModel *m = f.window->table()->grid_model();
    // grid_column maps model column j back to the grid's own column.
    const GridColumn &col = f.window->grid().column(m->grid_column(j));
    QCOMPARE(m->headerData(j, Qt::Horizontal, Qt::DisplayRole).toString(), QString(want.title));
    QCOMPARE(m->headerData(j, Qt::Horizontal, Qt::ToolTipRole).toString(), QString(want.hint));
    QVERIFY2(col.kind == want.kind, want.title);
    // Grid columns are numbered from 1 in the same order, so j + 1 is the grid column. The
    // Position entry lists no items; its 1440 choices are checked in the Position tests.
    if (j + 1 != rq_position)
      QCOMPARE(col.items, want.items);
    // Data cells and the row numbers carry no hint.
    QVERIFY(m->data(m->index(0, j), Qt::ToolTipRole).isNull());
  }

  void button_as_the_user_sees_it_data() {
    test::add_case_rows(expected_buttons, [](const char *const(&b)[3]) { return b[0]; });
  }
  void button_as_the_user_sees_it() {
    const auto &b = test::case_row(expected_buttons);
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.button(b[0])->text(), QString(b[1]));
    QCOMPARE(f.button(b[0])->toolTip(), QString(b[2]));
  }

  void every_showing_puts_the_focus_in_the_grid() {
    Fixture f;
    QVERIFY(f.show(document(2)));
    // Focus on a button and the current cell on row 2 are set up only to be undone by the next
    // showing.
    f.button("Btn_Cancel")->setFocus();
    f.window->table()->set_current_cell(2, rq_oid);
    f.click("Btn_Cancel");
    QVERIFY(!f.window->isVisible());
    // Shown again without text, so the same document is reread from disk.
    QVERIFY(f.show());
    QVERIFY(f.window->table()->hasFocus());
    // Every showing starts on row 1 with the grid focused, even though row 2 was current before
    // Cancel.
    QCOMPARE(f.window->table()->current_row(), 1);
  }

  void load_shows_missing_values() {
    Fixture f;
    QVERIFY(f.show("<SNMP_Manager_Access><row IP_Address=\"1.2.3.4\" Enable=\"N\"/>"
                   "</SNMP_Manager_Access>"));
    // Conversion is absent from the row yet shows "None", and the absent On_Timer reads "N".
    QCOMPARE(f.shown(1, rq_conversion), QString("None"));
    QCOMPARE(f.cell(1, rq_enable), std::string("N"));
    QCOMPARE(f.cell(1, rq_on_timer), std::string("N"));
    // Row 2 is not in the document, so it keeps the default Enable of "Y".
    QCOMPARE(f.cell(2, rq_enable), std::string("Y"));
  }

  void boxes_show_what_the_device_gets() {
    Fixture f;
    // Enable is sent for " y "; a timer only for an untrimmed "Y" or "y".
    QVERIFY(f.show("<SNMP_Manager_Access><row IP_Address=\"1.2.3.4\" Enable=\" y \" "
                   "On_Timer=\" Y\" On_Change=\"y\"/></SNMP_Manager_Access>"));
    GridTableModel *m = f.window->table()->grid_model();
    auto state = [&](int c) {
      // Reads the check state of grid row 1 (model row 0) in grid column c.
      return m->data(m->index(0, m->model_column(c)), Qt::CheckStateRole).toInt();
    };
    QCOMPARE(state(rq_enable), int(Qt::Checked));
    QCOMPARE(state(rq_on_timer), int(Qt::Unchecked));
    QCOMPARE(state(rq_on_change), int(Qt::Checked));
  }

  void insert_row_5_moves_the_rows_below_down() {
    Fixture f;
    // All 512 rows are filled, so inserting a row pushes the last row, m512, off the end.
    QVERIFY(f.show(document(512)));
    f.window->table()->set_current_cell(5, rq_oid);
    f.click("Btn_InsRow");
    QCOMPARE(f.cell(4, rq_mnemonic), std::string("m4"));
    QCOMPARE(f.cell(5, rq_enable), std::string("Y"));
    // Column 1 is Enable, which the new row gets as "Y"; every other column, from 2 to the last,
    // is empty.
    for (int c = 2; c <= request_column_count; ++c)
      QCOMPARE(f.cell(5, c), std::string());
    QCOMPARE(f.cell(6, rq_mnemonic), std::string("m5"));
    // Every row from 5 down moves one place: the old row 511 is now row 512.
    QCOMPARE(f.cell(512, rq_mnemonic), std::string("m511"));
    // The view's model shows the moved row too, not only the grid.
    QCOMPARE(f.shown(6, rq_mnemonic), QString("m5"));
    QVERIFY(f.messages.shown.empty());
  }

  void csv_export_and_import_go_through_the_prompts() {
    Fixture f;
    QVERIFY(f.show(document(3)));
    using Prompt = ScriptedMessages::PromptKind;
    // The prompt returns this path; because it has no extension, the export writes requests.csv.
    f.messages.file = f.dir / "requests"; // a name without extension gets ".csv"
    f.click("Btn_ExportCSV");
    // asked records each prompt the window opened; the last one must be a save-file prompt.
    QCOMPARE(f.messages.asked.back().kind, Prompt::save_file);
    const auto written = f.dir / "requests.csv";
    QVERIFY(std::filesystem::is_regular_file(written));

    // Row 1 deleted, then the file imported over the table as one undo step.
    f.window->table()->set_current_cell(1, rq_ip_address);
    // The Yes confirms the delete; row 1 then holds m2.
    f.messages.answers = {Answer::yes};
    f.click("Btn_DelRow");
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m2"));
    f.messages.file = written;
    // This Yes answers the question the import asks before it replaces the table.
    f.messages.answers = {Answer::yes};
    f.click("Btn_ImportCSV");
    QCOMPARE(f.messages.asked.back().kind, Prompt::open_file);
    QCOMPARE(f.messages.asked.back().folder, f.dir.path()); // where the last CSV file was
    QCOMPARE(f.messages.last_text(), std::string("3 rows imported."));
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m1"));
    // A single Ctrl+Z undoes the whole import and returns to the table as it was after the delete,
    // with m2 in row 1.
    QTest::keyClick(f.window->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m2"));

    // A cancelled prompt changes nothing and says nothing.
    f.messages.file.reset();
    const std::size_t shown = f.messages.shown.size();
    f.click("Btn_ImportCSV");
    QCOMPARE(f.messages.shown.size(), shown);
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m2"));
    // Neither export, delete, import nor undo saved the document; the file still has the three
    // original rows.
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), document(3));
  }

  void delete_row_asks_first() {
    Fixture f;
    QVERIFY(f.show(document(6)));
    f.window->table()->set_current_cell(2, rq_ip_address);
    // The first delete gets No and leaves row 2 as it was; the second gets Yes.
    f.messages.answers = {Answer::no, Answer::yes};
    f.click("Btn_DelRow");
    QCOMPARE(f.messages.last_text(), std::string("Are you sure to delete the Row number 2"));
    QCOMPARE(f.cell(2, rq_mnemonic), std::string("m2"));
    f.click("Btn_DelRow");
    // After the delete, rows move up one place: m3 moves to row 2, m6 to row 5, and row 6 is left
    // empty.
    QCOMPARE(f.cell(2, rq_mnemonic), std::string("m3"));
    QCOMPARE(f.cell(5, rq_mnemonic), std::string("m6"));
    QCOMPARE(f.cell(6, rq_ip_address), std::string());
  }

  void copy_here_and_paste_into_a_topic_grid() {
    Fixture f;
    QVERIFY(f.show(document(3)));
    GridTableView *view = f.window->table();

    view->set_current_cell(5, 1);
    // The copy flag belongs to this showing, so pasting before any Copy Row gives an error.
    f.click("Btn_PasteRow"); // nothing copied during this showing
    QCOMPARE(f.messages.last_text(), std::string("Error!!! Copy a valid row before Paste it"));

    view->set_current_cell(2, rq_mnemonic);
    f.click("Btn_CopyRow");
    QVERIFY(f.window->Do_Copy_SNMP());
    // The copied row sits in the workspace, one string per column, indexed from 0; the mnemonic is
    // at rq_mnemonic - 1.
    QCOMPARE(f.ws.Row_Clipboard.size(), std::size_t(22));
    QCOMPARE(f.ws.Row_Clipboard[rq_mnemonic - 1], std::string("m2"));

    // The topic window, whose own copy flag is set, refuses the request row:
    // its tables have other columns.
    TFMQTT_Set_Topic topics(f.ws, f.messages);
    QVERIFY(topics.FormShow());
    // Copying in the topic window sets its own copy flag; the SNMP copy that follows puts a
    // 22-cell request row in the shared clipboard.
    topics.panel()->Btn_CopyRowClick();
    QVERIFY(topics.Do_Copy_Pub());
    f.click("Btn_CopyRow");
    std::string publish_row_1 = topics.document().publish.cell(1, 1);
    topics.panel()->Btn_PasteRowClick();
    QCOMPARE(f.messages.last_text(),
             std::string("Error in the Copy values!!! Copy a valid row before Paste it"));
    // The refused paste leaves the topic grid's first cell as it was.
    QCOMPARE(topics.document().publish.cell(1, 1), publish_row_1);
    // A grid of as many columns takes it.
    Grid same(std::vector<GridColumn>(22, shown_column("c", ColumnKind::text, -1, -1)), 4);
    QVERIFY(Paste_Grid_Row(same, 1, true, f.ws.Row_Clipboard, f.messages, f.ws.Text_Table));
    QCOMPARE(same.cell(1, rq_mnemonic), std::string("m2"));

    // Back in this window: into an empty row without asking, over a used one
    // only after Yes.
    view->set_current_cell(4, 1);
    // Row 4 is empty, so the paste asks nothing and no message is added.
    std::size_t before = f.messages.shown.size();
    f.click("Btn_PasteRow");
    QCOMPARE(f.messages.shown.size(), before);
    QCOMPARE(f.cell(4, rq_mnemonic), std::string("m2"));
    view->set_current_cell(1, 1);
    // No leaves row 1's m1 in place after the overwrite question.
    f.messages.answers = {Answer::no};
    f.click("Btn_PasteRow");
    QCOMPARE(f.messages.last_text(),
             std::string("Row Already used. Do you want to overwrite the values?"));
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m1"));

    // A new showing forgets the copy.
    QVERIFY(f.window->FormShow());
    QVERIFY(!f.window->Do_Copy_SNMP());
  }

  void tab_goes_along_the_buttons_as_they_stand() {
    Fixture f;
    QVERIFY(f.show(document(2)));
    // The expected Tab order, which is also the buttons' left-to-right order on screen.
    const char *order[] = {"Btn_DelRow",    "Btn_InsRow",      "Btn_CopyRow",
                           "Btn_PasteRow",  "Btn_TestRequest", "Btn_ExportCSV",
                           "Btn_ImportCSV", "Btn_OK",          "Btn_Cancel"};
    // TabFocusReason gives focus the way Tab would, so the walk starts on the first button.
    f.button(order[0])->setFocus(Qt::TabFocusReason);
    for (const char *name : order) {
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
      // Each Tab must land on the next name; after Btn_Cancel, where it lands is not checked.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Left to right on screen, in the same order.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
      QVERIFY2(f.button(order[i])->mapTo(f.window.get(), QPoint()).x() <
                   f.button(order[i + 1])->mapTo(f.window.get(), QPoint()).x(),
               order[i]);
  }

  void ok_validates_and_saves() {
    Fixture f;
    QVERIFY(f.show(document(5)));
    f.set(5, rq_ip_address, "10.0.0.2");
    f.set(5, rq_oid, "1.3.6.1.2");
    f.click("Btn_OK");
    QCOMPARE(f.messages.last_text(),
             std::string("Error in rows 2 and 5!! Same IP Address, Version and OID used"));
    // A refused OK keeps the window open and writes nothing.
    QVERIFY(f.window->isVisible());
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), document(5));

    // Once row 5 is disabled it no longer clashes with row 2. Row 6 is filled in by hand apart
    // from its IP address.
    f.set(5, rq_enable, "N");
    f.set(6, rq_oid, "1.3");
    f.set(6, rq_num_bytes, "2");
    f.set(6, rq_conversion, "None");
    f.set(6, rq_type, "String");
    f.set(6, rq_mode, "Set");
    // What is typed into an open editor counts.
    GridTableView *view = f.window->table();
    view->set_current_cell(6, rq_ip_address);
    view->edit(view->currentIndex());
    auto *line = view->viewport()->findChild<QLineEdit *>();
    QVERIFY(line);
    // The text is typed into the editor but not committed; OK must still take it.
    QTest::keyClicks(line, "192.168.1.9");
    f.click("Btn_OK");
    QVERIFY2(!f.window->isVisible(), f.messages.last_text().c_str());
    QCOMPARE(f.window->result(), int(QDialog::Accepted));

    DocumentLoad<RequestDocument> loaded = load_request_document(f.ws.SNMP_Manager_File);
    QCOMPARE(loaded.status, LoadStatus::ok);
    const Grid &back = loaded.document.requests;
    // Six rows come back: the five loaded and the new row 6.
    QCOMPARE(request_table_length(back), 6);
    QCOMPARE(back.cell(5, rq_enable), std::string("N"));
    QCOMPARE(back.cell(6, rq_ip_address), std::string("192.168.1.9"));
    // Row 6 never had Enable set, yet it saves as "Y", the default of an empty row.
    QCOMPARE(back.cell(6, rq_enable), std::string("Y"));
  }

  // OK refuses a Mode the image would store as a Trap, at its cell.
  void a_mode_with_a_blank_is_refused_at_its_cell() {
    Fixture f;
    QVERIFY(f.show(document(3)));
    // A leading blank makes the Mode differ from "Set".
    f.set(2, rq_mode, " Set");
    f.click("Btn_OK");
    QCOMPARE(f.messages.last_text(), std::string("Error row 2!! Mode must be Get, Set or Trap"));
    QVERIFY(f.window->isVisible());
    // The refused cell becomes current, at row 2 in the Mode column.
    QCOMPARE(f.window->table()->current_row(), 2);
    QCOMPARE(f.window->table()->current_grid_column(), int(rq_mode));
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), document(3));
  }

  void ok_after_insert_row_in_the_middle_is_refused_at_the_empty_row() {
    Fixture f;
    QVERIFY(f.show(document(5)));
    f.window->table()->set_current_cell(3, rq_oid);
    // The empty row goes in at row 3, and rows 3 to 5 move down to rows 4 to 6.
    f.click("Btn_InsRow");
    // The cursor is moved away, so the error must bring it back to row 3 itself.
    f.window->table()->set_current_cell(1, rq_enable);
    f.click("Btn_OK");
    QCOMPARE(f.messages.last_text(),
             std::string("Error row 3!! IP Address is empty, but rows "
                         "below it are filled: fill in or delete this row"));
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.window->table()->current_row(), 3);
    QCOMPARE(f.window->table()->current_grid_column(), int(rq_ip_address));
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), document(5));
    // A refused OK leaves the inserted row in place: m5 is still in row 6.
    QCOMPARE(f.cell(6, rq_mnemonic), std::string("m5"));
  }

  void failed_write_keeps_the_window_open() {
    Fixture f;
    QVERIFY(f.show());
    // Row 1 gets just enough fields that OK goes on to write the file.
    f.set(1, rq_ip_address, "1.2.3.4");
    f.set(1, rq_oid, "1.3");
    f.set(1, rq_num_bytes, "1");
    f.set(1, rq_conversion, "None");
    // A folder where the document should be cannot be replaced.
    std::filesystem::create_directories(f.ws.SNMP_Manager_File / "x");
    f.click("Btn_OK");
    // Exactly one message, an error, and the window stays open so nothing typed is lost.
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    QVERIFY(f.window->isVisible());
  }

  void malformed_document_is_copied_aside_and_opens_on_the_rows_before_the_fault() {
    Fixture f;
    const std::string broken = "<SNMP_Manager_Access>\n" + valid_row(1) + "\n" + valid_row(2) +
                               "\n<row IP_Address=\"10.9.9.9\" <\n</SNMP_Manager_Access>\n";
    test::write_file(f.ws.SNMP_Manager_File, broken);
    QVERIFY(f.show());
    QCOMPARE(f.cell(1, rq_mnemonic), std::string("m1"));
    QCOMPARE(f.cell(2, rq_mnemonic), std::string("m2"));
    // The broken row is not loaded even in part; row 3 stays empty.
    QCOMPARE(f.cell(3, rq_ip_address), std::string()); // cut by the fault: not half shown
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    const std::string &text = f.messages.last_text();
    QVERIFY2(text.find("line 4, column ") != std::string::npos, text.c_str());
    std::filesystem::path copy;
    for (const auto &e : std::filesystem::directory_iterator(f.ws.Project_Dir))
      if (e.path().filename().string().rfind("SNMP_Manager.broken-", 0) == 0)
        copy = e.path();
    QVERIFY(!copy.empty());
    QCOMPARE(copy.extension().string(), std::string(".xml"));
    QVERIFY2(text.find(copy.filename().string()) != std::string::npos, text.c_str());
    // The copy has the broken bytes exactly, and the document itself is left as it was.
    QCOMPARE(test::read_file_bytes(copy), broken);
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), broken);
  }

  void row_buttons_give_the_keyboard_back_to_the_grid_data() {
    test::add_case_rows(row_buttons, [](const char *name) { return name; });
  }
  void row_buttons_give_the_keyboard_back_to_the_grid() {
    const char *const &name = test::case_row(row_buttons);
    Fixture f;
    QVERIFY(f.show(document(4)));
    // Yes answers both the delete question and the paste-overwrite question.
    f.messages.fallback = Answer::yes;
    // The buttons before it are clicked first, so Paste Row has a copied row.
    for (const char *const &step : row_buttons) {
      f.window->table()->set_current_cell(3, rq_oid);
      f.click(step);
      if (&step == &name)
        break;
    }
    // After the button, the keyboard is back in the grid on the same cell: row 3, OID column.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.window->table()));
    QCOMPARE(f.window->table()->current_row(), 3);
    QCOMPARE(f.window->table()->current_grid_column(), int(rq_oid));
  }

  void typing_after_insert_row_fills_the_new_row() {
    Fixture f;
    QVERIFY(f.show(document(4)));
    f.messages.fallback = Answer::yes;
    // Copy row 3, paste over it, delete it (m4 moves up to row 3), then insert an empty row 3 (m4
    // moves back to row 4).
    for (const char *name : row_buttons) {
      f.window->table()->set_current_cell(3, rq_oid);
      f.click(name);
    }
    // Typed after Insert Row: the text goes into the new row's cell, and a
    // Space types instead of inserting one more row.
    QCOMPARE(f.cell(3, rq_ip_address), std::string());
    f.type("1.3 6");
    // Return commits the editor; QTRY_COMPARE waits until the cell holds the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(f.cell(3, rq_oid), std::string("1.3 6"));
    QCOMPARE(f.cell(4, rq_mnemonic), std::string("m4"));
    // Only one row was inserted: row 5 stays empty after the four rows m1, m2, the new row and m4.
    QCOMPARE(f.cell(5, rq_ip_address), std::string());
  }

  void esc_and_cancel_ask_before_discarding_changes_data() {
    test::add_case_rows(ways_to_close, [](const char *how) { return how; });
  }
  void esc_and_cancel_ask_before_discarding_changes() {
    const char *how = test::case_row(ways_to_close);
    Fixture f;
    QVERIFY(f.show(document(2)));
    // Closes the window one of three ways, chosen by the case tag.
    auto close = [&] {
      if (std::string(how) == "Esc")
        QTest::keyClick(f.window->table(), Qt::Key_Escape);
      else if (std::string(how) == "Btn_Cancel")
        f.click("Btn_Cancel");
      else
        f.window->close();
    };
    // Nothing changed: closes at once.
    close();
    QVERIFY2(!f.window->isVisible(), how);
    QVERIFY(f.messages.shown.empty());

    QVERIFY(f.show());
    f.window->table()->set_current_cell(1, rq_mnemonic);
    f.type("x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(f.cell(1, rq_mnemonic), std::string("x"));
    // No keeps the window open after exactly one question.
    f.messages.answers = {Answer::no};
    close();
    QVERIFY2(f.window->isVisible(), how);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::question);
    QCOMPARE(f.messages.shown[0].text, std::string("Discard the changes made in this window?"));
    f.messages.answers = {Answer::yes};
    close();
    QVERIFY2(!f.window->isVisible(), how);
    // Discarding writes nothing; the file still holds the two loaded rows.
    QCOMPARE(test::read_file_bytes(f.ws.SNMP_Manager_File), document(2));
  }

  void ctrl_enter_presses_ok() {
    Fixture f;
    QVERIFY(f.show(document(1)));
    f.window->table()->set_current_cell(1, rq_mnemonic);
    // Typing on the cell opens its editor, and the text stays there uncommitted.
    f.type("typed");
    // From inside the open cell editor: OK takes the typed text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY2(!f.window->isVisible(), f.messages.last_text().c_str());
    // The saved file holds the typed mnemonic, so OK committed the open editor before writing.
    QVERIFY(test::read_file_bytes(f.ws.SNMP_Manager_File).find("Mnemonic=\"typed\"") !=
            std::string::npos);
  }

  void a_row_fault_selects_and_shows_its_row() {
    Fixture f;
    // Row 301 breaks a field rule; then a repeat of row 2 in row 301.
    QVERIFY(f.show(document_with_faulty_row(300)));
    f.click("Btn_OK");
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    // Only the first fault found is reported, and the message starts with its row.
    QVERIFY(f.messages.last_text().rfind("Error row 301", 0) == 0);
    QCOMPARE(f.window->table()->current_row(), 301);
    // The current cell is scrolled into the viewport, not only made current.
    QVERIFY(f.window->table()->viewport()->rect().intersects(
        f.window->table()->visualRect(f.window->table()->currentIndex())));

    // Row 301 is now a repeat of row 2 in IP address and OID; the message names both rows, and the
    // cursor goes to row 301.
    f.set(301, rq_oid, "1.3.6.1.2");
    f.set(301, rq_ip_address, "10.0.0.2");
    f.click("Btn_OK");
    QVERIFY(f.messages.last_text().rfind("Error in rows 2 and 301", 0) == 0);
    QCOMPARE(f.window->table()->current_row(), 301);
  }

  void a_fault_the_search_hides_is_shown() {
    Fixture f;
    QVERIFY(f.show(document_with_faulty_row(3)));
    auto *search = f.window->findChild<QLineEdit *>("E_Search");
    QVERIFY(search);
    // The search hides every row but the one holding m2.
    search->setText("m2");
    QCOMPARE(f.window->table()->model()->rowCount(), 1);
    f.click("Btn_OK");
    QVERIFY(f.messages.last_text().rfind("Error row 4", 0) == 0);
    // OK clears the search so that row 4, which had been hidden, can become current.
    QCOMPARE(search->text(), QString());
    QCOMPARE(f.window->table()->current_row(), 4);
  }

  void minimum_size_and_widths_of_one_showing() {
    Fixture f;
    QVERIFY(f.show());
    // The window cannot shrink below its minimum width, so no button or label is cut off or
    // overlapped.
    f.window->resize(1, 1);
    QCoreApplication::processEvents();
    QVERIFY(f.window->width() >= f.window->minimumWidth());
    const auto buttons = f.window->findChildren<QPushButton *>();
    for (QPushButton *a : buttons) {
      QVERIFY(a->width() >= a->sizeHint().width());
      QVERIFY(a->mapTo(f.window.get(), a->rect().bottomRight()).x() < f.window->width());
      for (QPushButton *b : buttons)
        if (a != b && a->isVisible() && b->isVisible())
          QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(a->objectName()));
    }
    for (QLabel *l : f.window->findChildren<QLabel *>()) {
      QVERIFY(l->width() >= l->sizeHint().width());
      QVERIFY2(l->mapTo(f.window.get(), l->rect().bottomRight()).x() < f.window->width(),
               qPrintable(l->objectName()));
    }

    // With Auto_Size_Columns on, a width the user changed is set back at the next showing.
    f.ws.Auto_Size_Columns = true;
    GridTableView *grid = f.window->table();
    int mnemonic = grid->grid_model()->model_column(rq_mnemonic);
    int first = grid->columnWidth(0), shown = grid->columnWidth(mnemonic);
    grid->setColumnWidth(0, first + 90);
    QCOMPARE(grid->columnWidth(0), first + 90);
    f.window->hide();
    QVERIFY(f.show());
    // The widened first column is back to its old width, and the Mnemonic column has the same
    // width in both showings.
    QCOMPARE(grid->columnWidth(0), first);
    QCOMPARE(grid->columnWidth(mnemonic), shown);
  }

  void position_list_opens_about_twenty_rows_tall() {
    Fixture f;
    QVERIFY(f.show());
    GridTableView *grid = f.window->table();
    grid->set_current_cell(1, rq_position);
    // F2 opens the cell editor, a combo box of the 1440 positions.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *combo = grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 1440);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // Visible rows = list viewport height / height of one row; anything from 15 to 25 passes.
    int rows = list->viewport()->height() / list->sizeHintForRow(0);
    QVERIFY2(rows >= 15 && rows <= 25, qPrintable(QString::number(rows)));
    // Typing a number in the open list goes to it.
    QTest::keyClicks(list, "731");
    QCOMPARE(list->currentIndex().data().toString(), QString("731"));
    combo->hidePopup();
  }

  void rows_beyond_512_are_reported() {
    Fixture f;
    // Only 512 rows fit: one warning is shown, and rows 1 to 512 are kept.
    QVERIFY(f.show(document(600)));
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::warning);
    QCOMPARE(f.cell(512, rq_mnemonic), std::string("m512"));
  }
};

// QTEST_MAIN creates the QApplication and runs every test slot. The moc file is included because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SnmpManagerAccessWindowTest)
#include "snmp_manager_access_window_test.moc"
