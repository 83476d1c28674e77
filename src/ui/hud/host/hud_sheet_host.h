#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}

namespace QuarnHalvane::UI {

class HudContext;
class SheetScope;

// The HUD's one modal sheet at a time: opening a sheet destroys the one before and builds the
// new one from scratch. Screens open a sheet with their title and then add their parts to its
// scope's rows. The back button returns where the player came from: the host keeps the way from
// the first sheet of this visit to the open one, and a sheet opened from one that can be drawn
// again (SetReopen, Reopening) goes back to it unless its opener names a back of its own. A sheet
// already on the way (the same title, or the same place) is returned to and keeps its own back,
// so that no two sheets lead back to each other; what each title's back was is remembered too.
class HudSheetHost {
 public:
  explicit HudSheetHost(HudContext& context);
  ~HudSheetHost();

  // The sheet "ColonySheet": a header (title, back, close), a rule and a scrolling column; Escape
  // does what its back does. Returns its scope; null when the HUD has no safe area to draw it in.
  SheetScope* OpenSheet(const std::string& title, std::function<void()> back = {});
  // A modal of the caller's own make named `name`, stretched over the whole HUD rather than its
  // safe area, on the sheets' drawing layer; one modal at a time like any sheet (it replaces the
  // open one, and opening a sheet destroys it). Its scope's rows are the modal itself until the
  // caller points the column elsewhere (SetContent). Null when the HUD has no root to draw in.
  SheetScope* OpenModal(const std::string& name);
  // Resolves the back action of the title and destroys the open sheet.
  void PrepareSheet(const std::string& title, std::function<void()> back);
  // Destroys the open sheet and its live callbacks; the remembered back actions stay.
  void DestroySheet();
  // The header's back: the sheet's back action, or closing when it has none.
  void BackSheet();
  // The header's close, and how the rest of the HUD leaves every sheet: forgets every
  // remembered back action.
  void CloseSheet();
  // Runs `open` so that the sheet it opens goes back to `back`.
  void Navigate(const std::function<void()>& open, std::function<void()> back);
  // Navigate back to the main menu.
  void FromMenu(const std::function<void()>& open);
  // Navigate back to the world map, at the centre and zoom it shows now.
  void FromWorld(const std::function<void()>& open);
  // How the open sheet is drawn again; a sheet opened from it goes back to it through this.
  void SetReopen(std::function<void()> reopen);
  // Runs `open`; the sheet it opens stands for `place` (a sheet of that place is the same one,
  // whatever its title says) and is drawn again by `reopen`.
  void Reopening(const std::string& place, std::function<void()> reopen, const std::function<void()>& open);
  // The titles of the way, from the first sheet of this visit to the open one.
  std::vector<std::string> Way() const;

  // The open sheet, its scope, its rows' column and its back action; null or empty without a sheet.
  Engine::GameObject* Modal() const { return modal.Get(); }
  SheetScope* Scope() const { return scope.get(); }
  Engine::UI::RectTransform* Content() const { return content.Get(); }
  // Points the rows' column elsewhere for a while (a panel inside the rows that a part draws
  // into); the caller points it back.
  void SetContent(Engine::UI::RectTransform* rows);
  const std::function<void()>& SheetBack() const { return sheetBack; }
  bool HasSheetReturn(const std::string& title) const { return sheetReturns.count(title) > 0; }
  bool HasCallerReturn(const std::string& title) const { return callerReturns.count(title) > 0; }

  // The open sheet's live update, run at the end of every redraw: its scope's refresh (Set
  // replaces it, Add runs the new function after those already there). Destroying the sheet
  // drops them.
  void SetRefreshDetails(std::function<void()> value);
  void AddRefreshDetails(std::function<void()> value);
  const std::function<void()>& RefreshDetails() const;

 private:
  HudContext& context;
  Engine::Handle<Engine::GameObject> modal;
  Engine::Handle<Engine::UI::RectTransform> content;
  std::function<void()> sheetBack;
  std::function<void()> pendingSheetBack;
  std::map<std::string, std::function<void()>> sheetReturns;
  std::map<std::string, std::function<void()>> callerReturns;
  // One sheet on the way: its title, its place (its title unless a place was given), how it is
  // drawn again and the back it was given.
  struct Step {
    std::string title;
    std::string place;
    std::function<void()> reopen;
    std::function<void()> back;
  };
  std::vector<Step> way;
  std::string pendingPlace;
  std::function<void()> pendingReopen;
  // A back action runs: the sheet it opens is not a step on from the one left.
  bool returning = false;
  std::unique_ptr<SheetScope> scope;
  // The live update set while no sheet could be drawn (no safe area); dropped with the sheet.
  std::function<void()> refreshDetails;
};

}  // namespace QuarnHalvane::UI
