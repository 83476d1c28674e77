#pragma once

#include <string>

#include "engine/json/json_fwd.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;

// The frontier's Ark card for a colony site: it sends a fleet that carries an Ark there, or calls
// an outbound Ark back, through the server's "ark" colony commands, and lists the Ark missions of
// the server's "Ark207" section. The server founds the colony; the card keeps nothing of its own
// and is drawn again from the server's latest section when the player refreshes it. Its taps act
// only while the card is on screen.
class ArkDispatch final : public HudFeature {
 public:
  ArkDispatch(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier);
  ArkDispatch(const ArkDispatch&) = delete;
  ArkDispatch& operator=(const ArkDispatch&) = delete;

  // The map layout a dispatch is sent for.
  static constexpr int32_t MapVersion = 4;

  void ShowArkDispatch207(const std::string& siteId);
  // What an Ark mission's "Outcome" reads as; anything unknown is a founding whose conditions
  // were not met.
  static std::string Outcome207(const Engine::Json::Value* outcome, bool english);

 private:
  void Send(const std::string& action, Engine::Json::Value values);

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& frontier;
};

}  // namespace QuarnHalvane::UI
