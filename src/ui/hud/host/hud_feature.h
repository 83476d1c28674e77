#pragma once

#include <memory>

namespace QuarnHalvane::UI {

class ColonyHud;

// A feature of the HUD as its host knows it: something the host owns and calls at its moments.
// Features reach each other, and the screens of other families, through the hooks.
class HudFeature {
 public:
  virtual ~HudFeature() = default;

  // After the host built its frame under a new safe area: at the start and after every rebuild
  // in another language.
  virtual void Build() {}
  // In every RefreshNow, after the host's own texts and hooks and before the open sheet's
  // refresh.
  virtual void Refresh() {}
};

// One row of the HUD's ordered table of features: its name and how it is made from the host's
// shared pieces (the context, widgets, gates, the action road) and the features of the rows
// before it. The composition hands the host the table; the host makes the rows in order. A row
// without a maker holds the place of a feature that has not joined yet.
struct HudFeatureRow {
  const char* name;
  std::unique_ptr<HudFeature> (*make)(ColonyHud& hud) = nullptr;
};

}  // namespace QuarnHalvane::UI
