#include "grid/grid_table_widget.h"

#include <algorithm>
#include <limits>
#include <set>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QUndoStack>

#include "common/messages.h"
#include "common/text.h"
#include "grid/grid_ops.h"
#include "i18n/text_table.h"

namespace tessitor {

namespace {

constexpr int text_search_placeholder = 1161;
constexpr int text_search_hint = 1162;

QString qs(const std::string &s) {
  return QString::fromStdString(s);
}

// One recorded step: the cells it changed, before and after. The step is
// pushed once it has been done, so its first redo does nothing.
class GridStep : public QUndoCommand {
public:
  GridStep(GridTableModel *model, std::vector<CellChange> change)
      : model_(model), change_(std::move(change)) {}
  void redo() override {
    if (done_)
      model_->apply(change_, true);
    done_ = true;
  }
  void undo() override { model_->apply(change_, false); }

private:
  GridTableModel *model_;
  std::vector<CellChange> change_;
  bool done_ = false;
};

} // namespace

// ---------------------------------------------------------------- model

GridTableModel::GridTableModel(Grid grid, const TextTable &texts, QObject *parent)
    : QAbstractTableModel(parent), grid_(std::move(grid)), texts_(texts) {
  map_columns();
}

void GridTableModel::map_columns() {
  shown_.clear();
  for (int c = 1; c <= grid_.column_count(); ++c)
    if (!grid_.column(c).hidden)
      shown_.push_back(c);
}

int GridTableModel::grid_column(int model_column) const {
  if (model_column < 0 || model_column >= shown_columns())
    return 0;
  return shown_[static_cast<std::size_t>(model_column)];
}

int GridTableModel::model_column(int grid_column) const {
  for (int j = 0; j < shown_columns(); ++j)
    if (shown_[static_cast<std::size_t>(j)] == grid_column)
      return j;
  return -1;
}

void GridTableModel::refresh() {
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridTableModel::set_grid(Grid grid) {
  beginResetModel();
  grid_ = std::move(grid);
  map_columns();
  endResetModel();
}

void GridTableModel::change(const std::function<void(Grid &)> &edit) {
  if (!undo_) {
    edit(grid_);
    refresh();
    return;
  }
  Grid before = grid_;
  edit(grid_);
  refresh();
  record(diff_grids(before, grid_));
}

void GridTableModel::record(std::vector<CellChange> change) {
  if (undo_ && !change.empty())
    undo_->push(new GridStep(this, std::move(change)));
}

void GridTableModel::apply(const std::vector<CellChange> &change, bool forward) {
  apply_grid_change(grid_, change, forward);
  refresh();
  if (!change.empty())
    emit step_applied(change.front().row, change.front().column);
}

void GridTableModel::retranslate() {
  if (columnCount() > 0)
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int GridTableModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : grid_.row_count();
}

int GridTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : shown_columns();
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid())
    return {};
  int c = grid_column(index.column());
  const std::string &cell = grid_.cell(index.row() + 1, c);
  bool check = grid_.column(c).kind == ColumnKind::check_box;
  switch (role) {
  case Qt::DisplayRole:
    return check ? QVariant() : QVariant(qs(cell));
  case Qt::EditRole:
    return qs(cell);
  case Qt::CheckStateRole:
    return check ? QVariant(is_ticked(cell, grid_.column(c).tick) ? Qt::Checked : Qt::Unchecked)
                 : QVariant();
  default:
    return {};
  }
}

bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid())
    return false;
  const int r = index.row() + 1;
  const int c = grid_column(index.column());
  std::string &cell = grid_.cell(r, c);
  std::string before = cell;
  if (role == Qt::CheckStateRole && grid_.column(c).kind == ColumnKind::check_box)
    cell = value.toInt() == Qt::Checked ? "Y" : "N";
  else if (role == Qt::EditRole)
    cell = value.toString().toStdString();
  else
    return false;
  if (cell != before)
    record({{r, c, std::move(before), cell}});
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (grid_.column(grid_column(index.column())).kind == ColumnKind::check_box)
    return f | Qt::ItemIsUserCheckable;
  return f | Qt::ItemIsEditable;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= shown_columns())
    return {};
  const GridColumn &col = grid_.column(grid_column(section));
  if (role == Qt::DisplayRole)
    return col.title_text >= 0 ? qs(texts_[col.title_text]) : qs(col.name);
  if (role == Qt::ToolTipRole && col.hint_text >= 0)
    return qs(texts_[col.hint_text]);
  return {};
}

// ------------------------------------------------------------- delegate

