// The product this program configures: the names every window header, the
// command line and the version service show.
#pragma once

namespace tessitor {

inline constexpr const char *Window_Title = "Veltrix - Configurator CT40210 - SNMP Manager / MQTT ";
inline constexpr const char *Software_Code = "CT40210";
inline constexpr const char *Software_Desc = "SNMP Manager / MQTT - Converter";

} // namespace tessitor
