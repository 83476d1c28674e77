#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math_types.h"
#include "ui/kit/captain_card_207.h"

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The captain widgets every captain-choosing screen builds into its own sheet: a formation preview
// with full-body art, one card, a grid of cards and an in-sheet picker. They hold no game rules:
// the caller gives the options, a "current" test and the callbacks that act. Every size is
// multiplied by the caller's scale (1 on the HUD's 390-wide sheets). The returned refresh actions
// do nothing once the widget's host is gone or inactive.
class CaptainSelectionCards207 {
 public:
  static constexpr Engine::Color Surface{0.035f, 0.08f, 0.12f, 1};
  static constexpr Engine::Color Ink{0.90f, 0.93f, 0.94f, 1};
  static constexpr Engine::Color Gold{0.88f, 0.74f, 0.43f, 1};
  static constexpr Engine::Color SelectedFace{0.36f, 0.28f, 0.12f, 1};
  static constexpr float FormationHeight = 230;
  static constexpr float CompactHeight = 64;
  static constexpr float RowHeight = 194;
  static constexpr int Columns = 5;

  // An option list may hold missing records (nullopt), which the grid drops.
  using Options = std::vector<std::optional<CaptainCard207>>;
  using Resolve = std::function<std::optional<CaptainCard207>(const std::string& id)>;
  using FormationRefresh = std::function<void(const std::vector<std::string>& ids, int selected)>;
  using Refresh = std::function<void()>;

  struct Picker {
    std::string key;
    std::string title;
    std::optional<std::string> initial;
    std::function<Options()> options;
    std::function<bool()> current;
    std::function<void(const std::optional<std::string>& id)> apply;  // nullopt: "without captain"
    std::function<void()> cancel;                                     // may be empty
    bool english = false;
    bool allowNone = false;
    float scale = 1;
    std::function<std::optional<std::string>(const std::string& id)> actionTitle;  // may be empty
    int formationSlots = 1;
    std::function<std::optional<std::vector<std::string>>(const std::string& id)> previewFormation;  // may be empty
  };

  static const std::string& L(bool english, const std::string& tr, const std::string& en) { return english ? en : tr; }
  // Hides the brand line of the first window above (or at) the parent whose "Header" has a "Brand".
  static void HideBrand(Engine::UI::RectTransform* parent);
  static void Place(Engine::UI::RectTransform& rect, float x0, float y0, float x1, float y1, float left, float bottom,
                    float right, float top);
  // A centred plain text in Ink, no rich text, not a touch target, best fit from 9 × scale up.
  static Engine::UI::Text& Copy(Engine::UI::RectTransform& parent, std::string name, float size, float scale);

  // Positions shown left to right by CaptainFormation207::SlotAtColumn; in combat layout the back
  // row stands higher than the front one. Refresh with (ids by slot, selected slot or −1).
  static FormationRefresh Formation(Engine::UI::RectTransform& parent, const std::string& key, int count,
                                    Resolve resolve, std::function<void(int slot)> select, bool english, bool combat,
                                    float scale,
                                    std::function<void(Engine::UI::Button&, int slot, const std::string& id)> decorate,
                                    bool compactEmpty);
  static Engine::UI::Button& Card(Engine::UI::RectTransform& parent, const std::string& key, const CaptainCard207* data,
                                  std::function<void()> click, float scale);
  static void Paint(Engine::UI::Button& button, const CaptainCard207* data);
  // Five cards a row in the callers' order, duplicates and empty ids dropped; the set of cards is
  // fixed when built, and refresh repaints them from the options of the moment.
  static Refresh Roster(Engine::UI::RectTransform& parent, const std::string& key, std::function<Options()> options,
                        std::function<bool()> current, std::function<void(const std::string& id)> select, bool english,
                        float scale, std::function<void(Engine::UI::Button&, const std::string& id)> decorate);
  // Title, preview, message, cancel and confirm, "without captain" when allowed, and the grid.
  // Closed for good after a confirm or a cancel with a callback.
  static Refresh Choose(Engine::UI::RectTransform& parent, Picker picker);
};

}  // namespace QuarnHalvane::UI
