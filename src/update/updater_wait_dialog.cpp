/*
 * Waits in a small modal window for a started updater to end, showing the seconds waited. exec
 * starts the clock and, unless the updater has already ended, runs the poll timer around the modal
 * loop. On each tick, poll accepts once the program has ended, rejects once `limit` is reached,
 * and otherwise refreshes the label.
 */
#include "update/updater_wait_dialog.h"

#include "widgets/window_header_widget.h"

namespace tessitor {

TFWaitUpdater::TFWaitUpdater(const Workspace &ws, StartedProgram &program, QWidget *parent)
    : QDialog(parent), ws_(ws), program_(program) {
  setObjectName("TFWaitUpdater");
  setFixedSize(360, 90);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  L_Elapsed = make_label(this, "L_Elapsed", 16, 16, false);
  Btn_Stop_Waiting = make_button(this, "Btn_Stop_Waiting", 110, 48, 140, 28);
  connect(Btn_Stop_Waiting, &QPushButton::clicked, this, &QDialog::reject);
  poll_timer_.setInterval(int(Program_Poll_Interval.count()));
  connect(&poll_timer_, &QTimer::timeout, this, &TFWaitUpdater::poll);
  Set_Lang();
}

void TFWaitUpdater::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 1043));
  Btn_Stop_Waiting->setText(qtext(t, 1045));
  Btn_Stop_Waiting->setToolTip(qtext(t, 1046));
  // Forces the next show_elapsed to write the label, so the prefix appears in the new language
  // even when the seconds have not changed.
  shown_seconds_ = -1;
  show_elapsed();
}

void TFWaitUpdater::show_elapsed() {
  // Before exec starts the clock, elapsed_ is invalid, so 0 seconds are shown.
  const qint64 seconds = elapsed_.isValid() ? elapsed_.elapsed() / 1000 : 0;
  if (seconds == shown_seconds_)
    return;
  shown_seconds_ = seconds;
  set_label_text(L_Elapsed, qtext(ws_.Text_Table, 1044) + QString::number(seconds));
}

int TFWaitUpdater::exec() {
  elapsed_.start();
  shown_seconds_ = -1;
  show_elapsed();
  // An updater that ends at once needs no window at all.
  if (program_.ended())
    return QDialog::Accepted;
  poll_timer_.start();
  int result = QDialog::exec();
  poll_timer_.stop();
  return result;
}

void TFWaitUpdater::poll() {
  if (program_.ended()) {
    accept();
    return;
  }
  if (elapsed_.elapsed() >= limit.count()) {
    reject();
    return;
  }
  show_elapsed();
}

} // namespace tessitor