namespace {

const GridColumn *column_of(QModelIndex index) {
  while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
    index = proxy->mapToSource(index);
  auto *model = qobject_cast<const GridTableModel *>(index.model());
  if (!model)
    return nullptr;
  int c = model->grid_column(index.column());
  return c > 0 ? &model->grid().column(c) : nullptr;
}

// A line edit cuts its text at 32767 characters by default; a longer cell
// would be shortened just by opening and leaving its editor.
void lift_length_limit(QLineEdit *line) {
  if (line)
    line->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
  const GridColumn *col = column_of(index);
  if (!col || col->kind == ColumnKind::text) {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    lift_length_limit(qobject_cast<QLineEdit *>(editor));
    return editor;
  }
  if (col->kind == ColumnKind::check_box)
    return nullptr;
  auto *combo = new QComboBox(parent);
  combo->setFrame(false);
  // A long list (the 1440 positions) opens as a scrolling list of about 20
  // rows instead of filling the screen; typing a number still jumps to it.
  combo->setMaxVisibleItems(20);
  combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  for (const auto &item : col->items)
    combo->addItem(qs(item));
  if (col->kind == ColumnKind::edit_combo) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    lift_length_limit(combo->lineEdit());
  }
  return combo;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  QString value = index.data(Qt::EditRole).toString();
  auto *combo = qobject_cast<QComboBox *>(editor);
  if (!combo) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  if (combo->isEditable()) {
    combo->setEditText(value);
    return;
  }
  int i = combo->findText(value, Qt::MatchExactly);
  if (i < 0 && !value.isEmpty()) {
    // A value typed into the file: offer it so that closing the list keeps it.
    combo->addItem(value);
    i = combo->count() - 1;
  }
  combo->setCurrentIndex(i);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
  QString value;
  if (auto *combo = qobject_cast<QComboBox *>(editor))
    value = combo->currentText();
  else if (auto *line = qobject_cast<QLineEdit *>(editor))
    value = line->text();
  else {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // Only what the user changed is written: opening and leaving an editor
  // keeps the cell's exact text (a multi-line template, a value from a file).
  if (value == index.data(Qt::EditRole).toString())
    return;
  // What is typed goes through the same rule as a paste or an import.
  const GridColumn *col = column_of(index);
  if (!col) {
    model->setData(index, value, Qt::EditRole);
    return;
  }
  if (std::optional<std::string> accepted = accepted_cell_value(*col, value.toStdString()))
    model->setData(index, qs(*accepted), Qt::EditRole);
}

// ----------------------------------------------------------------- view

GridTableView::GridTableView(Grid grid, const TextTable &texts, GridOptions options,
                             QWidget *parent)
    : QTableView(parent), texts_(texts), options_(options),
      model_(new GridTableModel(std::move(grid), texts, this)),
      proxy_(new QSortFilterProxyModel(this)) {
  proxy_->setSourceModel(model_);
  proxy_->setFilterKeyColumn(-1);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  setModel(proxy_);
  setItemDelegate(new GridCellDelegate(this));
  // A rectangle of cells, for Ctrl+C.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  setCornerButtonEnabled(false);
  if (auto *corner = findChild<QAbstractButton *>())
    corner->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    if (Grid_Dbl_Click(options_.auto_size_columns, 0))
      resizeColumnToContents(section);
  });
  // An undone step shows where it was, in the column the user is in when
  // that one is hidden.
  connect(model_, &GridTableModel::step_applied, this, [this](int row, int grid_column) {
    set_current_cell(row,
                     model_->model_column(grid_column) >= 0 ? grid_column : current_grid_column());
    scrollTo(currentIndex());
  });
}

QLineEdit *GridTableView::make_search_field(QWidget *parent) {
  search_ = new QLineEdit(parent);
  search_->setClearButtonEnabled(true);
  search_->setPlaceholderText(qs(texts_[text_search_placeholder]));
  search_->setToolTip(qs(texts_[text_search_hint]));
  connect(search_, &QLineEdit::textChanged, this, &GridTableView::set_filter);
  return search_;
}

void GridTableView::set_filter(const QString &text) {
  commit_open_editor();
  int row = current_row(), column = current_grid_column();
  // The fixed column keeps the width the full table gives it.
  QHeaderView *numbers = verticalHeader();
  numbers->setMinimumWidth(std::max(numbers->minimumWidth(), numbers->width()));
  proxy_->setFilterFixedString(text);
  set_current_cell(row, column);
}

void GridTableView::clear_filter() {
  if (search_)
    search_->clear(); // which clears the filter
  else
    set_filter(QString());
}

QModelIndex GridTableView::view_index(int row, int grid_column) const {
  int mc = model_->model_column(grid_column);
  return proxy_->mapFromSource(model_->index(row - 1, mc < 0 ? 0 : mc));
}

