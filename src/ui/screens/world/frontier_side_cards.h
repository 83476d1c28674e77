#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Core {
struct TestMarch;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class LegacyWorldMap;
class SheetWidgets;
class UnitTexts;

// The cards the frontier chrome opens itself: the world menu (the "i"), the alliance network
// rules, going to coordinates, the storage of the world or of the linked colony, and the world
// fleet, which follows the march and, before the first reply, waits for the player's colony.
class FrontierSideCards final : public HudFeature {
 public:
  static constexpr float MenuHeight = 325;
  static constexpr float RulesHeight = 340;
  static constexpr float CoordinatesHeight = 245;
  static constexpr float StockHeight = 410;
  static constexpr float FleetHeight = 475;
  static constexpr int CoordinateDigits = 3;

  FrontierSideCards(HudContext& context, SheetWidgets& sheet, UnitTexts& units, FrontierScreen& screen,
                    LegacyWorldMap& legacy);
  FrontierSideCards(const FrontierSideCards&) = delete;
  FrontierSideCards& operator=(const FrontierSideCards&) = delete;

  void ShowFrontierMenu();
  void ShowFrontierRules();
  void ShowFrontierCoordinates();
  void ShowFrontierStock();
  void ShowFrontierFleet();

  // Both texts whole numbers in 0..999; none otherwise (never throws).
  static std::optional<std::pair<int, int>> ParseCoordinates(std::string_view x, std::string_view y);
  // A view coordinate as the field is prefilled with: truncated, then clamped to 0..999.
  static int FieldValue(float coordinate);
  // The rules card's paragraphs in order.
  static std::vector<std::string> RulesParagraphs(bool english);
  // The recall notice of a march phase; none while a recall may be sent.
  static std::optional<std::string> RecallNotice(const Core::TestMarch& march, bool english);
  // "Metal 12 · Water 5": entries with their titles, amounts in "N0".
  static std::string CargoLine(const std::vector<std::pair<std::string, double>>& entries);

 private:
  void FleetWaiting();
  bool LinkedColony() const;

  HudContext& context;
  SheetWidgets& sheet;
  UnitTexts& units;
  FrontierScreen& screen;
  LegacyWorldMap& legacy;
};

}  // namespace QuarnHalvane::UI
