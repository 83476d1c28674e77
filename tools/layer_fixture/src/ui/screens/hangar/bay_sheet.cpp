#include "ui/screens/hangar/bay_sheet.h"

#include <string>

#include "ui/hud/host.h"
#include "ui/kit/ui_placement.h"

// A sheet of named parts: the numbers of its placements stand once, in the constants it names
// here, and the code reads the names. The "1" of "Tab:1" is no number, nor Top(8, 8) here.
namespace QuarnHalvane::UI {
namespace {
constexpr UiPlacement TitleBand = UiPlacement::Top(12, 28);

struct Rows {
  static constexpr UiPlacement First = UiPlacement::Top(44, 24);
};

UiPlacement Band(const std::string& tab) { return tab.empty() ? TitleBand : Rows::First; }
}  // namespace

int BaySheet(float shift) { return Placed(Frame(), Band("Tab:1")) + Placed(Frame(), Rows::First.Moved(shift)); }
}  // namespace QuarnHalvane::UI
