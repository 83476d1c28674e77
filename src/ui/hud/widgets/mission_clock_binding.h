#pragma once

#include <cstdint>
#include <functional>

namespace Engine::UI {
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
class MissionClock208;

// Keeps a mission list's countdown live on its text row: a MissionClock208 on the row repaints it
// while the drawing is current (the same session, the same open sheet, the same player and
// credentials and, when the list has one, an unchanged details revision) and stops for good
// once any of them changes. While the account entry gate holds play, the repaint waits.
MissionClock208* BindMissionClock208(HudContext& context, Engine::UI::Text& row, std::function<void()> paint,
                                     std::function<int64_t()> detailsRevision = {});

}  // namespace QuarnHalvane::UI
