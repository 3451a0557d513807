// The seam through which every window reports to the user and asks for what
// it needs (a yes or no, a file, a text). The program uses message boxes and
// Qt's file and input dialogs; tests use a scripted double that records what
// was shown and answers from a script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessitor {

enum class Answer { yes, no, cancel };

// What a file prompt shows: its caption, the folder it opens in (empty: the
// dialog's own choice) and the file types offered, as "CSV files (*.csv)".
struct FilePrompt {
  std::string title;
  std::filesystem::path folder;
  std::string filter;
};

class Messages {
public:
  virtual ~Messages() = default;
  virtual void error(const std::string &text) = 0;
  virtual void warning(const std::string &text) = 0;
  virtual void information(const std::string &text) = 0;
  virtual bool ask_yes_no(const std::string &text) = 0;
  virtual Answer ask_yes_no_cancel(const std::string &text) = 0;
  // An existing file to read, or a file to write; nullopt when the user
  // cancels.
  virtual std::optional<std::filesystem::path> ask_open_file(const FilePrompt &prompt) = 0;
  virtual std::optional<std::filesystem::path> ask_save_file(const FilePrompt &prompt) = 0;
  // A line of text typed in answer to `label`; nullopt when the user
  // cancels (an empty line is an answer).
  virtual std::optional<std::string> ask_text(const std::string &title,
                                              const std::string &label) = 0;
};

} // namespace tessitor
