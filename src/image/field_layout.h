// What the layouts of bank1.bin and bank2.bin share: how `inspect` shows a
// field, and the base of the visitors that walk a record's description.
//
// Each record of the images is described once, field by field (offset, name,
// the model member whose type gives the width). The builder writes by walking
// that description, the topic area's place walk gives the texts their places
// by it, and the inspector decodes by it, so a changed offset changes all of
// them together.
#pragma once

#include <cstdint>

namespace tessitor {

// How `inspect` shows a field; `none` for bytes it does not list.
enum class Show : std::uint8_t {
  number, // decimal
  none,
  hex,           // 0x...
  text,          // a text, resolved when the field holds its address
  quad,          // four bytes of an IPv4 address in reading order
  byte_list,     // every byte in decimal
  checksum,      // decimal, checked against the sum of the bytes before it
  dhcp,          // DHCP flags: cable, wifi
  ap_security,   // 0 Unsecured, 1 WPA, 2 WPA2, 3 WEP
  wifi_mode,     // 0 access point, 1 station
  data_type,     // 0 String, 1 Int, 2 Float, 3 Base64, 4 SInt
  options,       // publish options: OnChange, OnCMD, OnTimer
  ipv4_value,    // an address held as a*2^24 + b*2^16 + c*2^8 + d
  request_flags, // the SNMP request flag bits
  conversion,    // 0 None, 1 Float, 2 Float * 10, 3 Float * 100
  request_mode,  // 0 Get, 1 Set, 2 Trap
  credential,    // "User" for version 3, "Community" otherwise
  v3_text,       // a text shown only for version 3
};

// Base of a visitor over a record description: every kind of field is
// ignored unless the visitor (Derived) declares its own member of that name.
//   number(offset, name, member, show)       an integer, width = sizeof member
//   address(offset, name, member)            a table's offset, stored as base + offset
//   id(offset, name, four_characters)        a four-character identifier
//   text(offset, name, text, offset_member, show)
//                                            a text's address; the text goes in the body
//   counted_text(..., length_member)         the same, with a field for its length
//   ref(offset, name, string, show)          a 12-byte string reference
//   pooled(offset, name, position, show)     the address of a string pool text
//   reserved(offset, size)                   bytes this model leaves zero
template <class Derived> struct FieldVisitor {
  template <class T> void number(std::uint32_t, const char *, T &, Show = Show::number) {}
  template <class T> void address(std::uint32_t, const char *, T &) {}
  template <class T> void id(std::uint32_t, const char *, T &) {}
  template <class S, class A> void text(std::uint32_t, const char *, S &, A &, Show = Show::text) {}
  template <class S, class A, class L>
  void counted_text(std::uint32_t offset, const char *name, S &s, A &add, L &) {
    static_cast<Derived *>(this)->text(offset, name, s, add, Show::text);
  }
  template <class S> void ref(std::uint32_t, const char *, S &, Show = Show::text) {}
  template <class T> void pooled(std::uint32_t, const char *, T &, Show = Show::text) {}
  void reserved(std::uint32_t, std::uint32_t) {}
};

} // namespace tessitor
