#pragma once

#include <string>
#include <string_view>

namespace QuarnHalvane::Captains {

// The shown names of captains. The catalogue captains' names are built in and win over what the
// game data authors; any other id shows its authored name.
struct CaptainNames {
  static std::string Card(std::string_view captainId, std::string_view authoredName);
  // The built-in full name where one exists, else the card name.
  static std::string Full(std::string_view captainId, std::string_view authoredName);
};

}  // namespace QuarnHalvane::Captains
