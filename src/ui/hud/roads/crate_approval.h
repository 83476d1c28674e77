#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "economy/items/resource_crate_plan.h"
#include "economy/items/resource_crates.h"
#include "economy/items/resource_spending.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class ItemDetailWidgets;
class SheetWidgets;

// The crate approval: when the colony cannot pay an action but owned crates can, the sheet
// lists what is missing, the crates that open and what they add, and one confirmation opens
// exactly those around the action, on the server or by the local rules. It also builds the
// spending and crate rules the road asks, fresh for every use.
class CrateApproval {
 public:
  CrateApproval(HudContext& context, SheetWidgets& sheet, ItemDetailWidgets& items, const HudEditGates& gates,
                ColonyActionRoad& road)
      : context(context), sheet(sheet), items(items), gates(gates), road(road) {}
  CrateApproval(const CrateApproval&) = delete;
  CrateApproval& operator=(const CrateApproval&) = delete;

  // The session's spending rules, unit costs lowered by the alliance fund where it helps, and
  // the crates the player owns now; none before the session is ready. Fresh for every use.
  std::optional<Economy::ResourceSpending> Spending() const;
  std::optional<Economy::ResourceCrates> Crates() const;

  // The colony pays the cost now, or owned crates make up what it lacks.
  bool CanPayOrOpenCrates(std::span<const Core::ResourceAmount> cost) const;
  bool CratesCanCover(std::span<const Core::ResourceAmount> cost) const;
  // What the docks say in place of the shortfall when crates can cover it.
  std::string CratesHint() const;

  // Opens the sheet when the action has a cost the colony cannot pay and a ready crate plan
  // covers it; true when it did. The input is the action's payload object.
  bool Offer(const std::string& action, const Engine::Json::Value& input, std::function<void()> back,
             std::function<void()> afterSuccess);
  void ShowCrateApproval(Economy::ResourceCratePlan plan, std::string action, Engine::Json::Value input,
                         std::function<void()> back, std::function<void()> afterSuccess);

  // Uses of one kind of crate with the same contents, shown as one card.
  struct CrateGroup {
    std::string Key;
    std::string Source;
    std::optional<std::string> Choice;
    std::map<std::string, int64_t> Contents;
    int64_t Count = 0;
  };
  // The groups in the order of their first use.
  static std::vector<CrateGroup> Groups(const std::vector<Economy::ResourceCrateUse>& uses);
  // What each resource of the plan's cost still lacks, whole units rounded up, in the cost's
  // order; 0 for a resource the colony holds enough of.
  std::vector<std::pair<std::string, int64_t>> Shortfall(const Economy::ResourceCratePlan& plan) const;
  std::string CardTitle(const CrateGroup& group) const;
  std::string CardSubtitle(const CrateGroup& group) const;

 private:
  struct Approval;
  bool Gate(const std::string& action) const;
  void Refresh(const Approval& approval) const;
  void Confirm(const std::shared_ptr<Approval>& approval);
  void ConfirmOnServer(const Approval& approval);
  void ConfirmLocally(const Approval& approval);
  void Run(const std::function<void()>& action, const char* name) const;

  HudContext& context;
  SheetWidgets& sheet;
  ItemDetailWidgets& items;
  const HudEditGates& gates;
  ColonyActionRoad& road;
};

}  // namespace QuarnHalvane::UI