int GridTableView::grid_row(const QModelIndex &view_index) const {
  return proxy_->mapToSource(view_index).row() + 1;
}

void GridTableView::set_corner_title(int text_number) {
  corner_title_ = text_number;
  if (auto *corner = findChild<QAbstractButton *>())
    corner->update();
}

void GridTableView::retranslate() {
  model_->retranslate();
  if (search_) {
    search_->setPlaceholderText(qs(texts_[text_search_placeholder]));
    search_->setToolTip(qs(texts_[text_search_hint]));
  }
  set_corner_title(corner_title_);
}

int GridTableView::current_row() const {
  QModelIndex i = currentIndex();
  return i.isValid() ? grid_row(i) : 1;
}

int GridTableView::current_grid_column() const {
  QModelIndex i = currentIndex();
  return model_->grid_column(i.isValid() ? i.column() : 0);
}

void GridTableView::set_current_cell(int row, int grid_column) {
  QModelIndex i = view_index(row, grid_column);
  if (!i.isValid()) {
    // The next shown row, or the last one.
    const int column = std::max(model_->model_column(grid_column), 0);
    for (int r = 0; r < proxy_->rowCount() && !i.isValid(); ++r)
      if (grid_row(proxy_->index(r, column)) > row)
        i = proxy_->index(r, column);
    if (!i.isValid() && proxy_->rowCount() > 0)
      i = proxy_->index(proxy_->rowCount() - 1, column);
  }
  setCurrentIndex(i);
}

void GridTableView::reveal_cell(int row, int grid_column) {
  if (!view_index(row, grid_column).isValid())
    clear_filter();
  set_current_cell(row, grid_column);
}

void GridTableView::copy_cells() {
  QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty() && currentIndex().isValid())
    cells.append(currentIndex());
  if (cells.isEmpty())
    return;
  std::set<int> view_rows, view_columns;
  for (const QModelIndex &i : cells) {
    view_rows.insert(i.row());
    view_columns.insert(i.column());
  }
  std::vector<int> rows, columns;
  for (int r : view_rows)
    rows.push_back(grid_row(proxy_->index(r, 0)));
  for (int c : view_columns)
    columns.push_back(model_->grid_column(c));
  QGuiApplication::clipboard()->setText(qs(copy_grid_block(model_->grid(), rows, columns)));
}

void GridTableView::paste_cells() {
  const QModelIndex current = currentIndex();
  if (!current.isValid())
    return;
  const auto block = parse_tab_block(QGuiApplication::clipboard()->text().toStdString());
  if (block.empty())
    return;
  // As in a spreadsheet, the block fills consecutive rows of the table from
  // the current one, whether or not the search shows them, and the shown
  // columns from the current one.
  const int first_row = grid_row(current);
  const int first_column = model_->grid_column(current.column());
  std::vector<int> rows, columns;
  for (int r = first_row; r <= model_->grid().row_count(); ++r)
    rows.push_back(r);
  for (int c = current.column(); c < model_->shown_columns(); ++c)
    columns.push_back(model_->grid_column(c));
  std::vector<PasteFault> faults;
  model_->change(
      [&](Grid &grid) { faults = paste_grid_block_faults(grid, rows, columns, block, texts_); });
  if (!faults.empty()) {
    if (messages_ && faults.size() == 1)
      messages_->error(faults.front().message);
    else if (messages_)
      messages_->fault_list(paste_fault_list(faults, texts_));
    return;
  }
  // The search is cleared so the whole block shows, and it is selected.
  clear_filter();
  std::size_t width = 0;
  for (const auto &line : block)
    width = std::max(width, line.size());
  const QModelIndex top = view_index(first_row, first_column);
  const QModelIndex last = proxy_->index(top.row() + static_cast<int>(block.size()) - 1,
                                         top.column() + static_cast<int>(width) - 1);
  setCurrentIndex(top);
  selectionModel()->select(QItemSelection(top, last), QItemSelectionModel::ClearAndSelect);
  scrollTo(top);
}

bool GridTableView::jump_on_enter() {
  QModelIndex i = currentIndex();
  GridCell cell;
  if (i.isValid())
    cell = {i.row() + 1, i.column() + 1};
  KeyDecision d = Grid_Key_Press(options_.jump_field_tables, true, cell, model_->shown_columns(),
                                 proxy_->rowCount());
  if (d.move) {
    QModelIndex next = proxy_->index(d.next.row - 1, d.next.column - 1);
    setCurrentIndex(next);
    scrollTo(next);
  }
  return d.swallow;
}

QWidget *GridTableView::open_editor() const {
  // The view keeps its open editor, and nothing else, as a shown child of
  // its viewport.
  const auto editors = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  for (QWidget *editor : editors)
    if (editor->isVisible())
      return editor;
  return nullptr;
}

