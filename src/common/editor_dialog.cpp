/*
 * Base of the editor dialogs. It shows a dialog only when FormShow agrees, records a snapshot once
 * the dialog is on screen, and compares later snapshots with it to ask before changes are
 * discarded. It also adds a Ctrl+Enter shortcut for OK and helpers to report a broken document and
 * to return focus to a grid cell.
 */
#include "common/editor_dialog.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include "common/broken_document.h"
#include "common/grid_table_widget.h"
#include "common/messages.h"
#include "i18n/text_table.h"

namespace tessitor {

namespace {
// The text-table number of the question asked before changes are discarded.
constexpr int text_discard_question = 1110;
}

EditorDialog::EditorDialog(const TextTable &texts, Messages &messages, QWidget *parent)
    : QDialog(parent), texts_(texts), messages_(messages) {}

int EditorDialog::exec() {
  // The reset makes changed() false until showEvent takes a fresh snapshot; when FormShow fails,
  // the dialog is never shown and exec answers Rejected.
  shown_state_.reset();
  if (!FormShow())
    return QDialog::Rejected;
  return QDialog::exec();
}

void EditorDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The snapshot is taken after the base handles the event, so it holds what FormShow put into the
  // controls.
  shown_state_ = snapshot();
}

bool EditorDialog::changed() const {
  return shown_state_ && snapshot() != *shown_state_;
}

void EditorDialog::reject() {
  // An answer of no keeps the dialog open; a hidden or unchanged dialog closes without asking.
  if (isVisible() && changed() && !messages_.ask_yes_no(texts_[text_discard_question]))
    return;
  QDialog::reject();
}

void EditorDialog::set_ok_button(QPushButton *ok) {
  // Ctrl+Enter confirms from any control, a grid cell being edited included
  // (OK takes what its editor holds).
  for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
    // Return and keypad Enter are separate keys, so each gets its own shortcut, and both belong to
    // the dialog.
    auto *shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, ok, [ok] {
      // A disabled or hidden OK ignores the shortcut.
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

void EditorDialog::back_to_grid(GridTableView *grid, int row, int grid_column) {
  // Scrolling before focusing keeps the chosen cell visible when the keyboard returns to the grid.
  grid->set_current_cell(row, grid_column);
  grid->scrollTo(grid->currentIndex());
  grid->setFocus(Qt::OtherFocusReason);
}

} // namespace tessitor
