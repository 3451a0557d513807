// The image builder over a configuration folder made from the input: the
// three documents and one certificate, joined by separator lines. A build
// that succeeds must give a bank1.bin of 2048 bytes and two images that the
// decoder behind `inspect` reads without a problem, and the data map, which
// reads the rows through the builder's own passes, must map that folder.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "i18n/text_table.h"
#include "image/image_builder.h"
#include "image/image_inspect.h"
#include "map/data_map.h"
#include "map/data_map_format.h"

using namespace tessitor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto dir = fuzz::scratch() / "config";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const auto parts = fuzz::split_parts(fuzz::as_text(data, size), 4);
  const char *documents[] = {"ParGen.xml", "MQTT_Set_Topic.xml", "SNMP_Manager.xml"};
  for (int i = 0; i < 3; ++i)
    if (!parts[i].empty())
      fuzz::write_bytes(dir / documents[i], parts[i]);
  for (const char *cert : {"broker.pem", "ca.pem", "client.pem", "client.key"})
    fuzz::write_bytes(dir / "Certificates" / cert, parts[3]);
  std::filesystem::create_directories(dir, ec);

  BuildOutcome built = Build_Images(dir);
  if (!built.ok)
    return 0;
  if (built.images.bank1.size() != 2048)
    std::abort();
  for (const auto *image : {&built.images.bank1, &built.images.bank2}) {
    const InspectReport report = inspect_image(std::string(image->begin(), image->end()));
    if (!report.problems.empty()) {
      std::fprintf(stderr, "built %s decodes with a problem: %s\n", report.kind.c_str(),
                   report.problems.front().c_str());
      std::abort();
    }
  }
  static const TextTable texts = [] {
    TextTable t;
    Fill_English_Texts(t);
    return t;
  }();
  const DataMapOutcome map = read_data_map(dir, texts);
  if (!map.ok) {
    std::fprintf(stderr, "built, but not mapped: %s\n", map.error.c_str());
    std::abort();
  }
  if (format_data_map_json(map.map).empty() || format_data_map_text(map.map, texts).empty())
    std::abort();
  return 0;
}
