#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "workspace/workspace.h"

namespace tessitor {

// The About dialog: software code, version and document code. Its texts are
// fixed and do not follow the language.
class TFAbout : public QDialog {
  Q_OBJECT
public:
  explicit TFAbout(QWidget *parent = nullptr);
  void Label4Click();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QLabel *Image2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label8, *Label9, *Label10, *Label12;
  QPushButton *LbButton1;
};

} // namespace tessitor
