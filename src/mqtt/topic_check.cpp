/*
 * Runs the topic window's OK validation without the window. Each overload takes the input one step
 * further, from a path to a loaded document to views of its rows, and the last hands
 * check_document a check built from the window's two tests.
 */
#include "mqtt/topic_check.h"

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_topic_document(load_document(path), texts);
}

DocumentCheck check_topic_document(const LoadedDocument &loaded, const TextTable &texts) {
  // The views read what the window's grids would hold, without copying it.
  return check_topic_document(decode_topic_rows(loaded), texts);
}

DocumentCheck check_topic_document(const DocumentLoad<TopicRows> &load, const TextTable &texts) {
  return check_document(load, [&](const TopicRows &d) {
    auto fault = Controllo_dati(d, texts);
    // The table-size check runs only when the data check found no fault, and it uses the row
    // counts read from the file.
    if (!fault)
      fault = Check_Topic_Table_Sizes(load.rows_in_file[0], load.rows_in_file[1], texts);
    return fault;
  });
}

} // namespace tessitor
