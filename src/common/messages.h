// The seam through which every window reports to the user. The program uses
// message boxes; tests use ScriptedMessages, which records what was shown and
// answers questions from a script.
#pragma once

#include <deque>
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

class Messages {
public:
  virtual ~Messages() = default;
  virtual void error(const std::string &text) = 0;
  virtual void warning(const std::string &text) = 0;
  virtual void information(const std::string &text) = 0;
  virtual bool ask_yes_no(const std::string &text) = 0;
  virtual Answer ask_yes_no_cancel(const std::string &text) = 0;
  // A list of faults; the program shows it in a window that scrolls, so a
  // long list never outgrows the screen. By default, one error message.
  virtual void fault_list(const FaultList &list) { error(list.joined()); }
};

class ScriptedMessages : public Messages {
public:
  enum class Kind { error, warning, information, question };
  struct Shown {
    Kind kind;
    std::string text;
  };

  void error(const std::string &text) override { shown.push_back({Kind::error, text}); }
  void warning(const std::string &text) override { shown.push_back({Kind::warning, text}); }
  void information(const std::string &text) override { shown.push_back({Kind::information, text}); }
  bool ask_yes_no(const std::string &text) override {
    shown.push_back({Kind::question, text});
    return next_answer() == Answer::yes;
  }
  Answer ask_yes_no_cancel(const std::string &text) override {
    shown.push_back({Kind::question, text});
    return next_answer();
  }
  // Kept whole, and shown as the error its joined text makes.
  void fault_list(const FaultList &list) override {
    fault_lists.push_back(list);
    Messages::fault_list(list);
  }
  std::vector<FaultList> fault_lists;

  // Answers given to the next questions, in order; when the script runs out
  // every further question is answered with `fallback`.
  std::deque<Answer> answers;
  Answer fallback = Answer::no;
  std::vector<Shown> shown;

  const std::string &last_text() const {
    static const std::string none;
    return shown.empty() ? none : shown.back().text;
  }

private:
  Answer next_answer() {
    if (answers.empty())
      return fallback;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

} // namespace tessitor
