/*
 * Runs a check on a worker thread while a modal wait window is shown, then reports its result. run
 * clears cancel_, starts the thread and enters exec. The thread's finished signal accepts the
 * dialog, after which the thread is waited for and deleted and result_ is returned.
 */
#include "widgets/live_check_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "common/messages.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

LiveCheckDialog::LiveCheckDialog(const TextTable &texts, Work work, QWidget *parent)
    : QDialog(parent), work_(std::move(work)) {
  setObjectName("LiveCheckDialog");
  setWindowTitle(qtext(texts, 1217));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  auto *layout = new QVBoxLayout(this);
  auto *label = new QLabel(qtext(texts, 1202), this);
  label->setObjectName("L_Wait");
  layout->addWidget(label);
  Btn_Cancel = make_layout_button(this, "Btn_Cancel");
  Btn_Cancel->setText(qtext(texts, 1218));
  layout->addWidget(Btn_Cancel, 0, Qt::AlignRight);
  connect(Btn_Cancel, &QPushButton::clicked, this, &LiveCheckDialog::reject);
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void LiveCheckDialog::reject() {
  // Cancel, Esc and the close box only set cancel_ for the work to read and disable the button;
  // the window stays open until the work returns.
  cancel_ = true;
  Btn_Cancel->setEnabled(false);
}

void LiveCheckDialog::run_and_tell(Messages &messages) {
  const LiveCheckResult r = run();
  if (r.ok)
    messages.information(r.text);
  else
    messages.warning(r.text);
}

LiveCheckResult LiveCheckDialog::run() {
  cancel_ = false;
  QThread *thread = QThread::create([this] { result_ = work_(cancel_); });
  connect(thread, &QThread::finished, this, &QDialog::accept);
  thread->start();
  exec();
  thread->wait();
  delete thread;
  return result_;
}

} // namespace tessitor
