/*
 * Declares the new-configuration dialog. It keeps references to the workspace and message sink
 * passed at construction, so both must outlive the dialog.
 */
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/messages.h"
#include "workspace/workspace.h"

namespace tessitor {

// Step 1: create a new, empty configuration and make it active.
class TFNew_Project : public QDialog {
  Q_OBJECT
public:
  TFNew_Project(Workspace &ws, Messages &messages, QWidget *parent = nullptr);
  void Set_Lang();
  void Btn_OKClick();

protected:
  void showEvent(QShowEvent *event) override;

private:
  Workspace &ws_;
  Messages &messages_;
  QLabel *L_SW_Code;
  QLabel *L_SW_Desc;
  QLabel *Label1;
  QLineEdit *E_New_Proj;
  QPushButton *Btn_OK;
  QPushButton *Btn_Cancel;
};

} // namespace tessitor
