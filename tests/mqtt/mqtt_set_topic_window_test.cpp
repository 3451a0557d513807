/*
 * Tests the MQTT topic editor window, which shows publish and subscribe tables on two tabs plus an
 * option checkbox. `init` gives each test a fresh temporary folder, workspace, scripted message
 * answers and window. `open` writes a document, shows the window and waits for it. Edits change
 * only the in-memory document until OK, which checks every row and writes the file. Tests cover
 * captions, row editing and the clipboard, the template editor, refusals at the faulty cell,
 * malformed files, cancelling, tab order and layout, filtering with undo, and CSV export and
 * import compared with the command line.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "grid/grid_table_widget.h"
#include "mqtt/mqtt_set_topic_window.h"
#include "mqtt/topic_template_dialog.h"
#include "support/cli_runner.h"
#include "support/csv_samples.h"
#include "support/examples.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

using namespace tessitor;

namespace {

// Publish row p1 carries an IPAddress and subscribe row s1 a Port, so tests can see those extra
// cells follow their rows. The CR/LF option is set to Y.
const char *const two_rows =
    "<MQTT_Set_Topic><MQTT_Publish>"
    "<row Topic=\"p1\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" "
    "IPAddress=\"1.2.3.4\"/>"
    "<row Topic=\"p2\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" Position=\"1\"/>"
    "</MQTT_Publish><MQTT_Subscribe>"
    "<row Topic=\"s1\" QoS=\"2\" DataType=\"Float\" Dimension=\"4\" Position=\"2\" "
    "Port=\"502\"/>"
    "<row Topic=\"s2\" QoS=\"0\" DataType=\"Float\" Dimension=\"4\" Position=\"3\"/>"
    "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF></MQTT_Options>"
    "</MQTT_Set_Topic>";

} // namespace

class MqttSetTopicWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDir> dir;
  // The workspace is a pointer so that each `init` can replace it along with the temporary folder.
  std::unique_ptr<Workspace> ws;
  ScriptedMessages messages;
  std::unique_ptr<TFMQTT_Set_Topic> w;

  // Aborts the whole run with the control's name when it is missing, rather than failing later on
  // a null pointer.
  template <class T> T *child(const char *name) {
    T *c = w->findChild<T *>(name);
    if (!c)
      qFatal("no control %s", name);
    return c;
  }
  void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
  // An empty string writes nothing and reopens whatever file is already there, as `open({})` does
  // after Cancel.
  void open(const std::string &document) {
    if (!document.empty())
      test::write_file(ws->MQTT_Set_Topic_File, document);
    QVERIFY(w->FormShow());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }
  // Raw bytes, so comparisons catch any difference in the written XML, including escapes and line
  // ends.
  std::string saved() { return test::read_file_bytes(ws->MQTT_Set_Topic_File); }

private slots:
  // Runs before every test. Paths are set directly rather than through `Set_Files`, and the window
  // is built last, from the fresh workspace and messages.
  void init() {
    dir = std::make_unique<test::TempDir>();
    ws = std::make_unique<Workspace>(dir->path());
    Fill_English_Texts(ws->Text_Table);
    ws->Project_Dir = dir->path();
    ws->MQTT_Set_Topic_File = dir->path() / "MQTT_Set_Topic.xml";
    messages = ScriptedMessages();
    w = std::make_unique<TFMQTT_Set_Topic>(*ws, messages);
  }
  // The window is destroyed here, before the next `init` replaces the workspace it was built on.
  void cleanup() { w.reset(); }

  // The publish grid has 12 columns and the subscribe grid 7. Captions and tooltips come from the
  // English text table filled in `init`.
  void captions_and_hints() {
    QCOMPARE(w->windowTitle(), QString("Set MQTT Topics"));
    QCOMPARE(child<QPushButton>("Btn_OK")->toolTip(),
             QString("Confirm and save the MQTT Set Topics List"));
    QCOMPARE(child<QPushButton>("Btn_PasteRow")->toolTip(),
             QString("Paste the Copied Fields in the Selected Row"));
    auto *pub = child<GridTableView>("ACG_Pub")->grid_model();
    QCOMPARE(pub->columnCount(), 12);
    QCOMPARE(pub->headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Time(ms)"));
    QCOMPARE(pub->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Enable/Disabel the Retained value"));
    auto *sub = child<GridTableView>("ACG_Sub")->grid_model();
    QCOMPARE(sub->columnCount(), 7);
    QCOMPARE(sub->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Insert the Template"));
    QCOMPARE(child<QTabWidget>("PageControl1")->tabText(1), QString("MQTT Subscribe"));
  }

  // Grid rows are 1-based. Inserting at subscribe row 1 moves s1, with its Port, to row 2, and
  // leaves the publish table untouched.
  void insert_on_the_subscribe_page_changes_only_that_grid() {
    open(two_rows);
    QVERIFY(child<QCheckBox>("CB_Allow_CR_LF")->isChecked());
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    child<GridTableView>("ACG_Sub")->set_current_cell(1, 1);
    click("Btn_InsRow");
    QCOMPARE(w->document().subscribe.cell(1, sub_topic), std::string());
    QCOMPARE(w->document().subscribe.cell(2, sub_topic), std::string("s1"));
    QCOMPARE(w->document().subscribe.cell(2, sub_port), std::string("502"));
    QCOMPARE(w->document().publish.cell(1, pub_topic), std::string("p1"));
    QCOMPARE(w->document().publish.cell(2, pub_topic), std::string("p2"));
    QVERIFY(messages.shown.empty());
  }

  // Copying on the publish grid fills the shared row clipboard with one entry per publish column.
  // A paste into the subscribe grid is refused and leaves the row empty.
  void paste_on_subscribe_after_copy_on_publish_is_refused() {
    open(two_rows);
    child<GridTableView>("ACG_Pub")->set_current_cell(1, 1);
    click("Btn_CopyRow");
    QVERIFY(w->Do_Copy_Pub() && !w->Do_Copy_Sub());
    QCOMPARE(ws->Row_Clipboard.size(), std::size_t(publish_column_count));
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    child<GridTableView>("ACG_Sub")->set_current_cell(5, 1);
    click("Btn_PasteRow");
    QCOMPARE(messages.last_text(), std::string("Error!!! Copy a valid row before Paste it"));
    QCOMPARE(w->document().subscribe.cell(5, sub_topic), std::string());

    // Copy and paste inside the publish grid carries the hidden cells.
    child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    child<GridTableView>("ACG_Pub")->set_current_cell(4, 1);
    click("Btn_PasteRow");
    QCOMPARE(w->document().publish.cell(4, pub_ip_address), std::string("1.2.3.4"));
  }

  // Answers are used in order: "no" keeps the row, then "yes" deletes it, so p2 moves up and row 2
  // empties.
  void delete_asks_with_the_row_number() {
    open(two_rows);
    child<GridTableView>("ACG_Pub")->set_current_cell(1, 1);
    messages.answers = {Answer::no, Answer::yes};
    click("Btn_DelRow");
    QCOMPARE(messages.last_text(), std::string("Are you sure to delete the Row number 1"));
    QCOMPARE(w->document().publish.cell(1, pub_topic), std::string("p1"));
    click("Btn_DelRow");
    QCOMPARE(w->document().publish.cell(1, pub_topic), std::string("p2"));
    QCOMPARE(w->document().publish.cell(2, pub_topic), std::string());
  }

  // The view's model row 1 is document row 2, so `cell(2, ...)` holds the result.
  void template_double_click_edits_the_cell() {
    open(two_rows);
    auto *grid = child<GridTableView>("ACG_Pub");
    int column = grid->grid_model()->model_column(pub_template);
    QRect cell = grid->visualRect(grid->model()->index(1, column));
    bool shown = false;
    // Runs inside the template editor's modal loop started by the double-click. It types
    // LF-separated text and presses the editor's OK.
    QTimer::singleShot(0, this, [&] {
      TFTopicTemplate *editor = w->template_editor();
      shown = editor->isVisible();
      QCOMPARE(editor->windowTitle(), QString("Set Template"));
      QCOMPARE(editor->ASG_Keywords->rowCount(), 1);
      editor->RE_TopicTemplate->setPlainText("{\n\"v\": $VALUE$\n}");
      QTest::mouseClick(editor->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(shown);
    QCOMPARE(w->document().publish.cell(2, pub_template), std::string("{\r\n\"v\": $VALUE$\r\n}"));

    click("Btn_OK");
    QVERIFY(messages.shown.empty());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    std::string file = saved();
    // The stored CR LF and quotes are written as the XML escapes &#13;&#10; and &quot;. The
    // subscribe row's Port is still saved.
    QVERIFY(file.find("Template=\"{&#13;&#10;&quot;v&quot;: $VALUE$&#13;&#10;}\"") !=
            std::string::npos);
    QVERIFY(file.find("Port=\"502\"") != std::string::npos);
  }

  void template_editor_gives_back_the_text_as_typed() {
    TFTopicTemplate *editor = w->template_editor();
    // Lines come back joined by CR LF; every other character, a no-break
    // space and a tab included, comes back unchanged.
    editor->set_text("a\xC2\xA0"
                     "b\nc\r\n\td\re");
    // The lone CR before "e" also comes back as CR LF.
    QCOMPARE(editor->text(), std::string("a\xC2\xA0"
                                         "b\r\nc\r\n\td\r\ne"));
    editor->set_text("");
    QCOMPARE(editor->text(), std::string());
  }

  // A subscribe Dimension of 3 is refused with the document row, 2, in the message. The window
  // stays open on tab 1 with that row current, and the file keeps its old bytes.
  void a_failed_check_or_write_keeps_the_window_open() {
    open(two_rows);
    std::string before = saved();
    auto *grid = child<GridTableView>("ACG_Sub");
    QModelIndex dimension =
        grid->grid_model()->index(1, grid->grid_model()->model_column(sub_dimension));
    grid->grid_model()->setData(dimension, "3", Qt::EditRole);
    click("Btn_OK");
    QCOMPARE(messages.last_text(),
             std::string("Error row 2!! [MQTT Subscribe] Dimension must be equal to 4 or 8"));
    QVERIFY(w->isVisible());
    QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    QCOMPARE(grid->current_row(), 2);
    QCOMPARE(saved(), before);

    grid->grid_model()->setData(dimension, "4", Qt::EditRole);
    // With a valid table but a folder that does not exist, the write fails. A second message of
    // kind error is shown and the window stays open.
    ws->MQTT_Set_Topic_File = dir->path() / "gone" / "MQTT_Set_Topic.xml";
    click("Btn_OK");
    QCOMPARE(messages.shown.size(), std::size_t(2));
    QCOMPARE(messages.shown.back().kind, ScriptedMessages::Kind::error);
    QVERIFY(w->isVisible());
  }

  // OK refuses what the image builder would refuse, at the cell to mend.
  void an_empty_qos_is_refused_at_its_cell() {
    open(two_rows);
    const std::string before = saved();
    auto *grid = child<GridTableView>("ACG_Sub");
    grid->grid_model()->setData(
        grid->grid_model()->index(1, grid->grid_model()->model_column(sub_qos)), "", Qt::EditRole);
    click("Btn_OK");
    QCOMPARE(messages.last_text(),
             std::string("Error row 2!! [MQTT Subscribe] QoS must be 0, 1 or 2"));
    QVERIFY(w->isVisible());
    QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    QCOMPARE(grid->current_row(), 2);
    QCOMPARE(grid->current_grid_column(), int(sub_qos));
    QCOMPARE(saved(), before);
  }

  // Inserting at row 2 pushes p2 to row 3, leaving an empty topic above a filled row. OK is then
  // refused at row 2, column Topic.
  void ok_after_insert_row_in_the_middle_is_refused_at_the_empty_row() {
    open(two_rows);
    const std::string before = saved();
    auto *grid = child<GridTableView>("ACG_Pub");
    grid->set_current_cell(2, pub_topic);
    click("Btn_InsRow");
    click("Btn_OK");
    QCOMPARE(messages.last_text(), std::string("Error row 2!! [MQTT Publish] Topic is empty, but "
                                               "rows below it are filled: fill in or delete this "
                                               "row"));
    QVERIFY(w->isVisible());
    QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), 0);
    QCOMPARE(grid->current_row(), 2);
    QCOMPARE(grid->current_grid_column(), int(pub_topic));
    QCOMPARE(saved(), before);
    QCOMPARE(w->document().publish.cell(3, pub_topic), std::string("p2"));
  }

  // The text is still in the grid's open line editor when OK is pressed, and it must be committed
  // before the checks and the write.
  void text_in_an_open_editor_counts_on_ok() {
    open(two_rows);
    auto *grid = child<GridTableView>("ACG_Pub");
    grid->set_current_cell(2, pub_topic);
    grid->edit(grid->currentIndex());
    auto *line = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, "renamed");
    click("Btn_OK");
    QVERIFY2(!w->isVisible(), messages.last_text().c_str());
    QVERIFY(saved().find("Topic=\"renamed\"") != std::string::npos);
  }

  // Once the file has been removed, `FormShow` succeeds with empty tables and the option cleared,
  // and shows no message.
  void no_document_shows_empty_tables() {
    open(two_rows);
    w->hide();
    std::filesystem::remove(ws->MQTT_Set_Topic_File);
    QVERIFY(w->FormShow());
    QVERIFY(!child<QCheckBox>("CB_Allow_CR_LF")->isChecked());
    QCOMPARE(w->document().publish.cell(1, pub_topic), std::string());
    QVERIFY(messages.shown.empty());
  }

  // The quote left open in the fourth line breaks the file. The rows before it are loaded and the
  // fault is reported by line and column, not by offset.
  void a_malformed_document_is_copied_aside_and_its_first_rows_open() {
    const std::string broken =
        "<MQTT_Set_Topic><MQTT_Publish>\n"
        "<row Topic=\"p1\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\"/>\n"
        "<row Topic=\"p2\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"/>\n"
        "<row Topic=\"p3\" QoS=\"1></MQTT_Publish></MQTT_Set_Topic>";
    open(broken);
    QVERIFY(w->isVisible());
    QCOMPARE(w->document().publish.cell(1, pub_topic), std::string("p1"));
    QCOMPARE(w->document().publish.cell(2, pub_topic), std::string("p2"));
    QCOMPARE(w->document().publish.cell(3, pub_topic), std::string()); // cut by the fault
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::error);
    const std::string &text = messages.shown[0].text;
    QVERIFY2(text.find("line 4, column ") != std::string::npos, text.c_str());
    QVERIFY2(text.find(" at offset ") == std::string::npos, text.c_str());
    int copies = 0;
    // Exactly one copy named MQTT_Set_Topic.broken-... is expected. Its name appears in the
    // message, and it holds the original bytes unchanged.
    for (const auto &e : std::filesystem::directory_iterator(dir->path())) {
      std::string name = e.path().filename().string();
      if (name.rfind("MQTT_Set_Topic.broken-", 0) != 0)
        continue;
      ++copies;
      QVERIFY2(text.find(name) != std::string::npos, text.c_str());
      QCOMPARE(test::read_file_bytes(e.path()), broken);
    }
    QCOMPARE(copies, 1);
    // OK writes what was read; the copy keeps the rest.
    click("Btn_OK");
    QVERIFY2(!w->isVisible(), messages.last_text().c_str());
    QVERIFY(saved().find("Topic=\"p2\"") != std::string::npos);
  }

  // Cancel asks for confirmation only while the tables or the option differ from what was read.
  // Neither Cancel nor Escape writes the file.
  void cancel_asks_when_a_table_or_the_option_changed() {
    open(two_rows);
    click("Btn_Cancel");
    QVERIFY(!w->isVisible());
    QVERIFY(messages.shown.empty());

    open({});
    QTest::mouseClick(child<QCheckBox>("CB_Allow_CR_LF"), Qt::LeftButton);
    messages.answers = {Answer::no};
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(messages.last_text(), std::string("Discard the changes made in this window?"));
    QTest::mouseClick(child<QCheckBox>("CB_Allow_CR_LF"), Qt::LeftButton);
    // Changed back: nothing to lose.
    messages.shown.clear();
    click("Btn_Cancel");
    QVERIFY(!w->isVisible());
    QVERIFY(messages.shown.empty());
    QCOMPARE(saved(), std::string(two_rows));
  }

  // The Tab key must visit the controls in the listed order. Then, at the smallest window size, no
  // control may be narrower than its hint, run past the right edge or overlap another.
  void buttons_in_screen_order_and_apart_at_the_smallest_size() {
    open(two_rows);
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const char *order[] = {"Btn_DelRow",    "Btn_InsRow",     "Btn_CopyRow",
                           "Btn_PasteRow",  "CB_Allow_CR_LF", "Btn_ExportCSV",
                           "Btn_ImportCSV", "Btn_OK",         "Btn_Cancel"};
    child<QWidget>(order[0])->setFocus(Qt::TabFocusReason);
    for (const char *name : order) {
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    w->resize(1, 1);
    QCoreApplication::processEvents();
    for (const char *a : order) {
      QWidget *wa = child<QWidget>(a);
      QVERIFY2(wa->width() >= wa->sizeHint().width(), a);
      QVERIFY2(wa->geometry().right() < w->width(), a);
      // `a != b` compares pointers from the same array, so it skips only the control itself.
      for (const char *b : order)
        if (a != b)
          QVERIFY2(!wa->geometry().intersects(child<QWidget>(b)->geometry()), a);
    }
    QLabel *desc = child<QLabel>("L_SW_Desc");
    QVERIFY(desc->width() >= desc->sizeHint().width());
  }
  // With the filter "p2", the only visible row shows its real number, 2, in the header. Deleting
  // it removes document row 2.
  void filter_then_delete_acts_on_the_real_row_and_undo_redo_it() {
    open(two_rows);
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *grid = child<GridTableView>("ACG_Pub");
    child<QLineEdit>("E_Search_Pub")->setText("p2");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 2);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    messages.answers = {Answer::yes};
    click("Btn_DelRow");
    QCOMPARE(messages.last_text(), std::string("Are you sure to delete the Row number 2"));
    auto topic = [&](int row) { return w->document().publish.cell(row, pub_topic); };
    QCOMPARE(topic(1), std::string("p1"));
    QCOMPARE(topic(2), std::string());
    // Ctrl+Z restores p2 and reselects row 2. Ctrl+Y and Ctrl+Shift+Z both redo the deletion.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(topic(2), std::string("p2"));
    QCOMPARE(grid->current_row(), 2);
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(topic(2), std::string());
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(topic(2), std::string());
    QCOMPARE(topic(1), std::string("p1"));
  }

  // Export asks for a save file with the CSV filter. The file starts with the UTF-8 byte order
  // mark and then the heading.
  void csv_import_lists_every_fault_or_replaces_the_table_undoably() {
    open(two_rows);
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const auto file = dir->path() / "publish.csv";
    messages.file = file;
    click("Btn_ExportCSV");
    QCOMPARE(messages.asked.back().kind, ScriptedMessages::PromptKind::save_file);
    QCOMPARE(messages.asked.back().filter, std::string("CSV files (*.csv);;All files (*)"));
    const std::string exported = test::read_file_bytes(file);
    QVERIFY(exported.rfind("\xEF\xBB\xBFTopic,", 0) == 0);

    // Three faulty lines: all listed, nothing changed.
    const std::string heading = exported.substr(0, exported.find("\r\n") + 2);
    test::write_file(file, heading + "a,b\r\nc\r\nx\"y\r\n");
    const std::string before = w->document().publish.snapshot();
    messages.answers = {Answer::yes};
    click("Btn_ImportCSV");
    const std::string &report = messages.last_text();
    QVERIFY2(report.rfind("Import refused, nothing was changed:", 0) == 0, report.c_str());
    for (const char *line : {"\nLine 2: ", "\nLine 3: ", "\nLine 4: "})
      QVERIFY2(report.find(line) != std::string::npos, report.c_str());
    QCOMPARE(w->document().publish.snapshot(), before);

    // Row 1 deleted, then the exported table imported over it; undo goes
    // back step by step.
    auto topic = [&](int row) { return w->document().publish.cell(row, pub_topic); };
    messages.answers = {Answer::yes};
    child<GridTableView>("ACG_Pub")->set_current_cell(1, 1);
    click("Btn_DelRow");
    QCOMPARE(topic(1), std::string("p2"));
    test::write_file(file, exported);
    messages.answers = {Answer::yes};
    click("Btn_ImportCSV");
    QCOMPARE(messages.last_text(), std::string("2 rows imported."));
    QCOMPARE(topic(1), std::string("p1"));
    QCOMPARE(topic(2), std::string("p2"));
    // The import is one undo step. Undoing it returns to the state after the delete, with only p2.
    QTest::keyClick(child<GridTableView>("ACG_Pub"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(topic(1), std::string("p2"));
    QCOMPARE(topic(2), std::string());
    // Appended ("No" to replacing) after the last row.
    messages.answers = {Answer::no};
    click("Btn_ImportCSV");
    QCOMPARE(topic(2), std::string("p1"));
    QCOMPARE(topic(3), std::string("p2"));
    // Nothing was written: the document is saved on OK only.
    QCOMPARE(saved(), std::string(two_rows));
  }

  // Imports `bytes` into the publish table (replacing it) through the
  // window's button.
  void import_publish(const std::string &bytes) {
    const auto file = dir->path() / "import.csv";
    test::write_file(file, bytes);
    messages.file = file;
    messages.answers = {Answer::yes};
    click("Btn_ImportCSV");
  }

  // Each real-world file gives in the window exactly the document the
  // command line writes from it.
  void spreadsheet_files_give_the_document_the_command_line_gives_data() {
    QTest::addColumn<int>("sample");
    const auto samples = test::csv_samples();
    for (std::size_t i = 0; i < samples.size(); ++i)
      QTest::newRow(samples[i].name) << static_cast<int>(i);
  }
  // The command line imports the sample into its own copy of the document. The window, importing
  // the same bytes and pressing OK, must write a byte-identical file.
  void spreadsheet_files_give_the_document_the_command_line_gives() {
    if (!test::cli_path())
      QSKIP("TESSITOR_CLI is not set");
    QFETCH(int, sample);
    const test::CsvSample c = test::csv_samples()[static_cast<std::size_t>(sample)];
    // The command line, on a folder of its own holding the same document.
    const auto cli_dir = dir->path() / "cli";
    test::write_file(cli_dir / "MQTT_Set_Topic.xml", two_rows);
    test::write_file(dir->path() / "sample.csv", c.bytes);
    const auto run = test::run_cli("import-table " + test::shell_quote(cli_dir) + " publish " +
                                   test::shell_quote(dir->path() / "sample.csv"));
    QCOMPARE(run.status, 0);

    open(two_rows);
    import_publish(c.bytes);
    QCOMPARE(messages.shown.back().kind, ScriptedMessages::Kind::information);
    // The information message notes a Windows-1252 reading exactly for the samples flagged as
    // such.
    QCOMPARE(messages.last_text().find("read as Windows-1252") != std::string::npos,
             c.windows_1252);
    click("Btn_OK");
    QVERIFY(!w->isVisible());
    QCOMPARE(saved(), test::read_file_bytes(cli_dir / "MQTT_Set_Topic.xml"));
    const TopicDocument doc = load_topic_document(ws->MQTT_Set_Topic_File).document;
    QCOMPARE(doc.publish.cell(1, pub_mnemonic), test::sample_rows()[0][6]);
    QCOMPARE(doc.publish.cell(2, pub_data_type), std::string("Float"));
  }

  // Headings are in the loaded language's titles, the separator is a semicolon, and the lowercase
  // "float" is stored as "Float".
  void headings_may_be_the_titles_of_the_language_in_use() {
    QVERIFY(Load_Language_File(ws->Text_Table, test::shipped_language_data() / "Deutsch.lng"));
    open(two_rows);
    import_publish("Topic;Retained;QoS;Datentyp;Gr\xC3\xB6\xC3\x9F"
                   "e;Position;Kurzname\r\n"
                   "q;Y;2;float;4;8;m\r\n");
    QCOMPARE(messages.shown.back().kind, ScriptedMessages::Kind::information);
    const Grid &g = w->document().publish;
    QCOMPARE(g.cell(1, pub_data_type), std::string("Float"));
    QCOMPARE(g.cell(1, pub_dimension), std::string("4"));
    QCOMPARE(g.cell(1, pub_mnemonic), std::string("m"));
  }

  // Values outside a list are refused in the window as on the command line,
  // and a long list of faults goes to the fault list window, not a box.
  void list_columns_take_only_their_items_and_every_fault_is_listed() {
    open(two_rows);
    const std::string before = w->document().publish.snapshot();
    std::string file = "Topic,QoS,Retained,DataType,Dimension,Position\r\n";
    // 1024 lines, each with QoS 7, give 1024 faults. All of them go to a single fault list instead
    // of a message box, and the table is unchanged.
    for (int i = 0; i < 1024; ++i)
      file += "t/" + std::to_string(i) + ",7,Y,Int,1," + std::to_string(i) + "\r\n";
    import_publish(file);
    QCOMPARE(w->document().publish.snapshot(), before);
    QCOMPARE(messages.fault_lists.size(), std::size_t(1));
    const FaultList &list = messages.fault_lists.back();
    QCOMPARE(list.lines.size(), std::size_t(1024));
    // Places are file lines, so the first data line is "2".
    QCOMPARE(list.lines[0].place, std::string("2"));
    QCOMPARE(list.lines[0].column, std::string("QoS"));
    QCOMPARE(list.lines[0].message,
             std::string("Column \"QoS\" takes only one of 0, 1, 2, not \"7\""));
    QCOMPARE(list.place_title, std::string("Line"));
  }

  // With no file answer scripted, the dialog is asked with a proposed path. The name is the
  // project folder's name followed by "-publish.csv" or "-subscribe.csv", depending on the current
  // tab.
  void export_offers_the_configuration_and_table_as_file_name() {
    open(two_rows);
    ws->Project_Dir = dir->path() / "Plant A";
    std::filesystem::create_directories(ws->Project_Dir);
    messages.file.reset();
    click("Btn_ExportCSV");
    QCOMPARE(messages.asked.back().folder, ws->Project_Dir / "Plant A-publish.csv");
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    click("Btn_ExportCSV");
    QCOMPARE(messages.asked.back().folder, ws->Project_Dir / "Plant A-subscribe.csv");
  }
};

// Builds a test application that runs every private slot of the class.
QTEST_MAIN(MqttSetTopicWindowTest)
#include "mqtt_set_topic_window_test.moc"