bool GridTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
  auto *key =
      event && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
  if (trigger == EditKeyPressed || trigger == DoubleClicked) {
    // In place: the caret after the text, nothing selected, so typing adds.
    if (!QTableView::edit(index, trigger, event))
      return false;
    QWidget *editor = open_editor();
    auto *combo = qobject_cast<QComboBox *>(editor);
    auto *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(editor);
    if (line) {
      line->deselect();
      line->end(false);
    }
    return true;
  }
  if (trigger != AnyKeyPressed || !key || !(index.flags() & Qt::ItemIsEditable))
    return QTableView::edit(index, trigger, event);
  // Open the editor on the cell's text, empty it, then let it take the key:
  // a line edit or an editable list gets the typed text alone, a fixed list
  // selects the entry that starts with it.
  if (!QTableView::edit(index, EditKeyPressed, nullptr))
    return false;
  QWidget *editor = open_editor();
  if (!editor)
    return true;
  QWidget *target = editor;
  if (auto *combo = qobject_cast<QComboBox *>(editor)) {
    if (combo->isEditable()) {
      combo->lineEdit()->clear();
      target = combo->lineEdit();
    }
  } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
    line->clear();
  }
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                 static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(target, &copy);
  return true;
}

void GridTableView::keyPressEvent(QKeyEvent *event) {
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && state() != EditingState && jump_on_enter()) {
    event->accept();
    return;
  }
  // Ctrl+Tab leaves the grid (a plain Tab moves between its cells).
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    // The view's own override moves between cells; leaving the grid is the
    // plain widget behaviour.
    QWidget::focusNextPrevChild(forward); // NOLINT(bugprone-parent-virtual-call)
    event->accept();
    return;
  }
  bool clear_key = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
  if (clear_key && state() != EditingState && event->modifiers() == Qt::NoModifier) {
    QModelIndex i = currentIndex();
    if (i.isValid()) {
      if (i.flags() & Qt::ItemIsUserCheckable)
        proxy_->setData(i, Qt::Unchecked, Qt::CheckStateRole);
      else if (i.flags() & Qt::ItemIsEditable)
        proxy_->setData(i, QString(), Qt::EditRole);
    }
    event->accept();
    return;
  }
  if (state() != EditingState && event->matches(QKeySequence::Copy)) {
    copy_cells();
    event->accept();
    return;
  }
  if (state() != EditingState && event->matches(QKeySequence::Paste)) {
    paste_cells();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
  // The delegate ends an edit with SubmitModelCache exactly when Enter was
  // pressed in the editor; with the jump option that Enter moves on.
  if (hint == QAbstractItemDelegate::SubmitModelCache && options_.jump_field_tables) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    jump_on_enter();
    return;
  }
  // Tab (or Shift+Tab) in an editor keeps what it holds and moves on to the
  // next cell without opening that cell's editor: an arrow key pressed next
  // moves on, it does not change the value of a list.
  if (hint == QAbstractItemDelegate::EditNextItem ||
      hint == QAbstractItemDelegate::EditPreviousItem) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QModelIndex next = moveCursor(
        hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid()) {
      setCurrentIndex(next);
      scrollTo(next);
    }
    return;
  }
  QTableView::closeEditor(editor, hint);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent *event) {
  QModelIndex i = indexAt(event->position().toPoint());
  if (i.isValid() && event->button() == Qt::LeftButton && on_cell_double_click) {
    setCurrentIndex(i);
    if (on_cell_double_click(grid_row(i), model_->grid_column(i.column()))) {
      event->accept();
      return;
    }
  }
  QTableView::mouseDoubleClickEvent(event);
}

bool GridTableView::eventFilter(QObject *watched, QEvent *event) {
  // The corner over the row numbers is the title of the fixed column.
  auto *corner = qobject_cast<QAbstractButton *>(watched);
  if (corner && event->type() == QEvent::Paint) {
    QStylePainter painter(corner);
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    // The corner is disabled (a click would select all rows) but is drawn
    // like the other titles.
    opt.palette.setCurrentColorGroup(QPalette::Active);
    opt.state |= QStyle::State_Raised | QStyle::State_Enabled;
    opt.rect = corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.textAlignment = Qt::AlignCenter;
    if (corner_title_ >= 0)
      opt.text = qs(texts_[corner_title_]);
    painter.drawControl(QStyle::CE_Header, opt);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void GridTableView::commit_open_editor() {
  QAbstractItemDelegate *delegate = itemDelegate();
  if (QWidget *editor = open_editor()) {
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

} // namespace tessitor
