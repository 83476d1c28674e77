// The colony command's preflights on ArenaServerClient: whether a collection may skip the world
// upload, the generation-208 production intent, and the fleet edit state snapshot.
#include "server/arena_server_client.h"

#include <array>

#include "server/colony_economy_snapshot.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"
#include "server/i_fleet_edit_facts_183.h"
#include "server/resource_reward_wire_208.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Views that report a lower ColonyCommandProtocol are refused by CanCollectWithoutUpload: 139
// fails, 140 passes.
constexpr int32_t DirectCollectionProtocol = 140;
// SectionPasses compares these sections with "SettledTo" removed from both sides, so a cursor that
// moved from 10 to 99 does not force an upload while a changed "AllianceId" still does.
constexpr std::array<std::string_view, 4> CursorSections = {"Alliance", "Assaults", "Logistics", "Colonisation"};
constexpr std::array<std::string_view, 3> SlotActions = {"fleet-composition", "fleet-captain", "fleet-release"};

bool OneOf(std::string_view value, std::span<const std::string_view> set) {
  for (const std::string_view entry : set)
    if (value == entry) return true;
  return false;
}

// Edits a copy because the checkpoint has to keep its cursor. A missing section stays nullopt,
// which SectionPasses turns back into a null pointer, and a value that is not an object is copied
// unchanged.
std::optional<Json::Value> WithoutCursor(const Json::Value* section) {
  if (!section) return std::nullopt;
  Json::Value copy = *section;
  if (Json::Object* object = copy.TryGetObject()) object->Remove("SettledTo");
  return copy;
}

bool SectionPasses(std::string_view name, const Json::Value* checkpoint, const Json::Value* local) {
  if (name == "Flux") return ColonyPvpReconcile::SameFluxAfterSettlement(checkpoint, local, false);
  if (OneOf(name, CursorSections)) {
    const std::optional<Json::Value> before = WithoutCursor(checkpoint);
    const std::optional<Json::Value> now = WithoutCursor(local);
    return ColonyEconomySnapshot::Equivalent(before ? &*before : nullptr, now ? &*now : nullptr);
  }
  return ColonyEconomySnapshot::Equivalent(checkpoint, local);
}

}  // namespace

// The cautious verdict is written first, so each early return leaves "reconciliation-required"
// behind. Only the section loop and the final success replace it, which lets
// LastCollectionPreflight tell a failed precondition from a local change.
bool ArenaServerClient::CanCollectWithoutUpload() {
  lastCollectionPreflight = "reconciliation-required";
  if (!connection.ColonyEconomy) return false;
  const ArenaRemoteView* view = View();
  if (view && view->ColonyCommandProtocol < DirectCollectionProtocol) return false;
  if (connection.PendingProgress || connection.PendingSignal) return false;
  if (!CanUploadWorld()) return false;
  // The checkpoint is a usable baseline only when it belongs to the applied revision. With
  // checkpoint 4 and applied 5, a difference could come from the server and not from the phone.
  if (!connection.WorldCheckpoint || connection.WorldCheckpointRevision != connection.AppliedWorldRevision)
    return false;
  const Json::Object* checkpoint = connection.WorldCheckpoint->TryGetObject();
  if (!checkpoint || !worldCapture207) return false;

  // Held in a named value because `local` points into it for the whole loop.
  const Json::Value captured = worldCapture207();
  const Json::Object* local = captured.TryGetObject();
  if (!local) return false;
  const std::span<const std::string_view> serverOwned = ColonyEconomySnapshot::Fields();
  // Walking the union of names catches a section that exists on one side only: Find gives null for
  // the other side, so a new local "Mail" array is reported as "local:Mail".
  for (const std::string_view name : PvpDetail::UnionNames(*checkpoint, *local)) {
    if (name == "Arena" || name == "Quests" || OneOf(name, serverOwned)) continue;
    if (!SectionPasses(name, checkpoint->Find(name), local->Find(name))) {
      lastCollectionPreflight = "local:" + std::string(name);
      return false;
    }
  }
  lastCollectionPreflight = "direct";
  return true;
}

