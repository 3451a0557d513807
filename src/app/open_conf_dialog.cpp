/*
 * Builds a resizable dialog that lists the existing configurations, asking state_ for the names
 * and the preselected row at every showing. Clicking, moving the current row, double-clicking or
 * pressing Enter each store the item's text in state_.Name_Conf. Double-click and Enter also
 * accept the dialog. Controls are laid out against the bottom-right corner whenever the size
 * changes.
 */
#include "app/open_conf_dialog.h"

#include <QKeyEvent>

#include "widgets/window_header_widget.h"

namespace tessitor {

TFOpenConf::TFOpenConf(Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws) {
  setObjectName("TFOpenConf");
  resize(377, 351);
  setMinimumSize(300, 220);
  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);
  Label1 = make_label(this, "Label1", 16, 74, false);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  // Both buttons start at 0,0. place_controls() then moves them against the bottom-right corner.
  Btn_OK = make_button(this, "Btn_OK", 0, 0, 80, 28);
  Btn_Cancel = make_button(this, "Btn_Cancel", 0, 0, 80, 28);
  connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
  // Also following the current row means keyboard navigation updates Name_Conf, not just mouse
  // clicks.
  connect(ListBox1, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem *item) { ListBox1Click(item); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    ListBox1Click(item);
    accept();
  });
  // Enter in the list opens the selected configuration, as a double click does.
  ListBox1->installEventFilter(this);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  place_controls();
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 200));
  set_label_text(L_SW_Desc, qtext(t, 201));
  set_label_text(Label1, qtext(t, 202));
  ListBox1->setToolTip(qtext(t, 205));
  Btn_OK->setText(qtext(t, 203));
  Btn_OK->setToolTip(qtext(t, 206));
  Btn_Cancel->setText(qtext(t, 204));
  Btn_Cancel->setToolTip(qtext(t, 207));
}

void TFOpenConf::place_controls() {
  const int w = width(), h = height();
  // At the initial 377x351 size, the list is 345 wide and 207 tall. Cancel goes to (281, 307), and
  // OK sits 10 pixels left of it at (191, 307).
  ListBox1->setGeometry(16, 92, w - 32, h - 92 - 52);
  Btn_Cancel->move(w - 16 - 80, h - 16 - 28);
  Btn_OK->move(w - 16 - 80 - 10 - 80, h - 16 - 28);
}

void TFOpenConf::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  place_controls();
}

bool TFOpenConf::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // This applies only when a row is current. Enter on an empty list falls through to the default
    // handling.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && ListBox1->currentItem()) {
      ListBox1Click(ListBox1->currentItem());
      accept();
      // Consumes the key press, so neither the list nor the dialog handles it a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFOpenConf::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  centre_on_screen(this);
  // Folders added or removed outside the program show up at every showing.
  QSignalBlocker block(ListBox1);
  // Because signals are blocked, neither this clear nor the row selection below calls
  // ListBox1Click.
  ListBox1->clear();
  int selected = state_.show(ws_);
  for (const auto &name : state_.SL)
    ListBox1->addItem(QString::fromStdString(name));
  // A negative index from state_.show() means no row is preselected.
  if (selected >= 0)
    ListBox1->setCurrentRow(selected);
  // With nothing to choose from, OK would hand back a stale choice of an
  // earlier showing: only Cancel is offered then.
  Btn_OK->setEnabled(!state_.SL.empty());
  ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click(QListWidgetItem *item) {
  // A null item, as currentItemChanged can pass, leaves the earlier Name_Conf unchanged.
  if (item)
    state_.Name_Conf = item->text().toStdString();
}

} // namespace tessitor
