#pragma once

#include <functional>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "common/messages.h"
#include "i18n/text_table.h"
#include "workspace/workspace.h"

namespace tessitor {

// The About dialog: software code, version and document code. Its texts are
// fixed and do not follow the language; only the message of a link that
// cannot be opened does.
class TFAbout : public QDialog {
  Q_OBJECT
public:
  TFAbout(const TextTable &texts, Messages &messages, QWidget *parent = nullptr);
  void Label4Click();

  // Opens a page in the browser; false when none could be started. Tests
  // replace it.
  std::function<bool(const QUrl &)> open_url;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const TextTable &texts_;
  Messages &messages_;
  QLabel *Image2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label8, *Label9, *Label10, *Label12;
  QPushButton *LbButton1;
};

} // namespace tessitor
