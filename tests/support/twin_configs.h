// Configuration folders for the twin's tests: the broker and every agent on
// 127.0.0.1, the rows given as the table documents store them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessitor::test {

// One publish or subscribe topic row.
struct TopicRow {
  std::string topic, data_type = "Int", dimension = "2", position = "0", tpl = "$VALUE$";
  std::string qos = "0", on_change = "N", on_cmd = "N", on_timer = "N", time = "";
};

// One SNMP request row to 127.0.0.1.
struct RequestRow {
  std::string oid, type = "Int", mode = "Get", position = "0", bytes = "2";
  std::string community = "public", on_change = "N", on_cmd = "N", on_timer = "Y";
  std::string time = "200", conversion = "None", cancel = "N", enable = "Y";
};

struct TwinConfiguration {
  int broker_port = 0; // the test broker's plain port; its user and password
  std::string client_id = "twin-test";
  std::vector<TopicRow> publish, subscribe;
  std::vector<RequestRow> requests;
};

// Writes ParGen.xml, MQTT_Set_Topic.xml and SNMP_Manager.xml into dir.
void write_twin_configuration(const std::filesystem::path &dir, const TwinConfiguration &c);

} // namespace tessitor::test
