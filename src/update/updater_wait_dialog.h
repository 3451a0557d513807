#pragma once

#include <chrono>

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "workspace/launcher.h"
#include "workspace/workspace.h"

namespace tessitor {

// Shown while the updater runs: the elapsed seconds, and a button that stops
// waiting and leaves the updater running, as the wait limit does. It polls
// the updater from the event loop, so the configurator keeps repainting.
class TFWaitUpdater : public QDialog {
  Q_OBJECT
public:
  TFWaitUpdater(const Workspace &ws, StartedProgram &program, QWidget *parent = nullptr);
  void Set_Lang();
  // Accepted when the updater ended, rejected when waiting stopped first.
  int exec() override;

  std::chrono::milliseconds limit = Program_Wait_Limit;

private:
  void poll();
  void show_elapsed();

  const Workspace &ws_;
  StartedProgram &program_;
  QLabel *L_Elapsed;
  QPushButton *Btn_Stop_Waiting;
  QTimer poll_timer_;
  QElapsedTimer elapsed_;
  qint64 shown_seconds_ = -1;
};

} // namespace tessitor
