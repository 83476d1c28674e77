#include "ui/screens/hangar/dock_list.h"

#include "ui/hud/host.h"
#include "ui/kit/ui_placement.h"

// Not yet a sheet (sheet_habits_pending.txt lists it): it checks the open sheet itself and
// places its rows by numbers.
namespace QuarnHalvane::UI {
namespace {
constexpr float DockListFirstRowTop = 40;
constexpr float DockListRowHeight = 30;
}  // namespace

int DockList(int sheet) {
  if (sheet != Modal()) return 0;
  return Placed(sheet, UiPlacement::Top(DockListFirstRowTop + DockListRowHeight * static_cast<float>(sheet),
                                        DockListRowHeight - 4));
}
}  // namespace QuarnHalvane::UI
