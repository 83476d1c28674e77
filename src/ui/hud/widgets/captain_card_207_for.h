#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/kit/captain_card_207.h"

namespace QuarnHalvane::Core {
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class HudContext;

// The card of one captain as every captain picker shows it: full name, portrait, level and rank
// when the colony owns the captain. `ownedOverride`, when given, is read instead of the roster.
CaptainCard207 CaptainCard207For(const HudContext& context, std::string_view id, bool available,
                                 std::optional<std::string> state, bool selected,
                                 const Core::CaptainSaveData* ownedOverride = nullptr);

}  // namespace QuarnHalvane::UI
