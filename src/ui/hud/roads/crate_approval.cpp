/*
 * Lets an action the colony cannot pay for go ahead by opening owned crates, once the player has
 * agreed to the exact plan. Offer is the way in: it prices the action and either leaves it to the
 * caller or draws the approval sheet. Each sheet has its own Approval, which carries the plan, the
 * payload and the callbacks from the drawing to the confirming tap. Confirm then sends plan and
 * payload to a configured server, or carries them out on the local session. One rule, Gate, both
 * enables the button and is asked again at the tap.
 */
#include "ui/hud/roads/crate_approval.h"

#include <cmath>
#include <limits>

#include "core/game_database.h"
#include "economy/items/item_economy_refusal.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_record.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"

namespace QuarnHalvane::UI {

namespace {
// Marks an action for the alliance operation. It is cut off before sending, so "alliance:x" goes
// out as "x", and it also picks the gate that applies.
constexpr std::string_view AlliancePrefix = "alliance:";
}  // namespace

// One opening of the sheet: what it was drawn for, whether it was confirmed, and its button.
struct CrateApproval::Approval {
  Economy::ResourceCratePlan plan;
  std::string action;
  Engine::Json::Value input;
  // Runs when the attempt is over, whether it worked or not; afterSuccess runs only when it
  // worked.
  std::function<void()> back;
  std::function<void()> afterSuccess;
  // Compared with the sheet on screen at the tap, so an approval cannot act once another sheet has
  // taken its place.
  Engine::Handle<Engine::GameObject> sheet;
  Engine::Handle<Engine::UI::Button> confirm;
  // Set at the first accepted tap and never cleared; another try needs a new sheet.
  bool submitted = false;
};

// None until the session is ready. The production cost is not known to the session's spending
// here, so it is asked of the alliance economy hook each time it is needed.
std::optional<Economy::ResourceSpending> CrateApproval::Spending() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session || !session->IsReady()) return std::nullopt;
  Economy::ResourceSpending spending = session->Spending();
  // The function captures the context rather than this object, since it travels inside the
  // returned value.
  HudContext* shared = &context;
  spending.SetProductionCost([shared](const std::string& unit, int32_t tier, int32_t count) {
    return shared->Call("FundProductionCost", shared->HooksOf<AllianceEconomyHooks>().FundProductionCost, unit, tier,
                        count);
  });
  return spending;
}

std::optional<Economy::ResourceCrates> CrateApproval::Crates() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session || !session->IsReady()) return std::nullopt;
  return session->Crates();
}

bool CrateApproval::CratesCanCover(std::span<const Core::ResourceAmount> cost) const {
  const std::optional<Economy::ResourceCrates> crates = Crates();
  return crates && crates->Quote(cost).Ready();
}

// The stock is asked first; crates count only when it falls short, and then they must cover the
// whole gap.
bool CrateApproval::CanPayOrOpenCrates(std::span<const Core::ResourceAmount> cost) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  return (inventory && inventory->CanAfford(cost)) || CratesCanCover(cost);
}

std::string CrateApproval::CratesHint() const {
  return context.L("Eksik kaynaklar envanterdeki kasalardan tamamlanabilir.",
                   "Owned crates can cover the missing resources.");
}

// True means the sheet has taken over and the caller must not run the action itself; the callbacks
// carry on from there. False means the caller goes on as usual, and nothing has been drawn or
// spent.
bool CrateApproval::Offer(const std::string& action, const Engine::Json::Value& input, std::function<void()> back,
                          std::function<void()> afterSuccess) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  const std::optional<Economy::ResourceSpending> spending = Spending();
  if (!inventory || !spending) return false;
  const std::optional<Economy::ResourceSpending::CostList> cost = spending->Cost(action, input);
  // No cost, or one the colony pays: the action goes its normal way.
  if (!cost || inventory->CanAfford(*cost)) return false;
  const std::optional<Economy::ResourceCrates> crates = Crates();
  if (!crates) return false;
  Economy::ResourceCratePlan plan = crates->Quote(*cost);
  // Not coverable: the action's own rule refuses it for want of resources.
  if (!plan.Ready()) return false;
  ShowCrateApproval(std::move(plan), action, input, std::move(back), std::move(afterSuccess));
  return true;
}

