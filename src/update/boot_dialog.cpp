#include "update/boot_dialog.h"

#include <algorithm>
#include <future>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include "common/ipv4.h"
#include "update/operations_file.h"
#include "update/updater_launch.h"
#include "update/updater_wait_dialog.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {
constexpr int panel_width = 449;
constexpr int title_height = 69, ip_height = 49, options_height = 72, buttons_height = 40;

QWidget *make_panel(QWidget *parent, const char *name, int top, int height) {
  auto *p = new QWidget(parent);
  p->setObjectName(name);
  p->setGeometry(0, top, panel_width, height);
  return p;
}
} // namespace

TFBoot::TFBoot(Workspace &ws, Messages &messages, QWidget *parent)
    : QDialog(parent), ws_(ws), messages_(messages) {
  setObjectName("TFBoot");
  ping_hooks = default_ping_hooks();
  setFixedSize(panel_width, title_height + ip_height + options_height + buttons_height);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  int top = 0;
  P_Title = make_panel(this, "P_Title", top, title_height);
  top += title_height;
  P_IP = make_panel(this, "P_IP", top, ip_height);
  top += ip_height;
  P_Options = make_panel(this, "P_Options", top, options_height);
  top += options_height;
  P_Buttons = make_panel(this, "P_Buttons", top, buttons_height);

  L_SW_Code = make_code_label(P_Title);
  L_SW_Desc = make_label(P_Title, "L_SW_Desc", 16, 42, true);

  L_IP_Address = make_label(P_IP, "L_IP_Address", 16, 2, false);
  static const char *const names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
  for (int i = 0; i < 4; ++i) {
    auto *e = new QLineEdit(P_IP);
    e->setObjectName(names[i]);
    e->setGeometry(35 + 56 * i, 20, 41, 22);
    e->setText("0");
    e->installEventFilter(this);
    E_IP[std::size_t(i)] = e;
    if (i > 0) {
      auto *dot =
          make_label(P_IP, qPrintable(QString("L_Dot%1").arg(i)), 35 + 56 * i - 11, 24, true);
      dot->setText(".");
      dot->adjustSize();
    }
  }

  L_Update_Option = make_label(P_Options, "L_Update_Option", 16, 2, false);
  CB_Update_Options = new QComboBox(P_Options);
  CB_Update_Options->setObjectName("CB_Update_Options");
  CB_Update_Options->setGeometry(35, 20, 209, 24);
  CB_Update_Option_Read_Back = new QCheckBox(P_Options);
  CB_Update_Option_Read_Back->setObjectName("CB_Update_Option_Read_Back");
  CB_Update_Option_Read_Back->move(35, 49);

  Btn_Cancel = make_button(P_Buttons, "Btn_Cancel", 160, 6, 100, 28);
  Btn_Update = make_button(P_Buttons, "Btn_Update", 268, 6, 170, 28);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
  // Enter after typing the address runs the update, as the engineer expects;
  // on a focused Cancel it cancels.
  Btn_Cancel->setAutoDefault(true);
  Btn_Update->setAutoDefault(true);
  Btn_Update->setDefault(true);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

  QWidget *order[] = {E_IP[0],    E_IP[1],           E_IP[2],
                      E_IP[3],    CB_Update_Options, CB_Update_Option_Read_Back,
                      Btn_Cancel, Btn_Update};
  for (std::size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
  Set_Lang();
}

void TFBoot::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, Form_Type == 1 ? 1002 : 1000));
  set_label_text(L_SW_Desc, qtext(t, Form_Type == 1 ? 1003 : 1001));
  set_label_text(L_IP_Address, qtext(t, 1006));
  for (int i = 0; i < 4; ++i)
    E_IP[std::size_t(i)]->setToolTip(qtext(t, 1021 + i));
  set_label_text(L_Update_Option, qtext(t, 1014));
  CB_Update_Options->clear();
  for (int n = 1015; n <= 1017; ++n)
    CB_Update_Options->addItem(qtext(t, n));
  CB_Update_Options->setCurrentIndex(0);
  CB_Update_Options->setToolTip(qtext(t, 1032));
  CB_Update_Option_Read_Back->setText(qtext(t, 1018));
  CB_Update_Option_Read_Back->adjustSize();
  CB_Update_Option_Read_Back->setToolTip(qtext(t, 1033));
  Btn_Cancel->setText(qtext(t, 1019));
  Btn_Cancel->setToolTip(qtext(t, 1034));
  Btn_Update->setText(qtext(t, 1020));
  Btn_Update->setToolTip(qtext(t, 1035));
  // A longer caption widens the button to the left, its right edge and the
  // gap to Cancel staying where they are.
  const int right = panel_width - 11;
  const int width = std::max(170, Btn_Update->sizeHint().width());
  Btn_Update->setGeometry(right - width, 6, width, 28);
  Btn_Cancel->move(Btn_Update->x() - 8 - Btn_Cancel->width(), 6);
}

