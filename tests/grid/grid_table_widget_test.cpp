/*
 * Drives the Qt table view built over a Grid. The model drops hidden columns and maps model
 * columns to grid columns, and check boxes store Y or N. A delegate picks an editor for each
 * column kind. Keyboard and mouse handling follow the workspace options, and clipboard copy and
 * paste apply the whole-or-nothing block rules. A search filter hides rows while keeping their
 * numbers. Each slot builds a view from make_grid and reads results back through
 * grid_model()->grid(), because the view holds its own grid. Slots with a _data companion run once
 * per entry in a case array, and the workspace is shared by all slots, so a slot that switches an
 * option switches it back.
 */
#include <tuple>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "grid/grid_table_widget.h"
#include "support/case_rows.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

using namespace tessitor;

namespace {

// The view is given the workspace's Enter-jump and auto-size flags; the Enter and title-click
// tests switch these flags after the view is built and expect the view to follow.
GridOptions options(const Workspace &ws) {
  return {ws.Jump_Field_Tables, ws.Auto_Size_Columns};
}

// A view in a window with a line edit after it, active, so that keys go
// where the keyboard is as they do for a user.
struct Window {
  // The layout reparents view and after to top, so destroying top deletes both.
  QWidget top;
  GridTableView *view;
  QLineEdit *after;
  Window(Grid grid, Workspace &ws) {
    auto *layout = new QVBoxLayout(&top);
    view = new GridTableView(std::move(grid), ws.Text_Table, options(ws));
    after = new QLineEdit;
    after->setObjectName("after");
    layout->addWidget(view);
    layout->addWidget(after);
    top.show();
    // The window must be active for key clicks sent to the focus widget to behave as a user's
    // keys.
    QApplication::setActiveWindow(&top);
  }
  // Focus is looked up for each character, so once the first key opens an editor the following
  // keys go into that editor.
  void type(const char *text) const {
    for (; *text; ++text)
      QTest::keyClick(QApplication::focusWidget(), *text);
  }
};

// The model columns whose editors take text: a line edit and an editable list.
const int long_text_columns[] = {0, 3};

struct TypingCase {
  int column;
  const char *before, *keys, *after;
  bool f2;
};
// column is a grid column; typing without F2 replaces the whole value, F2 keeps it and appends,
// and typing B on the fixed list selects entry B.
const TypingCase typing_cases[] = {
    {1, "old", "new", "new", false},
    {5, "Meadow", "public", "public", false}, // editable list: no "Meadowpublic"
    {4, "A", "B", "B", false},                // fixed list: selects the entry
    {1, "old", "er", "older", true},
    {5, "Meadow", "s", "Meadows", true},
};

const Qt::Key clearing_keys[] = {Qt::Key_Delete, Qt::Key_Backspace};

// Tab and Shift+Tab out of an open list editor.
struct TabCase {
  const char *name;
  int from_column;
  const char *keys;
  Qt::Key tab;
  const char *committed;
  int to_column;
};
// The fixed list's Tab goes forward to column 5; Shift+Tab from the editable list goes back to
// column 4, skipping nothing, and the F2 edit appends x to "$VALUE$".
const TabCase tab_cases[] = {
    {"Tab from a fixed list", 4, "B", Qt::Key_Tab, "B", 5},
    {"Shift+Tab from an editable list", 5, "x", Qt::Key_Backtab, "$VALUE$x", 4},
};

} // namespace

class GridTableWidgetTest : public QObject {
  Q_OBJECT

  test::TempDir dir;
  // dir is declared first so it exists before ws takes its path.
  Workspace ws{dir.path()};

