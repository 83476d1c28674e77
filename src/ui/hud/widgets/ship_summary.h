#pragma once

#include <cstdint>
#include <string>

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;

// One ship type as the fleet sheets list it: its class art at the left, its name, and how many
// there are in the HUD's number culture. Added as the next row of `parent`, or of the open
// sheet's rows when none is given; without either nothing is built (one log line) and null
// comes back.
Engine::UI::Image* ShipSummary(const HudContext& context, std::string id, const std::string& title, int64_t count,
                               int shipClass, Engine::UI::RectTransform* parent = nullptr);

}  // namespace QuarnHalvane::UI
