#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core::Testing {

// The save profile's text of a record, compact so that tables of expected texts stay short.
template <typename T>
std::string SaveText(const T& record) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(record, Engine::Json::Profile::Save));
}

// The server profile's text of a record (enums as numbers, nulls written).
template <typename T>
std::string ServerText(const T& record) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(record, Engine::Json::Profile::Server));
}

// Reads `text` into a new T and writes it again in `profile`; "<unread>" when it does not
// read, or when the read reported a member that did not fit.
template <typename T>
std::string RereadAs(std::string_view text, Engine::Json::Profile profile) {
  T record;
  const auto result = Engine::Json::FromJsonText(text, record);
  if (!result.ok || !result.Issues.empty()) return "<unread>";
  return profile == Engine::Json::Profile::Save ? SaveText(record) : ServerText(record);
}

template <typename T>
std::string Reread(std::string_view text) {
  return RereadAs<T>(text, Engine::Json::Profile::Save);
}

// One row of a round-trip table: a record type with a document in its written form.
struct RoundTripCase {
  const char* Name;
  std::string Written;
  std::function<std::string(std::string_view)> Reread;
  std::string Default;  // the written form of a new record
  // False where the document holds names that are data (map keys, verbatim sections), which
  // must keep their case.
  bool CaseBlind = true;
};

inline constexpr bool KeysAreData = false;

template <typename T>
RoundTripCase RoundTripOf(const char* name, std::string written, std::string defaults, bool caseBlind = true) {
  return RoundTripCase{name, std::move(written), &Reread<T>, std::move(defaults), caseBlind};
}

// ASCII lower case of every member name, which the reader must still match.
inline std::string LowerCaseNames(std::string_view text) {
  std::string out(text);
  bool inName = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      // A string followed by ':' is a member name.
      const std::size_t close = out.find('"', i + 1);
      inName = close != std::string::npos && close + 1 < out.size() && out[close + 1] == ':';
      if (inName) {
        for (std::size_t j = i + 1; j < close; ++j) {
          if (out[j] >= 'A' && out[j] <= 'Z') out[j] = static_cast<char>(out[j] - 'A' + 'a');
        }
      }
      i = close;
    }
  }
  return out;
}

}  // namespace QuarnHalvane::Core::Testing
