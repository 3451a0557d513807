// The MQTT model record: what the converter's MQTT client needs, gathered by
// the parameter pass (connection, TLS, NTP) and the topic pass (topics), then
// packed into the topic area. Texts are UTF-8; every Address/_Add field is an
// offset from the start of the topic area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessitor {

struct TMQTTString {
  std::string CString;
  std::uint32_t Address = 0; // 0 when empty
  std::int32_t Len = 0;      // UTF-8 bytes without the zero byte
};

struct TMQTTPacket_WillOption {
  char Struct_ID[4] = {'M', 'Q', 'T', 'W'};
  std::int32_t Struct_Version = 0;
  TMQTTString TopicName;
  TMQTTString WillMessage;
  std::uint8_t Retained = 0;
  std::uint8_t QoS = 0;
};

struct TMQTTPacket_ConnectData {
  char Struct_ID[4] = {'M', 'Q', 'T', 'C'};
  std::int32_t Struct_Version = 0;
  std::uint8_t MQTTVersion = 4;
  TMQTTString ClientID;
  std::uint16_t KeepAliveInterval = 0;
  std::uint8_t CleanSession = 0;
  std::uint8_t WillFlag = 0;
  TMQTTPacket_WillOption Will;
  TMQTTString Username;
  TMQTTString Password;
};

struct TMQTTPacket_OnConnectOptions {
  TMQTTString topicName;
  TMQTTString conn_message;
  std::uint8_t reteined = 0;
  std::uint8_t qos = 0;
};

struct TMQTT_Publish_Data {
  std::string Description;
  std::uint32_t Desc_Add = 0;
  TMQTTString Publish_Topic;
  std::uint8_t Retained = 0;
  std::int32_t QoS = 0;
  std::string Input_Template;
  std::uint32_t Input_Template_Add = 0;
  std::string Output_Template;
  std::uint32_t Output_Template_Add = 0;
  std::uint32_t Source_IP_Address = 0;
  std::uint32_t Position = 0;
  std::uint16_t Length = 0;
  std::uint16_t Type_Data = 0;
  std::uint32_t Timer = 0;
  std::uint32_t Options = 0;
};

struct TMQTT_Subscribe_Data {
  std::uint32_t Position = 0;
  std::uint32_t Length = 0;
  std::uint32_t Type_SubData = 0;
  std::string Input_Template;
  std::uint32_t Input_Template_Add = 0;
  std::string Output_Template;
  std::uint32_t Output_Template_Add = 0;
  std::uint32_t IP_Address = 0;
  std::uint16_t Port = 0;
  std::uint8_t Proto = 0;
};

struct TMQTT {
  std::uint32_t Mode = 0;
  std::uint32_t Time_Poll = 0;
  std::string Server_Address;
  std::uint32_t Server_Address_Add = 0;
  std::uint16_t Server_Port = 0;
  TMQTTPacket_ConnectData Connect_Data;
  std::int32_t Topic_Filter_Count = 0;
  std::vector<TMQTTString> Topic_Filters;
  std::uint32_t Topic_Filters_Add = 0;
  std::vector<std::int32_t> Topic_Filter_QoS;
  std::uint32_t Topic_Filter_QoS_Add = 0;
  std::vector<TMQTT_Subscribe_Data> Subscribe_Data;
  std::uint32_t Subscribe_Data_Add = 0;
  std::int32_t Publish_Topic_Count = 0;
  std::vector<TMQTT_Publish_Data> Publish_Data;
  std::uint32_t Publish_Data_Add = 0;
  std::uint32_t TLS_Flag = 0;
  std::uint32_t TLS_Server_Authentication = 0;
  std::uint32_t TLS_Client_Authentication = 0;
  std::string TLS_Server_Cert, TLS_Client_Cert, TLS_Client_Key, TLS_CA_Cert;
  std::uint32_t TLS_Server_Cert_Len = 0, TLS_Client_Cert_Len = 0, TLS_Client_Key_Len = 0,
                TLS_CA_Cert_Len = 0;
  std::uint32_t TLS_Server_Cert_Add = 0, TLS_Client_Cert_Add = 0, TLS_Client_Key_Add = 0,
                TLS_CA_Cert_Add = 0;
  std::uint32_t TLS_Client_Key_Password = 0;
  std::string TLS_Client_Key_Pass;
  std::uint32_t TLS_Client_Key_Add_Pass = 0;
  std::string NTP_Server_Address;
  std::uint32_t NTP_Server_Address_Add = 0;
  std::uint32_t NTP_Server_Poll = 0;
  std::uint8_t onconnectFlag = 0;
  TMQTTPacket_OnConnectOptions onconnect;
  TMQTTString topic_answer_dali;
};

// Every field to its initial value: zero, empty, the "MQTC"/"MQTW"
// identifiers and protocol level 4.
void Init_MQTT_Model(TMQTT &mqtt);

} // namespace tessitor
