#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/configurations.h"
#include "workspace/workspace.h"

namespace tessitor {

// Step 1: choose one of the existing configurations. The main window makes
// Name_Conf() active after OK.
class TFOpenConf : public QDialog {
  Q_OBJECT
public:
  TFOpenConf(Workspace &ws, QWidget *parent = nullptr);
  void Set_Lang();
  const std::string &Name_Conf() const { return state_.Name_Conf; }

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ListBox1Click(QListWidgetItem *item);
  void place_controls();

  Workspace &ws_;
  OpenConfState state_;
  QLabel *L_SW_Code;
  QLabel *L_SW_Desc;
  QLabel *Label1;
  QListWidget *ListBox1;
  QPushButton *Btn_OK;
  QPushButton *Btn_Cancel;
};

} // namespace tessitor
