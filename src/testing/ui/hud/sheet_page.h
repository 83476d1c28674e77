#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::Testing {

// The open sheet as a test reads it: its title, its action dock's heading, reason and costs, and
// the dock's button with its caption. Each question looks anew, so that one page object follows
// the sheet through its redraws; what is missing reads as "<no sheet>" or "<none>".
class SheetPage {
 public:
  explicit SheetPage(const UI::HudSheetHost& sheets) : sheets(&sheets) {}

  Engine::GameObject* Sheet() const { return sheets->Modal(); }
  // The sheet's object of that name, anywhere under it, shown or not; null when none.
  Engine::GameObject* Find(const std::string& name) const {
    Engine::GameObject* sheet = Sheet();
    return sheet ? FindUnder(*sheet, name) : nullptr;
  }
  // The first object of that name from the root down, depth first, passing over one that waits
  // to be destroyed (a sheet drawn again leaves its old rows until the frame ends).
  static Engine::GameObject* FindUnder(Engine::GameObject& root, const std::string& name) {
    if (root.Name() == name && !root.IsDestroyPending()) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
      if (Engine::GameObject* found = FindUnder(*root.Child(i), name)) return found;
    return nullptr;
  }
  // The title in the sheet's header.
  std::string Title() const {
    Engine::GameObject* sheet = Sheet();
    Engine::GameObject* title = sheet ? sheet->Find("Header/Title") : nullptr;
    return title ? TextOf(*title) : "<no sheet>";
  }

  // The sheet's first action dock ("ActionDock:<id>", or a mine's "ResourceActionDock").
  Engine::GameObject* Dock() const {
    Engine::GameObject* sheet = Sheet();
    for (size_t i = 0; sheet && i < sheet->ChildCount(); ++i)
      if (Engine::GameObject* child = sheet->Child(i);
          child && (child->Name().starts_with("ActionDock:") || child->Name() == "ResourceActionDock"))
        return child;
    return nullptr;
  }
  // The text of the dock's child named so.
  std::string DockText(const std::string& name) const {
    Engine::GameObject* dock = Dock();
    Engine::GameObject* found = dock ? dock->FindChild(name) : nullptr;
    return found ? TextOf(*found) : "<none>";
  }
  std::string Heading() const { return DockText("ActionHeading"); }
  std::string Reason() const { return DockText("ActionReason"); }
  // The dock's button and its caption. A busy job's button stands in the dock's "FinishActions"
  // row, after the premium finish.
  Engine::UI::Button* DockButton() const {
    Engine::GameObject* dock = Dock();
    for (size_t i = 0; dock && i < dock->ChildCount(); ++i) {
      Engine::GameObject& child = *dock->Child(i);
      if (auto* button = child.GetComponent<Engine::UI::Button>()) return button;
      if (child.Name() == "FinishActions" && child.ChildCount() > 0)
        if (auto* button = child.Child(child.ChildCount() - 1)->GetComponent<Engine::UI::Button>()) return button;
    }
    return nullptr;
  }
  std::string Caption() const {
    Engine::UI::Button* button = DockButton();
    return button ? TextOf(*button->GetGameObject().FindChild("Caption")) : "<none>";
  }
  // Each cost cell of the dock as "Cost:<resource> <amount> <owned line>", in order.
  std::vector<std::string> Costs() const {
    std::vector<std::string> texts;
    Engine::GameObject* dock = Dock();
    Engine::GameObject* row = dock ? dock->FindChild("ResourceCosts") : nullptr;
    for (size_t i = 0; row && i < row->ChildCount(); ++i) {
      Engine::GameObject& cell = *row->Child(i);
      texts.push_back(cell.Name() + " " + TextOf(*cell.FindChild("CostAmount")) + " " +
                      TextOf(*cell.FindChild("CostAvailable")));
    }
    return texts;
  }

 private:
  static std::string TextOf(Engine::GameObject& object) { return object.GetComponent<Engine::UI::Text>()->GetText(); }

  const UI::HudSheetHost* sheets;
};

}  // namespace QuarnHalvane::Testing
