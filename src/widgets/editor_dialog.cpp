/*
 * Supplies the behaviour the editor windows share: an undo stack with its shortcuts, a change
 * check and the CSV file round trip. exec clears the stored state and calls FormShow, and only
 * afterwards does showEvent store snapshot(). changed compares the current snapshot with that
 * stored one, and reject uses it to ask before discarding anything. CSV export and import choose
 * their files through Messages and remember the folder of the last file for the next dialog.
 */
#include "widgets/editor_dialog.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>

#include "common/messages.h"
#include "common/paths.h"
#include "common/xml_document.h"
#include "grid/grid_table_widget.h"
#include "i18n/text_table.h"
#include "workspace/broken_document.h"

namespace tessitor {

namespace {
constexpr int text_discard_question = 1110;
constexpr int text_export_title = 1157;
constexpr int text_import_title = 1158;
constexpr int text_csv_filter = 1159;
constexpr int text_replace_question = 1160;
constexpr int undo_limit = 50;
} // namespace

EditorDialog::EditorDialog(const TextTable &texts, Messages &messages, QWidget *parent)
    : QDialog(parent), texts_(texts), messages_(messages), undo_stack_(new QUndoStack(this)) {
  // A step that moves every row of a full table holds each cell twice; the
  // limit keeps a long session's history to some tens of megabytes.
  undo_stack_->setUndoLimit(undo_limit);
  QAction *undo = undo_stack_->createUndoAction(this);
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  QAction *redo = undo_stack_->createRedoAction(this);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  addAction(undo);
  addAction(redo);
}

int EditorDialog::exec() {
  // Without this reset, the state from an earlier showing would count as the reference until
  // showEvent stores a new one after FormShow has loaded.
  shown_state_.reset();
  if (!FormShow())
    return QDialog::Rejected;
  return QDialog::exec();
}

void EditorDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  shown_state_ = snapshot();
}

bool EditorDialog::changed() const {
  // False before any showing, since no state has been stored yet.
  return shown_state_ && snapshot() != *shown_state_;
}

void EditorDialog::reject() {
  // A reject while the window is hidden closes it without asking.
  if (isVisible() && changed() && !messages_.ask_yes_no(texts_[text_discard_question]))
    return;
  QDialog::reject();
}

void EditorDialog::set_ok_button(QPushButton *ok) {
  // Ctrl+Enter confirms from any control, a grid cell being edited included
  // (OK takes what its editor holds).
  for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
    auto *shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, ok, [ok] {
      // There is one shortcut each for the main Return key and the keypad Enter; a hidden or
      // disabled OK is not clicked, so the shortcut then does nothing.
      if (ok->isEnabled() && ok->isVisible())
        ok->click();
    });
  }
}

bool EditorDialog::open_broken_document(const std::filesystem::path &path,
                                        const Message &parser_error) {
  BrokenDocumentNotice notice = set_aside_broken_document(path, parser_error, texts_);
  messages_.error(notice.message);
  return notice.open;
}

void EditorDialog::remember_csv_folder(const std::filesystem::path &file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  // If making the path absolute fails, the path as given is used; either way only the folder is
  // kept, e.g. "data/topics.csv" gives "data" when absolute fails.
  csv_folder_ = (ec ? file : absolute).parent_path();
}

void EditorDialog::export_csv(const std::string &csv, const std::filesystem::path &suggested) {
  std::optional<std::filesystem::path> file = messages_.ask_save_file(
      {texts_[text_export_title], suggested.empty() ? csv_folder_ : suggested,
       texts_[text_csv_filter]});
  if (!file || file->empty())
    return;
  // For example, "topics" becomes "topics.csv", while "topics.txt" keeps its own extension.
  if (!file->has_extension())
    *file += ".csv";
  remember_csv_folder(*file);
  if (auto error = write_file_atomic(*file, csv))
    messages_.error(utf8_from_path(*file) + ": " + compose(*error, texts_));
}

void EditorDialog::import_csv(
    const std::function<TableImport(std::string_view csv, bool append)> &import) {
  std::optional<std::filesystem::path> file =
      messages_.ask_open_file({texts_[text_import_title], csv_folder_, texts_[text_csv_filter]});
  if (!file || file->empty())
    return;
  remember_csv_folder(*file);
  FileRead read = read_regular_file(*file);
  if (!read.bytes) {
    messages_.error(utf8_from_path(*file) + ": " + compose(read.error, texts_));
    return;
  }
  Answer answer = messages_.ask_yes_no_cancel(texts_[text_replace_question]);
  if (answer == Answer::cancel)
    return;
  // Yes replaces the table and No appends after its last row, so append is true only for No.
  TableImport result = import(*read.bytes, answer == Answer::no);
  if (result.faults.empty())
    messages_.information(import_done_text(result, texts_));
  else
    messages_.fault_list(import_fault_list(result, texts_));
}

void EditorDialog::back_to_grid(GridTableView *grid, int row, int grid_column) {
  grid->set_current_cell(row, grid_column);
  grid->scrollTo(grid->currentIndex());
  grid->setFocus(Qt::OtherFocusReason);
}

} // namespace tessitor
