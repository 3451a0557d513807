// The seam through which every window reports to the user. The program uses
// message boxes; tests use ScriptedMessages, which records what was shown and
// answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace tessitor {

enum class Answer { yes, no, cancel };

class Messages {
public:
  virtual ~Messages() = default;
  virtual void error(const std::string &text) = 0;
  virtual void warning(const std::string &text) = 0;
  virtual void information(const std::string &text) = 0;
  virtual bool ask_yes_no(const std::string &text) = 0;
  virtual Answer ask_yes_no_cancel(const std::string &text) = 0;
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