// Merges uses with the same source, choice and contents into one card, in the order they first
// appear. Two uses with counts 2 and 3 become one group of 5.
std::vector<CrateApproval::CrateGroup> CrateApproval::Groups(const std::vector<Economy::ResourceCrateUse>& uses) {
  std::vector<CrateGroup> groups;
  for (const Economy::ResourceCrateUse& use : uses) {
    // For example, source "choice", choice "A" and 500 of A give "choice|A|A:500". The key also
    // names the card on the sheet, so it has to differ between groups.
    std::string key = use.Source + "|" + use.Choice.value_or(std::string()) + "|";
    bool first = true;
    // The contents map is ordered by resource id already.
    for (const auto& [id, amount] : use.Contents) {
      if (!first) key += ",";
      key += id + ":" + std::to_string(amount);
      first = false;
    }
    CrateGroup* group = nullptr;
    for (CrateGroup& existing : groups)
      if (existing.Key == key) group = &existing;
    if (!group) {
      groups.push_back(CrateGroup{key, use.Source, use.Choice, use.Contents, 0});
      // Taken after the push, which may move the vector's elements; the pointer is not kept beyond
      // this round of the loop.
      group = &groups.back();
    }
    group->Count += use.Count;
  }
  return groups;
}

// Gives one row for each resource in the cost, with 0 for those the stock already covers.
std::vector<std::pair<std::string, int64_t>> CrateApproval::Shortfall(const Economy::ResourceCratePlan& plan) const {
  std::vector<std::pair<std::string, int64_t>> missing;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  for (const auto& [id, cost] : plan.Cost) {
    const Core::ResourceDefinition* resource = database ? database->GetResource(id) : nullptr;
    // An unknown resource or a missing inventory counts as nothing in stock, so the full cost
    // shows as missing.
    const double available = resource && inventory ? inventory->Available(resource) : 0;
    // Rounded up, so a fraction is never hidden: a cost of 100 with 40.5 in stock leaves 59.5 and
    // shows 60.
    const double gap = std::ceil(std::max(0.0, cost - available));
    int64_t whole = 0;
    // Casting a double beyond the int64 range is undefined, so such a gap is capped. The limit
    // itself rounds up to 2^63 as a double, which is why the test is >= and not >.
    if (gap >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
      whole = std::numeric_limits<int64_t>::max();
    } else if (gap > 0) {
      whole = static_cast<int64_t>(gap);
    }
    missing.emplace_back(id, whole);
  }
  return missing;
}

// Any source other than "choice" and "event" is titled as a plain resource crate.
std::string CrateApproval::CardTitle(const CrateGroup& group) const {
  std::string kind;
  if (group.Source == "choice") {
    kind = context.L("Seçmeli kasa → ", "Choice crate → ") + context.ResourceTitle(group.Choice.value_or(""));
  } else if (group.Source == "event") {
    kind = context.L("Tedarik kasası", "Supply crate");
  } else {
    kind = context.L("Kaynak kasası", "Resource crate");
  }
  return kind + " ×" + std::to_string(group.Count);
}

std::string CrateApproval::CardSubtitle(const CrateGroup& group) const {
  std::string contents;
  for (const auto& [id, amount] : group.Contents) {
    if (!contents.empty()) contents += " · ";
    contents += context.ResourceTitle(id) + " " + Engine::FormatNumber(amount, "N0");
  }
  return context.L("Her kasa: ", "Per crate: ") + contents;
}

