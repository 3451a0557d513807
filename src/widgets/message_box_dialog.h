// The program's side of the Messages seam: modal message boxes.
#pragma once

#include <string>

#include <QWidget>

#include "common/messages.h"

namespace tessitor {

class MessageBoxDialog : public Messages {
public:
  explicit MessageBoxDialog(QWidget *fallback_parent = nullptr) : parent_(fallback_parent) {}
  void error(const std::string &text) override;
  void warning(const std::string &text) override;
  void information(const std::string &text) override;
  bool ask_yes_no(const std::string &text) override;
  Answer ask_yes_no_cancel(const std::string &text) override;
  void fault_list(const FaultList &list) override;
  void set_parent(QWidget *parent) { parent_ = parent; }

private:
  QWidget *owner() const;
  QWidget *parent_;
};

// Makes Qt's own texts (the buttons of message boxes, the file dialog)
// follow the program's language through Qt's shipped translations. A
// language without a Qt translation, or English, uses Qt's English texts.
void use_qt_translation(const std::string &language);

} // namespace tessitor
