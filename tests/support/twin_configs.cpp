#include "support/twin_configs.h"

#include <pugixml.hpp>

#include "params/par_gen_document.h"
#include "support/live_servers.h"

namespace tessitor::test {

namespace {

void save(pugi::xml_document &doc, const std::filesystem::path &path) {
  // Saves indented by two spaces.
  doc.save_file(path.c_str(), "  ");
}

// Publish rows get Retained "N" and the four trigger attributes; subscribe rows get an empty
// Retained and no trigger attributes. Each row's Mnemonic repeats its topic.
void topic_rows(pugi::xml_node table, const std::vector<TopicRow> &rows, bool publish) {
  for (const TopicRow &r : rows) {
    pugi::xml_node row = table.append_child("row");
    auto set = [&](const char *name, const std::string &value) {
      row.append_attribute(name).set_value(value.c_str());
    };
    set("Topic", r.topic);
    set("Retained", publish ? "N" : "");
    set("QoS", r.qos);
    set("DataType", r.data_type);
    set("Dimension", r.dimension);
    set("Position", r.position);
    set("IPAddress", "");
    set("FormatHex", "N");
    set("InputTemplate", "");
    set("Template", r.tpl);
    if (publish) {
      set("OnChange", r.on_change);
      set("OnCMD", r.on_cmd);
      set("OnTimer", r.on_timer);
      set("Time", r.time);
    }
    set("Mnemonic", r.topic);
  }
}

} // namespace

void write_twin_configuration(const std::filesystem::path &dir, const TwinConfiguration &c) {
  // The folder may not exist yet.
  std::filesystem::create_directories(dir);
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("MQTT_Server_URL", "127.0.0.1");
  d.set("MQTT_Server_Port", std::to_string(c.broker_port));
  d.set("MQTT_Client_ID", c.client_id);
  d.set("MQTT_Keep_Alive", "30");
  d.set_flag("MQTT_Clean_Session", true);
  // The same user and password as the broker's password file, so the twin can log in.
  d.set("MQTT_Username", TestBroker::user);
  d.set("MQTT_Password", TestBroker::password);
  d.set("NTP_Poll_Time", "60");
  save_par_gen_document(d, dir / "ParGen.xml");

  pugi::xml_document topics;
  pugi::xml_node root = topics.append_child("MQTT_Set_Topic");
  topic_rows(root.append_child("MQTT_Publish"), c.publish, true);
  topic_rows(root.append_child("MQTT_Subscribe"), c.subscribe, false);
  save(topics, dir / "MQTT_Set_Topic.xml");

  pugi::xml_document requests;
  pugi::xml_node table = requests.append_child("SNMP_Manager_Access");
  // Every request is version 2 with a community string, so the version 3 fields below are written
  // empty.
  for (const RequestRow &r : c.requests) {
    pugi::xml_node row = table.append_child("row");
    auto set = [&](const char *name, const std::string &value) {
      row.append_attribute(name).set_value(value.c_str());
    };
    set("Enable", r.enable);
    set("IP_Address", "127.0.0.1");
    set("Version", "2");
    set("Community_String", r.community);
    set("OID", r.oid);
    set("Type", r.type);
    set("Mode", r.mode);
    set("On_Change", r.on_change);
    set("On_Command", r.on_cmd);
    set("On_Timer", r.on_timer);
    set("Time", r.time);
    set("Position", r.position);
    set("Number_Bytes", r.bytes);
    set("ConvertFrom", r.conversion);
    set("Cancel", r.cancel);
    for (const char *empty :
         {"User", "Auth_Pass", "Priv_Pass", "Security_Level", "Auth_Mode", "Priv_Mode"})
      set(empty, "");
    set("Mnemonic", r.oid);
  }
  save(requests, dir / "SNMP_Manager.xml");
}

} // namespace tessitor::test
