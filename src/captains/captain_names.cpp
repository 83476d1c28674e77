/*
 * Looks up display names by captain id in two fixed tables. Full tries the table of longer names
 * and falls back to Card, which falls back to the authored name.
 */
#include "captains/captain_names.h"

#include <array>
#include <utility>

namespace QuarnHalvane::Captains {
namespace {

using Name = std::pair<std::string_view, std::string_view>;

constexpr std::array<Name, 11> CardNames = {{
    {"CAP_B01", "Ece Tan"},
    {"CAP_B02", "Mert Ekin"},
    {"CAP_B03", "Zeynep Acar"},
    {"CAP_B04", "Baran"},
    {"CAP_P01", "Selin Aras"},
    {"CAP_P02", "Emre Kılıç"},
    {"CAP_P03", "Nil Demir"},
    {"CAP_P04", "Kaan"},
    {"CAP_P05", "Aylin Sarp"},
    {"CAP_O01", "Derya Yıldırım"},
    {"CAP_O02", "Tolga Er"},
}};

// Holds only captains whose full name differs from the card name; leaving an id out makes Full
// show the card name.
constexpr std::array<Name, 4> FullNames = {{
    {"CAP_B04", "Baran Kaya"},
    {"CAP_P04", "Kaan Demirci"},
    {"CAP_O01", "Derya \"Fırtına\" Yıldırım"},
    {"CAP_O02", "Tolga \"Örs\" Er"},
}};

// The result points into a table with static storage, so it stays valid after the return. Null
// means the id is not listed.
template <std::size_t N>
const std::string_view* Find(const std::array<Name, N>& names, std::string_view captainId) {
  for (const Name& name : names)
    if (name.first == captainId) return &name.second;
  return nullptr;
}

}  // namespace

std::string CaptainNames::Card(std::string_view captainId, std::string_view authoredName) {
  const std::string_view* builtIn = Find(CardNames, captainId);
  return std::string(builtIn ? *builtIn : authoredName);
}

std::string CaptainNames::Full(std::string_view captainId, std::string_view authoredName) {
  const std::string_view* builtIn = Find(FullNames, captainId);
  return builtIn ? std::string(*builtIn) : Card(captainId, authoredName);
}

}  // namespace QuarnHalvane::Captains
