// The faults of an import or a paste in a window of their own: the heading,
// a scrolling list of line (or row), column and message, "Copy" for the
// whole list as tab-separated text and "Close". However long the list, the
// window fits the screen and its buttons stay in reach.
#pragma once

#include <QDialog>

#include "common/messages.h"

class QPushButton;
class QTableWidget;

namespace tessitor {

class FaultListDialog : public QDialog {
  Q_OBJECT
public:
  explicit FaultListDialog(const FaultList &list, QWidget *parent = nullptr);

  // The titles and every fault, one a line, the fields apart by tabs.
  QString list_text() const;

  QTableWidget *LV_Faults;
  QPushButton *Btn_Copy;
  QPushButton *Btn_Close;

private:
  FaultList list_;
};

} // namespace tessitor
