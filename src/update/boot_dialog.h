#pragma once

#include <array>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "common/messages.h"
#include "update/reachability.h"
#include "workspace/workspace.h"

namespace tessitor {

class TFWaitUpdater;

// Step 5, after the images are written: the device address, what to update
// and read-back; "Execute Update Firmware" checks that the device answers,
// writes the updater's operations file and starts the updater.
class TFBoot : public QDialog {
  Q_OBJECT
public:
  TFBoot(Workspace &ws, Messages &messages, QWidget *parent = nullptr);

  int Form_Type = 1; // 1 network update; the serial form (0) is never shown
  int ping_res = 0;

  void Set_Lang();
  bool Send_Ping();
  void Btn_UpdateClick();

  // The check's contact with the network and the clock; tests replace them.
  PingHooks ping_hooks;
  // Called with the waiting window once it is set up, before it is shown
  // (tests use it to watch or end the wait).
  std::function<void(TFWaitUpdater &)> on_waiting;
  // Called with the update option once the updater has ended by itself, so
  // step 5 can keep a copy of the images it sent. Not called when the wait
  // was given up: nobody saw those images arrive.
  std::function<void(int option)> on_updater_ran;

  void reject() override;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormShow();
  std::string ip_text() const;
  void set_busy(bool busy);

  Workspace &ws_;
  Messages &messages_;
  bool busy_ = false;
  PingOutcome last_ping_;

  QWidget *P_Title;
  QWidget *P_IP;
  QWidget *P_Options;
  QWidget *P_Buttons;
  QLabel *L_SW_Code;
  QLabel *L_SW_Desc;
  QLabel *L_IP_Address;
  std::array<QLineEdit *, 4> E_IP{};
  QLabel *L_Update_Option;
  QComboBox *CB_Update_Options;
  QCheckBox *CB_Update_Option_Read_Back;
  QPushButton *Btn_Cancel;
  QPushButton *Btn_Update;
};

} // namespace tessitor
