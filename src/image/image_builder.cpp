/*
 * Turns a configuration folder's three documents into the two device images and writes them out.
 * Build_Images first gives the parameter block, the MQTT model and the SNMP table their defaults.
 * It then reads ParGen.xml, the SNMP requests and the topics in that order, stopping at the first
 * refusal. bank2 takes the packed SNMP area from offset 0 and the topic area right after it, and
 * bank1 is the parameter block, finished last. Write_Bank_Files stores both images as one set.
 */
#include "image/image_builder.h"

#include <memory>
#include <system_error>

#include "common/configuration_folder.h"
#include "common/xml_document.h"
#include "image/param_block.h"
#include "image/snmp_area.h"
#include "image/string_pool.h"
#include "image/topic_area.h"

namespace tessitor {

namespace {

constexpr int text_images_not_built = 1494;
constexpr int text_topic_area_too_long = 1495;
constexpr int text_cannot_create_folder = 1496;

// The message of a document that exists but cannot be used, or empty.
Message unusable(const LoadedDocument &doc, const char *file_name) {
  // Only a malformed document yields a message; any other status gives an empty one, so the build
  // goes on and keeps the defaults set before reading.
  if (doc.status == LoadStatus::malformed)
    return placed(file_name, doc.error);
  return {};
}

BuildOutcome refuse(Message message, bool unreadable = false) {
  BuildOutcome out;
  out.unreadable = unreadable;
  // The reason becomes the value of text 1494, so it is composed first and filled into the outer
  // sentence.
  out.message = Message(text_images_not_built, {std::move(message)});
  return out;
}

} // namespace

ConfigurationDocuments load_configuration_documents(const std::filesystem::path &config_dir) {
  ConfigurationDocuments out;
  out.par_gen = load_document(par_gen_path(config_dir));
  out.topics = load_document(topic_path(config_dir));
  out.requests = load_document(request_path(config_dir));
  return out;
}

BuildOutcome Build_Images(const std::filesystem::path &config_dir) {
  return Build_Images(config_dir, load_configuration_documents(config_dir));
}

BuildOutcome Build_Images(const std::filesystem::path &config_dir,
                          const ConfigurationDocuments &documents, CheckedRows checked) {
  StringPool pool;
  TParam_Block block;
  TMQTT mqtt;
  auto table = std::make_unique<SNMP_Table>();
  // Defaults first: a document that is not ok is skipped or read as an empty node, so whatever it
  // would set keeps these values.
  Init_Param_Block(block);
  Init_MQTT_Model(mqtt);
  Clear_SNMP_Table(*table);

  const LoadedDocument &par_gen = documents.par_gen;
  if (Message error = unusable(par_gen, Par_Gen_File_Name); !error.empty())
    return refuse(error, true);
  if (par_gen.ok())
    if (auto e = Read_Parameters(par_gen.root(), certificates_path(config_dir), block, mqtt))
      return refuse(*e);
  block.put(param_field("SNMP_Area_Address"), SNMP_Area_Base);

  const LoadedDocument &snmp = documents.requests;
  if (Message error = unusable(snmp, Request_File_Name); !error.empty())
    return refuse(error, true);
  SNMPReadResult requests = Read_SNMP_Requests(snmp.ok() ? snmp.root() : pugi::xml_node(), *table,
                                               pool, checked.requests);
  if (requests.error)
    return refuse(placed(Request_File_Name, *requests.error));
  block.put(param_field("SNMP_Request_Count"), static_cast<std::uint32_t>(requests.count));

  const LoadedDocument &topics = documents.topics;
  if (Message error = unusable(topics, Topic_File_Name); !error.empty())
    return refuse(error, true);
  if (auto e = Read_Topics(topics.ok() ? topics.root() : pugi::xml_node(), mqtt, checked.topics))
    return refuse(placed(Topic_File_Name, *e));

  BuiltImages images;
  images.request_rows = requests.rows;
  block.put(param_field("Topic_Area_Address"), Topic_Area_Base);
  // The SNMP area is packed at bank2 offset 0 while its device address is SNMP_Area_Base;
  // snmp_area.end is where the topic area will start.
  PackResult snmp_area = Pack_SNMP_Area(*table, pool, SNMP_Area_Base, 0, images.bank2);
  if (snmp_area.error)
    return refuse(*snmp_area.error);
  const std::size_t topic_length = assign_topic_places(mqtt);
  // Checked before any topic bytes are written. Example: an SNMP area ending at 0x1000 plus
  // 0x7F100 bytes of topics is 0x80100, over 0x80000, so the message gives 0x7F100 and the 0x7F000
  // bytes left.
  if (snmp_area.end + topic_length > Bank2_Max_Size)
    return refuse(
        Message(text_topic_area_too_long,
                {std::to_string(topic_length), std::to_string(Bank2_Max_Size - snmp_area.end)}));
  // Room for the whole topic area is made first; the length Pack_Topic_Area returns then trims
  // bank2 to what it wrote.
  images.bank2.resize(snmp_area.end + topic_length);
  const std::size_t bank2_length =
      Pack_Topic_Area(mqtt, Topic_Area_Base, snmp_area.end, images.bank2);
  images.bank2.resize(bank2_length);
  // Last, because the area addresses and the request count put into the block above must be set
  // before it becomes bank1.
  Finish_Param_Block(block, images.bank1, 0);

  BuildOutcome out;
  out.ok = true;
  out.images = std::move(images);
  return out;
}

std::optional<Message> Write_Bank_Files(const BuiltImages &images,
                                        const std::filesystem::path &bin_dir) {
  std::error_code ec;
  std::filesystem::create_directories(bin_dir, ec);
  if (ec)
    return Message(text_cannot_create_folder, {bin_dir.string(), system_error_message(ec)});
  auto bytes = [](const std::vector<std::uint8_t> &v) {
    return std::string_view(reinterpret_cast<const char *>(v.data()), v.size());
  };
  // The two files are one image set: when bank2.bin cannot be written, the
  // earlier bank1.bin is put back so the folder never pairs a new bank1 with
  // an old bank2.
  const std::filesystem::path bank1 = bin_dir / Bank1_File_Name;
  // Read before bank1 is replaced so it can be put back; when this is empty, a failed bank2 write
  // removes the new bank1 instead.
  const std::optional<std::string> previous_bank1 = read_file(bank1);
  if (auto e = write_file_atomic(bank1, bytes(images.bank1)))
    return e;
  if (auto e = write_file_atomic(bin_dir / Bank2_File_Name, bytes(images.bank2))) {
    if (previous_bank1)
      write_file_atomic(bank1, *previous_bank1);
    else
      std::filesystem::remove(bank1, ec);
    return e;
  }
  return std::nullopt;
}

} // namespace tessitor