void CrateApproval::ShowCrateApproval(Economy::ResourceCratePlan plan, std::string action, Engine::Json::Value input,
                                      std::function<void()> back, std::function<void()> afterSuccess) {
  auto approval = std::make_shared<Approval>();
  approval->plan = std::move(plan);
  approval->action = std::move(action);
  approval->input = std::move(input);
  // Copied, not moved: the same function is handed to OpenSheet just below and used again by the
  // cancel button.
  approval->back = back;
  approval->afterSuccess = std::move(afterSuccess);

  context.Sheets().OpenSheet(context.L("Kaynakları tamamla", "Complete resources"), std::move(back));
  // Read only after OpenSheet, so that it is the new sheet and not the one before it.
  approval->sheet = context.Sheets().Modal();
  sheet.Help(
      context.L("Yalnız aşağıda belirtilen kasalar açılır. Seçmeli kasaların kaynak seçimi eksiklere göre "
                "yapılır. Artan kaynak depoda kalır; işlem başlayamazsa kasalar harcanmaz.",
                "Only the listed crates will be opened. Choice crates are assigned to missing resources. "
                "Surplus stays in storage; a failed action does not consume crates."));

  sheet.Section(nullptr, context.L("EKSİK KAYNAKLAR", "MISSING RESOURCES"));
  items.ItemResourceRow(Shortfall(approval->plan));

  sheet.Section(nullptr, context.L("AÇILACAK KASALAR", "CRATES TO OPEN"));
  for (const CrateGroup& group : Groups(approval->plan.Uses))
    sheet.HeroCard("CrateApproval:" + group.Key, CardTitle(group), CardSubtitle(group), Engine::NoTexture, "inventory",
                   98);

  sheet.Section(nullptr, context.L("DEPOYA EKLENECEK", "ADDED TO STORAGE"));
  std::vector<std::pair<std::string, int64_t>> added;
  for (const auto& [id, amount] : approval->plan.Added) added.emplace_back(id, amount);
  items.ItemResourceRow(added);

  // The confirm button's function holds the approval. The refresh gets this weak pointer, so it
  // does not keep the approval alive and does nothing once it is gone.
  std::weak_ptr<Approval> weak = approval;
  Engine::UI::Button* confirm =
      items.DetailFooter("ConfirmResourceCrates", context.L("Kasaları aç ve devam et", "Open crates & continue"),
                         context.L("Bu işlem için onayını bekliyor.", "Awaiting your approval for this action."),
                         [this, approval] { Confirm(approval); });
  if (confirm) SheetWidgets::Primary(*confirm);
  approval->confirm = confirm;
  sheet.ActionButton("CancelResourceCrates", context.L("Vazgeç", "Cancel"), approval->back);

  // Held by the refresh and the button only: leaving the sheet drops the approval with them.
  context.Sheets().SetRefreshDetails([this, weak] {
    if (const std::shared_ptr<Approval> live = weak.lock()) Refresh(*live);
  });
  // Sets the button's first state; the function registered above serves later refreshes.
  Refresh(*approval);
}

// Alliance actions need the full edit gate, others may also go during a background refresh. A
// running alliance economy operation blocks both.
bool CrateApproval::Gate(const std::string& action) const {
  const bool alliance = action.starts_with(AlliancePrefix);
  return (alliance ? gates.CanEdit() : gates.CanEditDuringRefresh()) && !context.Busy().allianceEconomyBusy;
}

void CrateApproval::Refresh(const Approval& approval) const {
  // The handle may give null, when no button was made or it is gone, and then there is nothing to
  // update.
  if (Engine::UI::Button* confirm = approval.confirm.Get())
    confirm->SetInteractable(!approval.submitted && Gate(approval.action));
}

void CrateApproval::Run(const std::function<void()>& action, const char* name) const {
  if (action) context.Call(name, action);
}

