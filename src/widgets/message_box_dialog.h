// The program's side of the Messages seam: modal message boxes, and Qt's
// file and input dialogs for the prompts.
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
  std::optional<std::filesystem::path> ask_open_file(const FilePrompt &prompt) override;
  std::optional<std::filesystem::path> ask_save_file(const FilePrompt &prompt) override;
  std::optional<std::string> ask_text(const std::string &title, const std::string &label) override;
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
