#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace Engine::Json {

// Compact text: no whitespace, members in stored order. This is the byte-exact form that world
// hashes and payload digests are computed over:
// - integers in plain decimal; decimals with exactly their kept digits ("2.50", "100.0");
//   doubles as their shortest round-trip digits in plain notation, never with an exponent, with
//   ".0" when integral, so that a written double reads back as a decimal writing the same text;
// - NaN and infinite doubles are written as null (a document must stay valid JSON);
// - strings escape '"' and '\', \b \t \n \f \r, other characters below U+0020 as \u00xx in
//   lower-case hex, and U+0085, U+2028, U+2029 as \u0085, \u2028, \u2029; everything else,
//   "/" and all other non-ASCII included, is written as it is. Bytes of a string that are not
//   valid UTF-8 are each written as U+FFFD, so the output always reads back.
std::string WriteCompact(const Value& value);
void WriteCompact(const Value& value, std::string& out);  // appends to out

// Indented text for save files: two spaces per level, "name": value, one member or element
// per line, "{}" and "[]" for empty containers, "\n" line ends and no final newline. Numbers
// and strings are written as in WriteCompact.
std::string WriteIndented(const Value& value);
// Appends to out, growing it as it goes: a buffer kept from one save to the next is written in
// one pass, without counting the text first.
void WriteIndented(const Value& value, std::string& out);

namespace Detail {

// Indented text written piece by piece, byte for byte as WriteIndented writes the document
// those pieces would build: writers of records stream them out without building the document
// first. Appends to the string, growing it as WriteIndented does; Finish (or the destructor)
// trims it to the text. Members are written as given: the caller keeps their names unique.
class IndentedStream {
 public:
  explicit IndentedStream(std::string& out);
  IndentedStream(const IndentedStream&) = delete;
  IndentedStream& operator=(const IndentedStream&) = delete;
  ~IndentedStream() { Finish(); }

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Within an object: the next member's name; its value follows.
  void Name(std::string_view name);
  void Name(const std::string& name);
  void Name(const char* name) { Name(std::string_view(name)); }
  // The next member's name as its text is written, quotes and escapes included (a record's
  // table keeps each field's so): the name is not looked at again for every record written.
  void QuotedName(std::string_view quoted);
  // A member with an integer or string value in one step; most members of a record are such.
  void QuotedMember(std::string_view quoted, std::int64_t value);
  void QuotedMember(std::string_view quoted, const std::string& value);
  void Member(const std::string& name, std::int64_t value);
  // A whole value (a container is written indented at its place).
  void Put(const Value& value);
  void PutString(const std::string& text);
  void PutInteger(std::int64_t value);
  void PutBool(bool value);
  void PutNull();
  void Finish();

 private:
  void BeforeValue();
  template <typename Write>
  void Resume(Write write);
  template <typename PutName>
  void StartMember(PutName putName);
  template <typename PutName, typename PutValue>
  void WholeMember(PutName putName, PutValue putValue);

  std::string* text;
  char* at;
  char* limit;
  int level = 0;
  // Per open container: bit 0 an array, bit 1 something written in it.
  std::string open;
};

}  // namespace Detail
}  // namespace Engine::Json
