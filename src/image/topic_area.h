// The topic area of bank2.bin: the MQTT client's connection settings, the
// subscribe topic filters and the publish topics, packed byte by byte with
// device addresses as pointers. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/message.h"

#include "image/field_layout.h"
#include "image/mqtt_model.h"
#include "mqtt/topic_template.h"

namespace tessitor {

struct TopicRows;

// Offset of the single zero byte that every empty text points to, and of the
// first text after it.
constexpr std::uint32_t Topic_Empty_Text_Offset = 220;
constexpr std::uint32_t Topic_Header_Size = 220;
constexpr std::uint32_t Topic_Subscribe_Record_Size = 27;
constexpr std::uint32_t Topic_Publish_Record_Size = 49;
constexpr std::uint32_t Topic_String_Ref_Size = 12;
// Inside a string reference: the text's device address, its length in bytes,
// and the address again.
namespace string_ref {
constexpr std::uint32_t Address = 0, Len = 4, Address_Again = 8;
}
constexpr std::uint32_t Topic_QoS_Size = 4; // one entry of the filter QoS table

// The records of the topic area, field by field: offset in the record, the
// name `inspect` shows, and the model member (its type gives an integer's
// width). The packer writes by these descriptions, the place walk gives the
// texts their places in the order the fields name them, and the inspector
// decodes by them; see image/field_layout.h for what a visitor receives.

// The 220-byte header at the start of the area.
template <class M, class V> void walk_topic_header(M &m, V &v) {
  auto &cd = m.Connect_Data;
  v.number(0, "Mode", m.Mode, Show::hex);
  v.number(4, "Time_Poll", m.Time_Poll);
  v.text(8, "Server_Address", m.Server_Address, m.Server_Address_Add);
  v.number(12, "Server_Port", m.Server_Port);
  v.id(14, "Connect_Data.Struct_ID", cd.Struct_ID);
  v.number(18, "Connect_Data.Struct_Version", cd.Struct_Version, Show::none);
  v.number(22, "Connect_Data.MQTTVersion", cd.MQTTVersion);
  v.ref(23, "Connect_Data.ClientID", cd.ClientID);
  v.number(35, "Connect_Data.KeepAliveInterval", cd.KeepAliveInterval);
  v.number(37, "Connect_Data.CleanSession", cd.CleanSession);
  v.number(38, "Connect_Data.WillFlag", cd.WillFlag);
  v.id(39, "Connect_Data.Will.Struct_ID", cd.Will.Struct_ID);
  v.number(43, "Connect_Data.Will.Struct_Version", cd.Will.Struct_Version, Show::none);
  v.ref(47, "Connect_Data.Will.TopicName", cd.Will.TopicName);
  v.ref(59, "Connect_Data.Will.WillMessage", cd.Will.WillMessage);
  v.number(71, "Connect_Data.Will.Retained", cd.Will.Retained);
  v.number(72, "Connect_Data.Will.QoS", cd.Will.QoS);
  v.ref(73, "Connect_Data.Username", cd.Username);
  v.ref(85, "Connect_Data.Password", cd.Password);
  v.number(97, "Topic_Filter_Count", m.Topic_Filter_Count);
  v.address(101, "Topic_Filters_Add", m.Topic_Filters_Add);
  v.address(105, "Topic_Filter_QoS_Add", m.Topic_Filter_QoS_Add);
  v.address(109, "Subscribe_Data_Add", m.Subscribe_Data_Add);
  v.number(113, "Publish_Topic_Count", m.Publish_Topic_Count);
  v.address(117, "Publish_Data_Add", m.Publish_Data_Add);
  v.number(121, "TLS_Flag", m.TLS_Flag);
  v.number(125, "TLS_Server_Authentication", m.TLS_Server_Authentication);
  v.counted_text(129, "TLS_Server_Cert", m.TLS_Server_Cert, m.TLS_Server_Cert_Add,
                 m.TLS_Server_Cert_Len);
  v.number(133, "TLS_Server_Cert_Len", m.TLS_Server_Cert_Len);
  v.number(137, "TLS_Client_Authentication", m.TLS_Client_Authentication);
  v.counted_text(141, "TLS_Client_Cert", m.TLS_Client_Cert, m.TLS_Client_Cert_Add,
                 m.TLS_Client_Cert_Len);
  v.number(145, "TLS_Client_Cert_Len", m.TLS_Client_Cert_Len);
  v.counted_text(149, "TLS_Client_Key", m.TLS_Client_Key, m.TLS_Client_Key_Add,
                 m.TLS_Client_Key_Len);
  v.number(153, "TLS_Client_Key_Len", m.TLS_Client_Key_Len);
  v.number(157, "TLS_Client_Key_Password", m.TLS_Client_Key_Password, Show::none);
  v.text(161, "TLS_Client_Key_Pass", m.TLS_Client_Key_Pass, m.TLS_Client_Key_Add_Pass);
  v.text(165, "NTP_Server_Address", m.NTP_Server_Address, m.NTP_Server_Address_Add);
  v.number(169, "NTP_Server_Poll", m.NTP_Server_Poll);
  v.number(173, "onconnectFlag", m.onconnectFlag);
  v.ref(174, "onconnect.topicName", m.onconnect.topicName);
  v.ref(186, "onconnect.conn_message", m.onconnect.conn_message);
  v.number(198, "onconnect.reteined", m.onconnect.reteined);
  v.number(199, "onconnect.qos", m.onconnect.qos);
  v.ref(200, "topic_answer_dali", m.topic_answer_dali, Show::none);
  v.counted_text(212, "TLS_CA_Cert", m.TLS_CA_Cert, m.TLS_CA_Cert_Add, m.TLS_CA_Cert_Len);
  v.number(216, "TLS_CA_Cert_Len", m.TLS_CA_Cert_Len);
}

// One 27-byte subscribe record.
template <class D, class V> void walk_subscribe_record(D &d, V &v) {
  v.number(0, "Position", d.Position);
  v.number(4, "Length", d.Length);
  v.number(8, "Type_SubData", d.Type_SubData, Show::data_type);
  v.text(12, "Input_Template", d.Input_Template, d.Input_Template_Add);
  v.text(16, "Output_Template", d.Output_Template, d.Output_Template_Add, Show::none);
  v.number(20, "IP_Address", d.IP_Address, Show::none);
  v.number(24, "Port", d.Port, Show::none);
  v.number(26, "Proto", d.Proto, Show::none);
}

// One 49-byte publish record.
template <class D, class V> void walk_publish_record(D &d, V &v) {
  v.text(0, "Description", d.Description, d.Desc_Add);
  v.ref(4, "Topic", d.Publish_Topic);
  v.number(16, "Retained", d.Retained);
  v.number(17, "QoS", d.QoS);
  v.text(21, "Input_Template", d.Input_Template, d.Input_Template_Add, Show::none);
  v.text(25, "Output_Template", d.Output_Template, d.Output_Template_Add);
  v.number(29, "Source_IP_Address", d.Source_IP_Address, Show::none);
  v.number(33, "Position", d.Position);
  v.number(37, "Length", d.Length);
  v.number(39, "Type_Data", d.Type_Data, Show::data_type);
  v.number(41, "Timer", d.Timer);
  v.number(45, "Options", d.Options, Show::options);
}

// "STRING" 0, "INT" 1, "FLOAT" 2, "BASE64" 3, "SINT" 4 (trimmed, any letter
// case); anything else 0.
std::uint32_t Data_Type_Code(std::string_view text);

// The text without its CR and LF characters, unless keep is set.
std::string Strip_CR_LF(std::string_view text, bool keep = false);

// The topic pass over the root element of a loaded MQTT_Set_Topic.xml (a null
// node when the document is missing), then the place of every text in the
// area. Returns a message naming the table, row and attribute when a row lacks
// a required attribute or its QoS is not a number.
// `checked`, when given, holds the two tables as the checks read them from
// this same document: a table whose views hold every row of the file is
// taken from them instead of reading the attributes again; the other is read
// from the document.
std::optional<Message> Read_Topics(pugi::xml_node root, TMQTT &mqtt,
                                   const TopicRows *checked = nullptr);

// Gives every text of the model its offset in the area, in packing order.
// Returns the area's length.
std::uint32_t assign_topic_places(TMQTT &mqtt);

// Writes a 12-byte string reference at pos; returns the position after it.
std::size_t Put_MQTT_String(std::vector<std::uint8_t> &image, std::size_t pos, std::uint32_t base,
                            const TMQTTString &s);
// Writes a text and its zero byte at pos (nothing for an empty text); returns
// the new position.
std::size_t Put_Area_String(std::vector<std::uint8_t> &image, std::size_t pos,
                            std::string_view text);

// Writes the area at pos of the image with the device address base; the image
// must already hold the bytes up to pos + assign_topic_places(mqtt). Returns the
// position after the area.
std::size_t Pack_Topic_Area(const TMQTT &mqtt, std::uint32_t base, std::size_t pos,
                            std::vector<std::uint8_t> &image);

} // namespace tessitor
