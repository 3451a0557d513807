// The template editor: one Template cell of the topic window in a multi-line
// text box, with the list of keywords a template may use.
#pragma once

#include <string>

#include <QDialog>

#include "common/messages.h"
#include "workspace/workspace.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tessitor {

class TFTopicTemplate : public QDialog {
  Q_OBJECT
public:
  TFTopicTemplate(Workspace &ws, Messages &messages, QWidget *parent = nullptr);

  void Set_Lang();
  // Sets the captions for the kind of cell, fills the keyword list and shows
  // the editor modally.
  int exec() override;
  void FormShow();
  void Laod_Keywords();

  // The cell's text in the text box, and back: lines joined by CR LF.
  void set_text(const std::string &text);
  std::string text() const;

  // True when the edited cell is a template (captions "Set Template").
  bool TopicTemplate = true;

  QPlainTextEdit *RE_TopicTemplate = nullptr;
  QTableWidget *ASG_Keywords = nullptr;

private:
  void FormCreate();
  Workspace &ws_;
  Messages &messages_;
  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QLabel *L_List_Keywords = nullptr;
  QPushButton *Btn_OK = nullptr;
  QPushButton *Btn_Cancel = nullptr;
};

} // namespace tessitor
