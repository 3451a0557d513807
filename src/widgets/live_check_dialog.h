// The wait while a live check runs: the check runs on a thread of its own,
// the window stays responsive and shows a wait text with a Cancel button,
// and the result comes back to the caller once the check has ended.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include <QDialog>

#include "i18n/text_table.h"

class QPushButton;

namespace tessitor {

class Messages;

struct LiveCheckResult {
  bool ok = false;
  std::string text;
};

class LiveCheckDialog : public QDialog {
  Q_OBJECT
public:
  using Work = std::function<LiveCheckResult(const std::atomic<bool> &cancel)>;

  LiveCheckDialog(const TextTable &texts, Work work, QWidget *parent = nullptr);

  // Shows the wait until the check ends (or is cancelled and has ended).
  LiveCheckResult run();
  // run, then tells its text: as information when the check succeeded, as a
  // warning when it failed.
  void run_and_tell(Messages &messages);

  QPushButton *cancel_button() const { return Btn_Cancel; }

protected:
  void reject() override; // Escape and the close button cancel too

private:
  Work work_;
  std::atomic<bool> cancel_{false};
  LiveCheckResult result_;
  QPushButton *Btn_Cancel = nullptr;
};

} // namespace tessitor