void TFBoot::showEvent(QShowEvent *event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFBoot::FormShow() {
  Set_Lang();
  if (!ws_.Last_IP_Address.empty()) {
    SplitAddress split = Split_IP_Address(ws_.Last_IP_Address);
    if (split.valid)
      for (std::size_t i = 0; i < 4; ++i)
        E_IP[i]->setText(QString::fromStdString(split.parts[i]));
  }
  CB_Update_Options->setCurrentIndex(std::clamp(ws_.Last_Update_Option, 0, 2));
  CB_Update_Option_Read_Back->setChecked(ws_.Last_Read_Back);
  E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")) {
    for (std::size_t i = 0; i < 4; ++i) {
      if (watched != E_IP[i])
        continue;
      // A "." never goes into an address field; it moves on to the next one,
      // whose text is selected so that typing replaces it.
      if (i < 3)
        E_IP[i + 1]->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::string TFBoot::ip_text() const {
  return join_ip_fields(E_IP[0]->text().toStdString(), E_IP[1]->text().toStdString(),
                        E_IP[2]->text().toStdString(), E_IP[3]->text().toStdString());
}

void TFBoot::set_busy(bool busy) {
  busy_ = busy;
  Btn_Update->setEnabled(!busy);
  Btn_Cancel->setEnabled(!busy);
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void TFBoot::reject() {
  // The check runs inside this window's event processing: closing the window
  // under it would leave the update running on behind a closed dialog.
  if (!busy_)
    QDialog::reject();
}

void TFBoot::closeEvent(QCloseEvent *event) {
  if (busy_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

bool TFBoot::Send_Ping() {
  // Each request may wait 400 ms for its reply (and a name may take longer
  // to resolve): it runs beside the event loop so the window keeps
  // repainting meanwhile.
  PingHooks hooks = ping_hooks;
  hooks.echo = [this](const std::string &host) {
    auto reply = std::async(std::launch::async, ping_hooks.echo, host);
    while (reply.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      QCoreApplication::processEvents();
    return reply.get();
  };
  hooks.sleep = [this](std::chrono::milliseconds d) {
    QCoreApplication::processEvents();
    ping_hooks.sleep(d);
  };
  PingOutcome outcome = tessitor::Send_Ping(ip_text(), hooks);
  ping_res = outcome.ping_res;
  last_ping_ = outcome;
  return outcome.answered;
}

void TFBoot::Btn_UpdateClick() {
  if (busy_)
    return;
  // What is checked is what gets updated, whatever is typed while the check
  // runs.
  const std::string address = ip_text();
  const int option = CB_Update_Options->currentIndex();
  const bool read_back = CB_Update_Option_Read_Back->isChecked();
  set_busy(true);
  const bool answered = Send_Ping();
  set_busy(false);
  const TextTable &t = ws_.Text_Table;
  if (!answered) {
    PingMessage m = ping_failure_message(last_ping_, t);
    if (m.warning)
      messages_.warning(m.text);
    else
      messages_.error(m.text);
    return;
  }

  ws_.Last_IP_Address = address;
  ws_.Last_Update_Option = option;
  ws_.Last_Read_Back = read_back;

  // A missing updater is reported before anything is written.
  UpdaterCommand updater = find_updater(ws_.updater_dir(), t);
  if (updater.command.empty()) {
    messages_.error(updater.message);
    return;
  }
  // The updater must never start on the operations of an earlier update.
  OperationsRequest request =
      operations_request(ws_, address, ws_.Last_Update_Option, ws_.Last_Read_Back);
  const EarlierOperationsFile earlier = note_earlier_operations_file(ws_.updater_dir());
  if (auto error = Compile_XML_Parameter_New_Boot(request, ws_.updater_dir())) {
    messages_.error(t[1042] + compose(*error, t));
    return;
  }
  std::string why;
  StartedProgram program = start_updater(updater, t, why);
  if (!program.started()) {
    // Nothing of an attempt that never reached the updater is left behind.
    if (auto error = restore_operations_file(earlier))
      why += "\n" + t[1470] + compose(*error, t);
    messages_.error(why);
    return;
  }
  TFWaitUpdater wait(ws_, program, this);
  if (on_waiting)
    on_waiting(wait);
  // Only an updater seen to end has sent the images; a wait given up says
  // nothing about what the device received.
  if (wait.exec() == QDialog::Accepted && on_updater_ran)
    on_updater_ran(request.option);
  // The dialog stays open; the engineer closes it with Cancel.
}

} // namespace tessitor