void CrateApproval::Confirm(const std::shared_ptr<Approval>& approval) {
  Engine::GameObject* open = context.Sheets().Modal();
  // Everything is asked again, because the sheet or the gates may have changed since the button
  // was last refreshed.
  if (approval->submitted || !open || open != approval->sheet.Get() || !Gate(approval->action)) return;
  // Set before anything is sent, so a second tap returns above and the crates are not submitted
  // twice.
  approval->submitted = true;
  Refresh(*approval);
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (remote && remote->Configured()) {
    ConfirmOnServer(*approval);
  } else {
    ConfirmLocally(*approval);
  }
}

void CrateApproval::ConfirmOnServer(const Approval& approval) {
  // A copy: the screen's own payload stays as it was.
  Engine::Json::Value payload = approval.input;
  // An input that is not an object cannot hold the "crates" entry, so it is replaced by an empty
  // one.
  if (!payload.IsObject()) payload = Engine::Json::Value(Engine::Json::Object());
  // The very plan the player saw is sent, not a new quote.
  payload.AsObject().Set("crates", Engine::Json::ToJson(approval.plan, Engine::Json::Profile::Server));
  if (approval.action.starts_with(AlliancePrefix)) {
    Engine::Routine operation =
        context.Call("AllianceOperation", context.HooksOf<AllianceEconomyHooks>().AllianceOperation,
                     approval.action.substr(AlliancePrefix.size()), std::move(payload), approval.back);
    if (operation.IsValid()) {
      context.StartRoutine(std::move(operation));
      return;
    }
    // No alliance road to take it: nothing was sent, and the player hears so.
    Run(approval.back, "back");
    sheet.Notice(context.L("İşlem tamamlanamadı. Tekrar dene.", "Could not complete the action. Try again."));
    return;
  }
  Server::ArenaRemoteClient* remote = context.Remote();
  // Copied out because the routine finishes after this call, when the approval may be gone.
  std::function<void()> back = approval.back;
  std::function<void()> afterSuccess = approval.afterSuccess;
  HudContext* shared = &context;
  context.StartRoutine(
      road.ColonyActionRoutine(approval.action, std::move(payload), [shared, remote, back, afterSuccess] {
        // Going back does not depend on the answer; only the follow-up is held back by an error.
        if (back) shared->Call("back", back);
        if (!remote->Error() && afterSuccess) shared->Call("afterSuccess", afterSuccess);
      }));
}

void CrateApproval::ConfirmLocally(const Approval& approval) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  // Brings the session up to now before the action is priced, so cost and stock belong to the same
  // moment.
  session->SimulationTick();
  std::optional<Economy::ResourceSpending> spending = Spending();
  std::optional<Economy::ResourceCrates> crates = Crates();
  if (!spending || !crates) return;
  // The cost is worked out afresh, while the plan stays the approved one; Execute gets both. An
  // action without a cost becomes an empty list.
  const Economy::ResourceSpending::CostList cost =
      spending->Cost(approval.action, approval.input).value_or(Economy::ResourceSpending::CostList{});
  bool ran = false;
  try {
    // The action runs inside Execute, and its result comes back through it. A refusal arrives as
    // an exception with its own text, a plain false as the general notice below.
    ran = crates->Execute(approval.plan, cost, [&] { return spending->ExecuteLocal(approval.action, approval.input); });
  } catch (const Economy::ItemEconomyRefusal& refusal) {
    Run(approval.back, "back");
    sheet.Notice(refusal.what());
    return;
  }
  if (!ran) {
    Run(approval.back, "back");
    sheet.Notice(
        context.L("İşlem koşulları değişti. Kasalar korunuyor.", "Action requirements changed. Crates were kept."));
    return;
  }
  // Saved before the callbacks, so the opened crates and the action's result are stored whatever
  // the screens do next.
  session->SaveNow();
  Run(approval.back, "back");
  Run(approval.afterSuccess, "afterSuccess");
}

}  // namespace QuarnHalvane::UI