// True means the command may go on, also for a null intent or an action that is neither "produce"
// nor "repair". The capability is checked before anything is written, so a refused intent keeps
// its old action and has no extra member.
bool ArenaServerClient::PrepareProductionIntent208(Json::Object* intent, int32_t capability, bool english,
                                                   std::string& error) {
  error.clear();
  const Json::Value* actionValue = intent ? intent->Find("action") : nullptr;
  const std::string* action = actionValue ? actionValue->TryGetString() : nullptr;
  if (!action || (*action != "produce" && *action != "repair")) return true;
  if (capability != 1) {
    error = std::string(ResourceRewardWire208::Message(english));
    return false;
  }
  // Built before Set, since `action` points at the string inside the intent that Set replaces.
  const std::string prepared = *action == "produce" ? "produce208" : "repair208";
  intent->Set("action", prepared);
  intent->Set("productionCurve208", 1);
  return true;
}

// Two kinds of nothing are kept apart: nullopt means the action has no fleet state or no facts are
// installed, while a JSON null means a slot action named no readable slot.
std::optional<Json::Value> ArenaServerClient::FleetEditState183(std::string_view action,
                                                                const Json::Object& input) const {
  if (!fleetFacts183) return std::nullopt;
  if (OneOf(action, SlotActions)) {
    const Json::Value* slot = input.Find("slot");
    // A missing, textual or negative slot never reaches the fleet facts; {"slot":"2"} and
    // {"slot":-1} both end as JSON null.
    const std::optional<int64_t> index = slot && slot->IsInteger() ? slot->TryGetInt64() : std::nullopt;
    std::optional<Json::Value> record = index && *index >= 0 ? fleetFacts183->Slot(*index) : std::nullopt;
    return record ? std::move(*record) : Json::Value(nullptr);
  }
  if (action == "captain-roster") {
    const Json::Value* captain = input.Find("captain");
    const std::string* id = captain ? captain->TryGetString() : nullptr;
    const std::string_view captainId = id ? std::string_view(*id) : std::string_view();
    Json::Array active;
    for (std::string& member : fleetFacts183->ActiveRoster()) active.emplace_back(std::move(member));
    Json::Object state;
    state.Set("captain", captain ? *captain : Json::Value(nullptr));
    state.Set("owned", id != nullptr && fleetFacts183->OwnsCaptain(captainId));
    state.Set("active", Json::Value(std::move(active)));
    // When "captain" is not a string, this asks about an empty id, whereas "owned" is false
    // without asking.
    state.Set("free", fleetFacts183->CaptainFree(captainId));
    return Json::Value(std::move(state));
  }
  return std::nullopt;
}

// The hooks capture this client and the pointer is kept as given, so the fleet object must outlive
// their use. A null fleet leaves the FleetEditState183 hook as it was, and FleetEditState183
// itself then answers nullopt.
void ArenaServerClient::FillCommandHooks207(const IFleetEditFacts183* fleet) {
  hooks.UploadWorld = [this] { return UploadWorld({}); };
  hooks.UploadWorldCore = [this] { return UploadWorldCore({}, true); };
  hooks.CanCollectWithoutUpload = [this](const Json::Object&) { return CanCollectWithoutUpload(); };
  hooks.PrepareProductionIntent208 = [](Json::Object& body, int32_t capability,
                                        bool english) -> std::optional<std::string> {
    std::string refusal;
    // The hook's result is the reverse of the method's: nullopt is acceptance and a text is the
    // refusal.
    if (PrepareProductionIntent208(&body, capability, english, refusal)) return std::nullopt;
    return refusal;
  };
  fleetFacts183 = fleet;
  if (fleet)
    hooks.FleetEditState183 = [this](std::string_view action, const Json::Object& input) {
      return FleetEditState183(action, input);
    };
}

}  // namespace QuarnHalvane::Server
