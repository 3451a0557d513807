// One of the three documents, read and checked as `tessitor-cli check` does.
// DOCUMENT_KIND picks which (0 ParGen.xml, 1 MQTT_Set_Topic.xml,
// 2 SNMP_Manager.xml), so each has a target and a corpus of its own.
#include "fuzz_support.h"
#include "i18n/text_table.h"
#include "mqtt/topic_check.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"

using namespace tessitor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const TextTable texts = [] {
    TextTable t;
    Fill_English_Texts(t);
    return t;
  }();
  const auto &dir = fuzz::scratch();
#if DOCUMENT_KIND == 0
  const auto path = dir / "ParGen.xml";
  const auto check = [](const std::filesystem::path &p, const TextTable &t) {
    return check_par_gen_document(p, t);
  };
#elif DOCUMENT_KIND == 1
  const auto path = dir / "MQTT_Set_Topic.xml";
  const auto check = [](const std::filesystem::path &p, const TextTable &t) {
    return check_topic_document(p, t);
  };
#else
  const auto path = dir / "SNMP_Manager.xml";
  const auto check = [](const std::filesystem::path &p, const TextTable &t) {
    return check_request_document(p, t);
  };
#endif
  fuzz::write_bytes(path, fuzz::as_text(data, size));
  check(path, texts);
  return 0;
}