  // Entries 10 and 11 of the text table are what the Name column shows as its header title and
  // tooltip; every other entry is a single space.
  Grid make_grid() {
    ws.Text_Table.entries().assign(100, " ");
    ws.Text_Table.entries()[10] = "Name";
    ws.Text_Table.entries()[11] = "Type the name";
    return Grid({shown_column("Name", ColumnKind::text, 10, 11), hidden_column("Carried"),
                 shown_column("On", ColumnKind::check_box, -1, -1),
                 shown_column("Kind", ColumnKind::drop_down, -1, -1, {"A", "B"}),
                 shown_column("Tpl", ColumnKind::edit_combo, -1, -1, {"$VALUE$"})},
                5);
  }

private slots:
  void hidden_columns_titles_and_hints() {
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    GridTableModel *m = view.grid_model();
    // Five grid columns minus the hidden one leave four model columns; model column 1 is grid
    // column 3, the hidden grid column 2 maps to -1, and the vertical header of model row 2 shows
    // the one-based 3.
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->grid_column(1), 3);
    QCOMPARE(m->model_column(2), -1);
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Type the name"));
    QCOMPARE(m->headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
    QVERIFY(!m->data(m->index(0, 0), Qt::ToolTipRole).isValid());
  }

  void check_box_stores_y_and_n() {
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    const Grid &grid = view.grid_model()->grid();
    GridTableModel *m = view.grid_model();
    QModelIndex on = m->index(1, 1);
    QCOMPARE(m->data(on, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The check box is changed only through CheckStateRole, not through an editor: Checked stores
    // "Y" and Unchecked stores "N".
    QVERIFY(!(m->flags(on) & Qt::ItemIsEditable));
    QVERIFY(m->setData(on, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(grid.cell(2, 3), std::string("Y"));
    QVERIFY(m->setData(on, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(grid.cell(2, 3), std::string("N"));

    // Toggled by the user through the view.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // set_current_cell takes a grid row and a grid column, so this is the check box of row 3.
    view.set_current_cell(3, 3);
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(grid.cell(3, 3), std::string("Y"));
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(grid.cell(3, 3), std::string("N"));
  }

  void editors_by_kind_keep_unchanged_text() {
    Grid g = make_grid();
    // "Other" is not one of A or B, yet the fixed list must show it and write it back unchanged;
    // the CRLF text in Tpl must also survive an unedited round trip.
    g.cell(1, 4) = "Other";
    g.cell(1, 5) = "a\r\nb";
    GridTableView view(std::move(g), ws.Text_Table, options(ws));
    const Grid &grid = view.grid_model()->grid();
    GridTableModel *m = view.grid_model();
    GridCellDelegate delegate;
    QStyleOptionViewItem opt;
    QWidget parent;
    QWidget *drop = delegate.createEditor(&parent, opt, m->index(0, 2));
    auto *combo = qobject_cast<QComboBox *>(drop);
    QVERIFY(combo && !combo->isEditable());
    delegate.setEditorData(combo, m->index(0, 2));
    QCOMPARE(combo->currentText(), QString("Other"));
    delegate.setModelData(combo, m, m->index(0, 2));
    QCOMPARE(grid.cell(1, 4), std::string("Other"));

    auto *edit = qobject_cast<QComboBox *>(delegate.createEditor(&parent, opt, m->index(0, 3)));
    QVERIFY(edit && edit->isEditable());
    delegate.setEditorData(edit, m->index(0, 3));
    delegate.setModelData(edit, m, m->index(0, 3));
    QCOMPARE(grid.cell(1, 5), std::string("a\r\nb"));
    edit->setEditText("$VALUE$ x");
    delegate.setModelData(edit, m, m->index(0, 3));
    QCOMPARE(grid.cell(1, 5), std::string("$VALUE$ x"));

    // Model column 1 is the check box, which gets no editor.
    QVERIFY(!delegate.createEditor(&parent, opt, m->index(0, 1)));
  }

  // A text longer than a line edit's default limit is not cut.
  void editors_keep_long_text_data() {
    test::add_case_rows(long_text_columns,
                        [](int mc) { return "model column " + std::to_string(mc); });
  }
  void editors_keep_long_text() {
    const int mc = test::case_row(long_text_columns);
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    const Grid &grid = view.grid_model()->grid();
    GridTableModel *m = view.grid_model();
    GridCellDelegate delegate;
    QStyleOptionViewItem opt;
    QWidget parent;
    // 40000 characters is more than QLineEdit's default limit of 32767, so a cut would show as a
    // shorter stored value.
    const std::string long_text(40000, 'x');
    // set_grid swaps the model's grid after the view exists; the grid reference taken earlier
    // still reads the model's current grid.
    m->set_grid([&] {
      Grid g = make_grid();
      g.cell(1, m->grid_column(mc)) = long_text;
      return g;
    }());
    QWidget *editor = delegate.createEditor(&parent, opt, m->index(0, mc));
    delegate.setEditorData(editor, m->index(0, mc));
    delegate.setModelData(editor, m, m->index(0, mc));
    QCOMPARE(grid.cell(1, m->grid_column(mc)).size(), long_text.size());
  }

  void enter_jumps_only_with_the_option() {
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    const Grid &grid = view.grid_model()->grid();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ws.Jump_Field_Tables = true;
    // From (5,5) Return wraps to (1,1); Enter then moves to grid column 3, because grid column 2
    // is hidden.
    view.set_current_cell(5, 5); // last shown column of the last row
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.current_row(), 1);
    QCOMPARE(view.current_grid_column(), 1);
    QTest::keyClick(&view, Qt::Key_Enter);
    QCOMPARE(view.current_grid_column(), 3); // the hidden column is skipped

    // Enter inside an open editor commits and moves on as well.
    view.set_current_cell(2, 1);
    view.edit(view.currentIndex());
    auto *line = view.findChild<QLineEdit *>();
    QVERIFY(line);
    line->setText("typed");
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(grid.cell(2, 1), std::string("typed")); // the delegate commits queued
    QCOMPARE(view.current_grid_column(), 3);

    // With the option off, Return leaves the current column as it was.
    ws.Jump_Field_Tables = false;
    view.set_current_cell(1, 1);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.current_grid_column(), 1);
  }

  void title_double_click_sizes_the_column_with_the_option() {
    Grid g = make_grid();
    g.cell(1, 1) = std::string(60, 'W');
    GridTableView view(std::move(g), ws.Text_Table, options(ws));
    view.resize(900, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The column is narrowed to 40 pixels so that the 60 W's clearly overflow it; with the option
    // off a double click must keep 40, and with it on the width must pass 200.
    view.setColumnWidth(0, 40);
    QHeaderView *header = view.horizontalHeader();
    // The point lies 20 pixels into the first title section, at half the header's height.
    QPoint title(header->sectionViewportPosition(0) + 20, header->height() / 2);
    ws.Auto_Size_Columns = false;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(view.columnWidth(0), 40);
    ws.Auto_Size_Columns = true;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    QVERIFY(view.columnWidth(0) > 200);
    // ws is shared by all slots, so the option is switched back off.
    ws.Auto_Size_Columns = false;
  }

  void double_click_hook() {
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int row = 0, column = 0;
    view.on_cell_double_click = [&](int r, int c) {
      row = r;
      column = c;
      return true;
    };
    // Model index (2,3) is grid row 3 and grid column 5, since the hidden column has no model
    // column; the hook receives grid numbers, and because it returns true no editor opens.
    QRect cell = view.visualRect(view.model()->index(2, 3));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(row, 3);
    QCOMPARE(column, 5);
    QVERIFY(!view.findChild<QComboBox *>()); // handled: no in-place editor
  }

  void typing_replaces_every_kind_of_cell_and_f2_edits_in_place_data() {
    test::add_case_rows(typing_cases, [](const TypingCase &c) {
      return std::string(c.f2 ? "F2 " : "typed ") + c.before + " + " + c.keys;
    });
  }
  void typing_replaces_every_kind_of_cell_and_f2_edits_in_place() {
    const TypingCase &c = test::case_row(typing_cases);
    Grid g = make_grid();
    g.cell(2, c.column) = c.before;
    Window w(std::move(g), ws);
    const Grid &grid = w.view->grid_model()->grid();
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    w.view->setFocus();
    w.view->set_current_cell(2, c.column);
    if (c.f2)
      QTest::keyClick(w.view, Qt::Key_F2);
    w.type(c.keys);
    // Return goes to whatever has focus, which is the editor if typing or F2 opened one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY2(
        grid.cell(2, c.column) == c.after,
        qPrintable(QString("%1 + %2 gave %3")
                       .arg(c.before, c.keys, QString::fromStdString(grid.cell(2, c.column)))));
  }

  void delete_and_backspace_empty_a_cell_data() {
    test::add_case_rows(clearing_keys,
                        [](Qt::Key key) { return QKeySequence(key).toString().toStdString(); });
  }
  void delete_and_backspace_empty_a_cell() {
    const Qt::Key key = test::case_row(clearing_keys);
    Grid g = make_grid();
    g.cell(1, 1) = "text";
    g.cell(1, 3) = "Y";
    g.cell(1, 4) = "B";
    g.cell(1, 5) = "Meadow";
    Window w(std::move(g), ws);
    const Grid &grid = w.view->grid_model()->grid();
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    // Each key clears one cell: text and both lists become empty, while the check box becomes "N",
    // and no editor is left open.
    for (int c : {1, 3, 4, 5}) {
      w.view->set_current_cell(1, c);
      QTest::keyClick(w.view, key);
    }
    QCOMPARE(grid.cell(1, 1), std::string());
    QCOMPARE(grid.cell(1, 3), std::string("N"));
    QCOMPARE(grid.cell(1, 4), std::string());
    QCOMPARE(grid.cell(1, 5), std::string());
    QVERIFY(!w.view->findChild<QComboBox *>()); // cleared, not edited
  }

  void ctrl_tab_leaves_the_grid_and_tab_stays_in_it() {
    Window w(make_grid(), ws);
    const Grid &grid = w.view->grid_model()->grid();
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    w.view->setFocus();
    w.view->set_current_cell(1, 1);
    // Tab stays in the grid and moves from grid column 1 to 3, past the hidden column; Ctrl+Tab
    // hands focus to the next widget.
    QTest::keyClick(w.view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.view));
    QCOMPARE(w.view->current_grid_column(), 3);
    QTest::keyClick(w.view, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.after));
    w.view->setFocus();
    QTest::keyClick(w.view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.after)); // wraps round
    QCOMPARE(grid.cell(1, 1), std::string());                               // nothing typed
  }

  void tab_from_a_list_editor_keeps_its_value_and_opens_no_other_data() {
    test::add_case_rows(tab_cases, [](const TabCase &c) { return c.name; });
  }
  void tab_from_a_list_editor_keeps_its_value_and_opens_no_other() {
    const TabCase &c = test::case_row(tab_cases);
    Grid g = make_grid();
    g.cell(2, 4) = "A";
    g.cell(2, 5) = "$VALUE$";
    g.cell(3, 4) = "A";
    g.cell(3, 5) = "$VALUE$";
    Window w(std::move(g), ws);
    const Grid &grid = w.view->grid_model()->grid();
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    w.view->setFocus();
    w.view->set_current_cell(2, c.from_column);
    // F2 opens the editor, and open_editor reports it until a Tab commits the value and closes it.
    QTest::keyClick(w.view, Qt::Key_F2);
    QVERIFY(w.view->open_editor());
    w.type(c.keys);
    QTest::keyClick(QApplication::focusWidget(), c.tab);
    QCOMPARE(grid.cell(2, c.from_column), std::string(c.committed));
    QCOMPARE(w.view->current_grid_column(), c.to_column);
    QVERIFY(!w.view->open_editor());
    // An arrow now moves, leaving the list cell's value alone.
    const std::string before = grid.cell(2, c.to_column);
    // Down is sent to the view after the Tab; it must change only the row, leaving the list cell
    // in rows 2 and 3 untouched.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w.view->current_row(), 3);
    QCOMPARE(grid.cell(2, c.to_column), before);
    QCOMPARE(grid.cell(3, c.to_column), before);
  }

  void model_tester_finds_no_fault() {
    GridTableView view(make_grid(), ws.Text_Table, options(ws));
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    // Both the grid model and the filtered model the view shows are checked while cells change, a
    // filter is set and cleared, and the grid is replaced.
    QAbstractItemModelTester grid_tester(view.grid_model(), Mode::QtTest);
    QAbstractItemModelTester shown_tester(view.model(), Mode::QtTest);
    GridTableModel *m = view.grid_model();
    QVERIFY(m->setData(m->index(0, 0), "alpha", Qt::EditRole));
    m->change([](Grid &g) { g.cell(2, 1) = "beta"; });
    // "BET" matches the "beta" cell despite the case, leaving one row; clearing the filter shows
    // all five again.
    view.set_filter("BET");
    QCOMPARE(view.model()->rowCount(), 1);
    m->set_grid(make_grid());
    view.set_filter(QString());
    QCOMPARE(view.model()->rowCount(), 5);
  }

  void clipboard_block_pastes_whole_or_not_at_all() {
    Grid g = make_grid();
    // The refusal messages are compared as English text, so the table is filled first.
    Fill_English_Texts(ws.Text_Table); // the refusals' texts
    const std::tuple<int, int, const char *> cells[] = {
        {1, 1, "one"}, {1, 3, "Y"}, {1, 4, "B"}, {2, 1, "two\tcells"}, {2, 4, "A"}};
    for (const auto &[row, column, text] : cells)
      g.cell(row, column) = text;
    Window w(std::move(g), ws);
    const Grid &grid = w.view->grid_model()->grid();
    ScriptedMessages messages;
    w.view->set_messages(messages);
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    // Rows 1-2, Name to Kind, copied with Ctrl+C and pasted at row 4.
    QAbstractItemModel *shown = w.view->model();
    w.view->setCurrentIndex(shown->index(0, 0));
    // Model columns 0 to 2 are grid columns 1, 3 and 4; the copy quotes "two\tcells" and copies
    // the empty check box of row 2 as N.
    w.view->selectionModel()->select(QItemSelection(shown->index(0, 0), shown->index(1, 2)),
                                     QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("one\tY\tB\r\n\"two\tcells\"\tN\tA\r\n"));
    w.view->set_current_cell(4, 1);
    // The two copied rows are pasted from row 4, filling rows 4 and 5 without any message.
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.cell(4, 1), std::string("one"));
    QCOMPARE(grid.cell(4, 3), std::string("Y"));
    QCOMPARE(grid.cell(5, 1), std::string("two\tcells"));
    QCOMPARE(grid.cell(5, 4), std::string("A"));
    QVERIFY(messages.shown.empty());

    // A block that does not fit changes nothing and names the cell.
    const std::string before = grid.snapshot();
    QGuiApplication::clipboard()->setText("x\tY\tA\ny\tmaybe\tA");
    w.view->set_current_cell(2, 1);
    // Pasting from row 2 puts the second block row at grid row 3, which is why the refusal names
    // row 3 for "maybe".
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.snapshot(), before);
    QCOMPARE(messages.last_text(),
             std::string("Nothing was pasted: row 3, column \"On\" takes only Y or N, not "
                         "\"maybe\"."));
    // Past the last row: refused, not cut.
    QGuiApplication::clipboard()->setText("a\nb");
    w.view->set_current_cell(5, 1);
    // Two rows from row 5 would need a row 6, so the block is refused whole and a second message
    // is shown.
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.snapshot(), before);
    QCOMPARE(messages.shown.size(), std::size_t(2));
  }

  void filtered_rows_keep_their_numbers_and_paste_fills_consecutive_rows() {
    Grid g = make_grid();
    for (int r = 1; r <= 5; ++r)
      g.cell(r, 1) = r % 2 ? "odd" : "even";
    Window w(std::move(g), ws);
    const Grid &grid = w.view->grid_model()->grid();
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QLineEdit *search = w.view->make_search_field(&w.top);
    search->setText("EVEN");
    QAbstractItemModel *shown = w.view->model();
    QCOMPARE(shown->rowCount(), 2);
    // The search matches "EVEN" regardless of case; the second shown row keeps its grid number 4.
    QCOMPARE(shown->headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 4);
    w.view->set_current_cell(4, 1);
    QCOMPARE(w.view->current_row(), 4);
    // Row 3 is filtered out, so the current cell moves to the next shown row, 4.
    w.view->set_current_cell(3, 1); // hidden: the next shown row
    QCOMPARE(w.view->current_row(), 4);
    // Copy takes the rows shown.
    w.view->set_current_cell(2, 1);
    w.view->selectionModel()->select(QItemSelection(shown->index(0, 0), shown->index(1, 0)),
                                     QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
    // Copy takes the shown rows, 2 and 4, so both lines read "even".
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("even\r\neven\r\n"));
    // Paste fills rows 2 and 3 as a spreadsheet would, though the search
    // hides row 3; then the search is cleared and the block selected.
    QGuiApplication::clipboard()->setText("new 2\nnew 3");
    w.view->set_current_cell(2, 1);
    // The paste writes rows 2 and 3 even though row 3 is hidden, then clears the search and
    // selects model rows 1 and 2, which are grid rows 2 and 3 once all rows show.
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.cell(2, 1), std::string("new 2"));
    QCOMPARE(grid.cell(3, 1), std::string("new 3"));
    QCOMPARE(grid.cell(4, 1), std::string("even"));
    QCOMPARE(search->text(), QString());
    QCOMPARE(shown->rowCount(), 5);
    QCOMPARE(w.view->current_row(), 2);
    const QModelIndexList selected = w.view->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 2);
    for (const QModelIndex &i : selected)
      QVERIFY(i.row() == 1 || i.row() == 2);
    search->setText("odd");
    // Revealing a filtered-out row clears the search so that row 3 can become current.
    w.view->reveal_cell(3, 1);
    QCOMPARE(search->text(), QString());
    QCOMPARE(w.view->current_row(), 3);
  }

  void more_than_one_refused_cell_is_listed() {
    Grid g = make_grid();
    Fill_English_Texts(ws.Text_Table);
    Window w(std::move(g), ws);
    ScriptedMessages messages;
    w.view->set_messages(messages);
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    const std::string before = w.view->grid_model()->grid().snapshot();
    // Both block rows hold a misfit, "maybe" in On at row 1 and C in Kind at row 2, so a fault
    // list is shown instead of a single message.
    QGuiApplication::clipboard()->setText("x\tmaybe\tA\ny\tY\tC");
    w.view->set_current_cell(1, 1);
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.view->grid_model()->grid().snapshot(), before);
    QCOMPARE(messages.fault_lists.size(), std::size_t(1));
    const FaultList &list = messages.fault_lists.front();
    QCOMPARE(list.lines.size(), std::size_t(2));
    QCOMPARE(list.lines[0].place, std::string("1"));
    QCOMPARE(list.lines[0].column, std::string("On"));
    QCOMPARE(list.lines[1].place, std::string("2"));
    QCOMPARE(list.lines[1].column, std::string("Kind"));
  }

  void a_list_cell_takes_what_is_typed_through_the_same_rule() {
    Grid g = make_grid();
    Window w(std::move(g), ws);
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    // The delegate's editor of a fixed list writes through the rule: a
    // value in another case becomes the list's spelling.
    QAbstractItemModel *shown = w.view->model();
    GridCellDelegate delegate;
    QLineEdit editor;
    editor.setText("b");
    // A line edit is used on the fixed list's model column 2, which is grid column 4; "b" is
    // stored as the list's "B", and "nothing" is refused, leaving "B".
    delegate.setModelData(&editor, shown, shown->index(0, 2));
    QCOMPARE(w.view->grid_model()->grid().cell(1, 4), std::string("B"));
    editor.setText("nothing");
    delegate.setModelData(&editor, shown, shown->index(0, 2));
    QCOMPARE(w.view->grid_model()->grid().cell(1, 4), std::string("B"));
  }
};

// QTEST_MAIN creates the application the widgets need, and the moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(GridTableWidgetTest)
#include "grid_table_widget_test.moc"
