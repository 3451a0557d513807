// The test double of the Messages seam: records what was shown and asked,
// and answers questions and prompts from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.h"

namespace tessitor {

class ScriptedMessages : public Messages {
public:
  enum class Kind { error, warning, information, question };
  struct Shown {
    Kind kind;
    std::string text;
  };
  enum class PromptKind { open_file, save_file, text };
  struct Asked {
    PromptKind kind;
    std::string title;
    std::filesystem::path folder; // file prompts
    std::string filter;           // file prompts
    std::string label;            // text prompts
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
  std::optional<std::filesystem::path> ask_open_file(const FilePrompt &prompt) override {
    asked.push_back({PromptKind::open_file, prompt.title, prompt.folder, prompt.filter, {}});
    return next(files);
  }
  std::optional<std::filesystem::path> ask_save_file(const FilePrompt &prompt) override {
    asked.push_back({PromptKind::save_file, prompt.title, prompt.folder, prompt.filter, {}});
    return next(files);
  }
  std::optional<std::string> ask_text(const std::string &title, const std::string &label) override {
    asked.push_back({PromptKind::text, title, {}, {}, label});
    return next(texts);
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

  // Files chosen at the next file prompts and lines typed at the next text
  // prompts, in order; when a script runs out the prompt is cancelled, or
  // with `file` set every further file prompt chooses it.
  std::deque<std::optional<std::filesystem::path>> files;
  std::optional<std::filesystem::path> file;
  std::deque<std::optional<std::string>> texts;
  std::vector<Asked> asked; // prompts, apart from `shown`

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
  std::optional<std::filesystem::path> next(std::deque<std::optional<std::filesystem::path>> &q) {
    if (q.empty())
      return file;
    auto a = q.front();
    q.pop_front();
    return a;
  }
  std::optional<std::string> next(std::deque<std::optional<std::string>> &q) {
    if (q.empty())
      return std::nullopt;
    auto a = q.front();
    q.pop_front();
    return a;
  }
};

} // namespace tessitor
