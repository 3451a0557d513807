// A message as data: the text-table number of a sentence and the values for
// its %1 to %9, put into words only where it is shown, so a window shows it in
// the engineer's language and the command line in English. A value may itself
// be such a message (a file's fault inside a refused build).
#pragma once

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tessitor {

struct Message {
  // Text-table number of the sentence; -1 when `words` is the whole message
  // (a name, a number, a value read from a file).
  int text = -1;
  // Shown as given when `text` is -1: words that are no sentence of the
  // program's own. With `args` they are a pattern that only arranges them
  // ("%1: %2"), the same in every language.
  std::string words;
  std::vector<Message> args; // the values of %1, %2, ...

  Message() = default;
  Message(std::string w) : words(std::move(w)) {}
  Message(const char *w) : words(w) {}
  Message(int number, std::vector<Message> values) : text(number), args(std::move(values)) {}
  explicit Message(int number) : text(number) {}

  bool empty() const { return text < 0 && words.empty() && args.empty(); }
};

// "<first>: <second>", how a file or a row names the place of a fault.
Message placed(Message where, Message what);

// A library's own words, kept only as a detail in quotes after a sentence of
// the program's; no words give an empty message.
Message quoted_detail(std::string words);

// The text numbers of the common system errors.
inline constexpr int text_permission_denied = 1473;
inline constexpr int text_is_a_directory = 1474;
inline constexpr int text_no_space_left = 1475;
inline constexpr int text_read_only_file_system = 1476;
inline constexpr int text_not_found = 1477;
inline constexpr int text_other_system_error = 1478; // %1 the number, %2 the system's words

// An errno value as a message: the common errors as texts of their own,
// any other as its number with the system's words quoted.
Message system_error_message(int err);
// The same for a std::error_code of the file system or the C library.
Message system_error_message(const std::error_code &ec);

} // namespace tessitor
