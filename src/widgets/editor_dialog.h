// What the three editor windows (communication, topics, requests) share:
// showing loads the document (FormShow) and notes what the controls hold;
// OK is pressed with Ctrl+Enter from anywhere in the window; Cancel, Esc and
// the close box ask before throwing away changes made since the showing; a
// document the parser gave up on is copied aside before the window opens on
// what was read; after a row button the keyboard is back in the grid.
//
// How a window uses it:
//   class TFMyEditor : public EditorDialog {
//     bool FormShow() override;             // load; false: do not open
//     std::string snapshot() const override; // everything OK would save
//   };
//   set_ok_button(Btn_OK);
//   connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
//   grid->grid_model()->set_undo_stack(undo_stack()); // Ctrl+Z, Ctrl+Y
//   ...in FormShow, after loading: undo_stack()->clear(); (for the table
//   windows GridEditorPanel::set_grids does it)
//   ...the table windows' row, search and CSV controls: GridEditorPanel.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QDialog>

#include "grid/grid_csv.h"

class QPushButton;
class QUndoStack;

namespace tessitor {

class GridTableView;
class Messages;
class TextTable;

class EditorDialog : public QDialog {
  Q_OBJECT
public:
  EditorDialog(const TextTable &texts, Messages &messages, QWidget *parent = nullptr);

  // Loads the document into the controls; false when the window must not
  // open (the reason has been shown).
  virtual bool FormShow() = 0;

  // FormShow, then the modal showing; Rejected without showing when
  // FormShow refuses.
  int exec() override;

  // Cancel, Esc and the close box: when anything changed since the window
  // was shown, asks first and stays open on No.
  void reject() override;

  // True when the controls hold something other than at the showing.
  bool changed() const;

  // The window's undo history: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
  QUndoStack *undo_stack() const { return undo_stack_; }

  // After a row button: the grid has the keyboard again, on that cell.
  static void back_to_grid(GridTableView *grid, int row, int grid_column);

  // Asks for a file (through Messages), offering `suggested`
  // (csv_file_suggestion), and writes `csv` into it, telling a failure; a
  // name without an extension gets ".csv".
  void export_csv(const std::string &csv, const std::filesystem::path &suggested);
  // Asks for a file, then whether its rows replace the table or follow its
  // last row, and runs `import` on its bytes (the core's import, which the
  // command line runs too); every fault is listed in a window of its own, or
  // the number of rows taken is told.
  void import_csv(const std::function<TableImport(std::string_view csv, bool append)> &import);

protected:
  // Everything OK would save, as one text: equal texts mean no change.
  virtual std::string snapshot() const = 0;

  void set_ok_button(QPushButton *ok);

  // Reports a document the parser gave up on and sets it aside; true when
  // the window may open on the rows read before the fault.
  bool open_broken_document(const std::filesystem::path &path, const Message &parser_error);

  void showEvent(QShowEvent *event) override;

private:
  void remember_csv_folder(const std::filesystem::path &file);

  const TextTable &texts_;
  Messages &messages_;
  std::optional<std::string> shown_state_;
  QUndoStack *undo_stack_;
  std::filesystem::path csv_folder_; // where the last CSV file was
};

} // namespace tessitor
