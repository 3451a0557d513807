#include "common/message.h"

#include <cerrno>
#include <cstring>

namespace tessitor {

Message placed(Message where, Message what) {
  Message m("%1: %2");
  m.args = {std::move(where), std::move(what)};
  return m;
}

Message quoted_detail(std::string words) {
  if (words.empty())
    return {};
  Message m("\"%1\"");
  m.args = {Message(std::move(words))};
  return m;
}

namespace {

int common_error_text(int err) {
  switch (err) {
  case EACCES:
  case EPERM:
    return text_permission_denied;
  case EISDIR:
    return text_is_a_directory;
  case ENOSPC:
    return text_no_space_left;
  case EROFS:
    return text_read_only_file_system;
  case ENOENT:
    return text_not_found;
  default:
    return -1;
  }
}

} // namespace

Message system_error_message(int err) {
  if (err == 0)
    err = EIO; // a failure that left no reason is still a failure
  if (int text = common_error_text(err); text >= 0)
    return Message(text);
  return Message(text_other_system_error, {std::to_string(err), quoted_detail(std::strerror(err))});
}

Message system_error_message(const std::error_code &ec) {
  // The portable condition of a system error is its errno value, on Windows
  // as well as here.
  const std::error_condition condition = ec.default_error_condition();
  if (condition.category() == std::generic_category())
    return system_error_message(condition.value());
  return Message(text_other_system_error,
                 {std::to_string(ec.value()), quoted_detail(ec.message())});
}

} // namespace tessitor
