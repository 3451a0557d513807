#include "widgets/editor_dialog.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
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
  Ask_CSV_File = [this](bool save) {
    const QString filter = QString::fromStdString(texts_[text_csv_filter]);
    if (!save)
      return QFileDialog::getOpenFileName(this, QString::fromStdString(texts_[text_import_title]),
                                          csv_folder_, filter);
    QString file = QFileDialog::getSaveFileName(
        this, QString::fromStdString(texts_[text_export_title]), csv_suggestion_, filter);
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
      file += QStringLiteral(".csv");
    return file;
  };
}

int EditorDialog::exec() {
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
  return shown_state_ && snapshot() != *shown_state_;
}

void EditorDialog::reject() {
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
      if (ok->isEnabled() && ok->isVisible())
        ok->click();
    });
  }
}

bool EditorDialog::open_broken_document(const std::filesystem::path &path,
                                        const std::string &parser_error) {
  BrokenDocumentNotice notice = set_aside_broken_document(path, parser_error, texts_);
  messages_.error(notice.message);
  return notice.open;
}

void EditorDialog::export_csv(const std::string &csv, const std::filesystem::path &suggested) {
  csv_suggestion_ = QString::fromStdString(utf8_from_path(suggested));
  const QString file = Ask_CSV_File(true);
  if (file.isEmpty())
    return;
  csv_folder_ = QFileInfo(file).absolutePath();
  if (auto error = write_file_atomic(path_from_utf8(file.toStdString()), csv))
    messages_.error(file.toStdString() + ": " + *error);
}

void EditorDialog::import_csv(
    const std::function<TableImport(std::string_view csv, bool append)> &import) {
  const QString file = Ask_CSV_File(false);
  if (file.isEmpty())
    return;
  csv_folder_ = QFileInfo(file).absolutePath();
  FileRead read = read_regular_file(path_from_utf8(file.toStdString()));
  if (!read.bytes) {
    messages_.error(file.toStdString() + ": " + read.error);
    return;
  }
  Answer answer = messages_.ask_yes_no_cancel(texts_[text_replace_question]);
  if (answer == Answer::cancel)
    return;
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
