// The seam through which every window reports to the user and asks for what
// it needs (a yes or no, a file, a text). The program uses message boxes and
// Qt's file and input dialogs; tests use a scripted double that records what
// was shown and answers from a script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessitor {

enum class Answer { yes, no, cancel };

// One fault of a list: where (a file's line or a grid's row), in which
// column, and what; `text` is the same on one line.
struct FaultLine {
  std::string place;  // empty when the fault is about no one line or row
  std::string column; // empty when it is about no one column
  std::string message;
  std::string text;
};

// Faults that can be many (an import, a paste), with the texts of the window
// that lists them, already in the language in use.
struct FaultList {
  std::string heading; // what happened, above the list
  std::string window_title, place_title, column_title, message_title;
  std::string copy_button, copy_hint, close_button;
  std::vector<FaultLine> lines;

  // The heading and each fault's text, one a line.
  std::string joined() const {
    std::string out = heading;
    for (const FaultLine &line : lines)
      out += "\n" + line.text;
    return out;
  }
};

// What a file prompt shows: its caption, the folder it opens in (empty: the
// dialog's own choice; a file path offers that file's name in its folder)
// and the file types offered, as "CSV files (*.csv)".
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
  // A list of faults; the program shows it in a window that scrolls, so a
  // long list never outgrows the screen. By default, one error message.
  virtual void fault_list(const FaultList &list) { error(list.joined()); }
};

} // namespace tessitor
