/*
 * Carries a reply's world into the colony by comparing it with the last applied world and treating
 * the differences as results to take over. TryApplyAllianceWorld checks identity and revisions,
 * then picks a path: the full merge for protocol 1, TryApplyMilitaryProduction for changed unit
 * production, a merge with the live colony for a convoy, or else help and donations. The last and
 * the military path first check that nothing else differs and that the cost can be paid, then
 * spend, then apply. Commit moves the checkpoint and both revisions and saves.
 * TryApplyCaptainDevelopment uses the merge callback and saves by itself.
 */
#include "server/alliance_world_apply_207.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/alliance_economy_rules.h"
#include "core/fund_rules.h"
#include "core/save/fleet_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "server/colony_pvp_reconcile.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Payment = IRemoteClientSession::Payment;

// The colony's four resources, in the order donations and unit payments list them (the convoy's
// resources are the same four).
constexpr std::span<const std::string_view> PaidResources{Core::AllianceEconomyRules::Resources.data(), 4};

// Top-level sections that may differ on the help and donation path. Being listed is not enough for
// Buildings, Research, Resources and Diamond, whose contents are checked further.
constexpr std::string_view HelpSections[] = {"Resources", "Diamond", "Buildings", "Research", "Quests", "Arena"};
// Sections that may change along with a convoy. Buildings, Research and Fleet are absent, so a
// change there refuses the reply.
constexpr std::string_view ConvoySections[] = {"Convoy", "Resources", "ProductionBuffer", "Diamond", "Mail",
                                               "Quests", "Arena"};
// Sections that may change along with unit production. Convoy is absent, so a reply that changes
// both is refused.
constexpr std::string_view MilitarySections[] = {"UnitProduction", "Resources", "Diamond", "Fleet", "Quests", "Arena"};

// Returns false so that a check can set the text and leave in one statement.
bool Refuse(AllianceWorldClient& client, std::string_view text) {
  client.Error = std::string(text);
  return false;
}

// Two missing values are equal; a missing one differs from any present one, even from a JSON null.
bool Differs(const Json::Value* a, const Json::Value* b) {
  if (!a || !b) return a != b;
  return !(*a == *b);
}

bool SectionDiffers(const Json::Object& before, const Json::Object& after, std::string_view name) {
  return Differs(before.Find(name), after.Find(name));
}

// A section outside `allowed` that occurs in either document and differs.
bool OtherSectionDiffers(const Json::Object& before, const Json::Object& after,
                         std::span<const std::string_view> allowed) {
  // Walks the members of one document but compares both. It has to run over each of them, since a
  // section that exists on one side alone would otherwise go unseen.
  const auto outside = [&](const Json::Object& document) {
    for (const Json::Member& member : document) {
      bool listed = false;
      for (std::string_view name : allowed) listed = listed || member.Name == name;
      if (!listed && SectionDiffers(before, after, member.Name)) return true;
    }
    return false;
  };
  return outside(before) || outside(after);
}

// Null for a missing member and for one of another kind, so callers handle both the same way.
const Json::Object* ObjectAt(const Json::Object& document, std::string_view name) {
  const Json::Value* value = document.Find(name);
  return value ? value->TryGetObject() : nullptr;
}

const Json::Array* ArrayAt(const Json::Object* object, std::string_view name) {
  if (!object) return nullptr;
  const Json::Value* value = object->Find(name);
  return value ? value->TryGetArray() : nullptr;
}

// Missing, non-integer and out-of-range values all read as 0.
int64_t IntegerAt(const Json::Object* object, std::string_view name) {
  if (!object) return 0;
  const Json::Value* value = object->Find(name);
  return value ? value->TryGetInt64().value_or(0) : 0;
}

// A resource's amount in "Resources"."Amounts": 0 when missing or not a number, NaN for a number
// beyond a double.
double AmountOf(const Json::Object& document, std::string_view resource) {
  const Json::Object* amounts = nullptr;
  if (const Json::Object* resources = ObjectAt(document, "Resources")) amounts = ObjectAt(*resources, "Amounts");
  const Json::Value* value = amounts ? amounts->Find(resource) : nullptr;
  if (!value || !value->IsNumber()) return 0;
  // The NaN makes the difference in ResourceCosts non-finite, which refuses the reply instead of
  // counting the amount as 0.
  return value->TryGetDouble().value_or(std::numeric_limits<double>::quiet_NaN());
}

// The resources taken by the server since the checkpoint; false when one grew or a difference
// is not a finite number.
bool ResourceCosts(const Json::Object& before, const Json::Object& after, Payment& payment) {
  for (std::string_view resource : PaidResources) {
    // With 1500 before and 1000 after, the cost is 500. From 40 to 41 it is -1, which is growth
    // and ends the read. The payment may hold earlier resources by then, so it is of use only
    // after true.
    const double cost = AmountOf(before, resource) - AmountOf(after, resource);
    if (!std::isfinite(cost) || cost < 0) return false;
    if (cost > 0) payment.Resources.emplace_back(std::string(resource), cost);
  }
  return true;
}

// The Velix taken since the checkpoint (below 0 when the balance grew); none when the
// difference overflows.
std::optional<int64_t> VelixCost(const Json::Object& before, const Json::Object& after) {
  const int64_t was = IntegerAt(ObjectAt(before, "Diamond"), "Balance");
  const int64_t now = IntegerAt(ObjectAt(after, "Diamond"), "Balance");
  int64_t cost = 0;
  // A balance going from -5 to the largest int64 would need a value below the int64 range, so
  // there is no cost to report.
  if (__builtin_sub_overflow(was, now, &cost)) return std::nullopt;
  return cost;
}

// The speed-up key's text of a scalar: a string as it stands, a number as written, "" for none.
std::string KeyPart(const Json::Value* value) {
  // Missing and null both give an empty part; the colons in the key stay, so the other parts keep
  // their places.
  if (!value || value->IsNull()) return {};
  if (const std::string* text = value->TryGetString()) return *text;
  return Json::WriteCompact(*value);
}

// Level 2 gives "3", the level under construction. At the int64 maximum the part is empty, because
// adding 1 would overflow.
std::string NextLevel(const Json::Object& object) {
  const int64_t level = IntegerAt(&object, "Level");
  return level == std::numeric_limits<int64_t>::max() ? std::string() : std::to_string(level + 1);
}

// Seconds taken off one running job, with the key that finds the job in the session's list.
struct Help {
  std::string Key;
  int64_t Seconds = 0;
};

// The help is how far the end moved forward: from 9000 to 5400 gives 3600 s. Unchanged or later
// ends add nothing, and neither does a difference that overflows.
void AddHelp(std::vector<Help>& help, std::string key, const Json::Object& before, const Json::Object& after,
             std::string_view endMember) {
  int64_t seconds = 0;
  if (__builtin_sub_overflow(IntegerAt(&before, endMember), IntegerAt(&after, endMember), &seconds)) return;
  if (seconds >= 1) help.push_back({std::move(key), seconds});
}

// The first entry whose member equals the key. A null key matches an entry that lacks the member,
// since Differs treats two missing values as equal.
const Json::Object* FindBy(const Json::Array& list, std::string_view member, const Json::Value* key) {
  for (const Json::Value& entry : list) {
    const Json::Object* object = entry.TryGetObject();
    if (object && !Differs(object->Find(member), key)) return object;
  }
  return nullptr;
}

// The help list from the buildings and the research; false when a building of the checkpoint
// is missing on the server.
bool HelpList(const Json::Object& before, const Json::Object& after, std::vector<Help>& help) {
  const Json::Value* beforeBuildings = before.Find("Buildings");
  const Json::Array* afterBuildings = after.Find("Buildings") ? after.Find("Buildings")->TryGetArray() : nullptr;
  if (const Json::Array* buildings = beforeBuildings ? beforeBuildings->TryGetArray() : nullptr) {
    for (const Json::Value& entry : *buildings) {
      const Json::Object* was = entry.TryGetObject();
      if (!was) continue;
      const Json::Value* id = was->Find("UniqueId");
      const Json::Object* now = afterBuildings ? FindBy(*afterBuildings, "UniqueId", id) : nullptr;
      // A paid-for building cannot be matched to a server state, so the whole reply is refused,
      // not just this entry.
      if (!now) return false;
      // The key is built from the checkpoint's values, not the reply's: building b1 at level 2,
      // started at 1000, gives "building:b1:3:1000".
      AddHelp(help,
              fmt::format("building:{}:{}:{}", KeyPart(id), NextLevel(*was),
                          KeyPart(was->Find("ConstructionStartTimestamp"))),
              *was, *now, "ConstructionEndTimestamp");
      const Json::Array* units = ArrayAt(was, "SubUnits");
      const Json::Array* nowUnits = ArrayAt(now, "SubUnits");
      if (!units || !nowUnits) continue;
      for (const Json::Value& unitEntry : *units) {
        const Json::Object* unit = unitEntry.TryGetObject();
        if (!unit) continue;
        const Json::Value* index = unit->Find("Index");
        const Json::Object* nowUnit = FindBy(*nowUnits, "Index", index);
        // Unlike a missing building, a missing sub-unit is skipped and the reply goes on.
        if (!nowUnit) continue;
        AddHelp(help,
                fmt::format("subunit:{}:{}:{}:{}", KeyPart(id), KeyPart(index), NextLevel(*unit),
                            KeyPart(unit->Find("ConstructionStartTimestamp"))),
                *unit, *nowUnit, "ConstructionEndTimestamp");
      }
    }
  }
  const Json::Object* research = ObjectAt(before, "Research");
  const Json::Object* nowResearch = ObjectAt(after, "Research");
  if (research && nowResearch) {
    // Shared by the main and the secondary research, which have the same members. The target level
    // goes into the key as it stands, without the + 1 used for buildings.
    const auto add = [&](const Json::Object& was, const Json::Object& now) {
      AddHelp(help,
              fmt::format("research:{}:{}:{}", KeyPart(was.Find("ActiveResearchId")),
                          KeyPart(was.Find("ActiveTargetLevel")), KeyPart(was.Find("ActiveStartTimestamp"))),
              was, now, "ActiveEndTimestamp");
    };
    add(*research, *nowResearch);
    const Json::Object* secondary = ObjectAt(*research, "SecondaryResearch");
    const Json::Object* nowSecondary = ObjectAt(*nowResearch, "SecondaryResearch");
    if (secondary && nowSecondary) add(*secondary, *nowSecondary);
  }
  return true;
}

// The section without what a donation may change: the four resources of "Resources"."Amounts"
// and the "Balance" of "Diamond"; none for a missing section.
std::optional<Json::Value> Reduced(const Json::Object& document, std::string_view section) {
  const Json::Value* value = document.Find(section);
  if (!value) return std::nullopt;
  // A copy, so removing members leaves the checkpoint and the reply whole for the later cost
  // checks and for Commit.
  Json::Value copy = *value;
  if (Json::Object* object = copy.TryGetObject()) {
    if (section == "Diamond") {
      object->Remove("Balance");
    } else if (Json::Value* amounts = object->Find("Amounts")) {
      // Other amounts stay in the copy, so a change in one of them still shows up as a difference.
      if (Json::Object* list = amounts->TryGetObject())
        for (std::string_view resource : PaidResources) list->Remove(resource);
    }
  }
  return copy;
}

// "Fleet" without its "Inventory": an empty object for a missing section.
Json::Value FleetLayout(const Json::Object& document) {
  const Json::Value* value = document.Find("Fleet");
  // The empty object makes a missing Fleet equal to one that holds nothing but an Inventory.
  Json::Value copy = value ? *value : Json::Value(Json::Object());
  if (Json::Object* object = copy.TryGetObject()) object->Remove("Inventory");
  return copy;
}

// Runs after the colony has taken the result. The record is moved on before SaveNow, and a save
// that does not succeed answers false without undoing either the record or the colony's changes.
bool Commit(AllianceWorldClient& client, const Json::Object& after) {
  Core::ArenaConnection& connection = client.Connection;
  // The full reply becomes the next baseline, including parts this applier did not act on, so the
  // next comparison sees just what is new.
  connection.WorldCheckpoint = Json::Value(after);
  connection.AppliedWorldRevision = client.View->WorldRevision;
  connection.WorldCheckpointRevision = client.View->WorldRevision;
  const IRemoteClientSession::SaveResult saved = client.Session.SaveNow();
  if (saved != IRemoteClientSession::SaveResult::Saved || client.Session.IsSaveBlocked())
    return Refuse(client, client.Session.SaveBlockedReason());
  return true;
}

// A missing list counts as empty and succeeds. One entry that is not an object, or that reads with
// any issue, fails the whole list, since skipping it would hide a difference.
template <typename T>
bool ReadEntries(const Json::Array* list, std::vector<T>& out) {
  if (!list) return true;
  out.reserve(list->size());
  for (const Json::Value& entry : *list) {
    if (!entry.IsObject()) return false;
    Json::ReadContext context;
    T record;
    if (!Json::FromJson(entry, record, context) || context.HasIssues()) return false;
    out.push_back(std::move(record));
  }
  return true;
}

const Json::Array* LanesOf(const Json::Object& document) {
  return ArrayAt(ObjectAt(document, "UnitProduction"), "Lanes");
}

const Json::Array* InventoryOf(const Json::Object& document) {
  return ArrayAt(ObjectAt(document, "Fleet"), "Inventory");
}

// Unit and tier together identify a stock entry; the counts are what gets compared.
bool SameStock(const Core::UnitInventoryEntry& a, const Core::UnitInventoryEntry& b) {
  return a.UnitId == b.UnitId && a.Tier == b.Tier;
}

}  // namespace

bool AllianceWorldApply207::TryApplyAllianceWorld(AllianceWorldClient& client) {
  // An earlier refusal stands: its text is kept and nothing is applied over it.
  if (client.Error) return false;
  const Core::ArenaRemoteView* view = client.View;
  const Core::ArenaConnection& connection = client.Connection;
  // A missing player id reads as "", so it matches only a connection whose id is empty too.
  if (!view || !view->WorldJson || view->PlayerId.value_or(std::string()) != connection.PlayerId)
    return Refuse(client, NotVerifiedText);
  // Decided before the revision checks below, which therefore do not run for protocol 1. Without a
  // callback the answer is false and no text is set.
  if (view->ColonyEconomyProtocol == 1) return client.MergeColonyEconomy && client.MergeColonyEconomy();
  // Nothing new: the world is not parsed or compared, and no save is made.
  if (view->WorldRevision == connection.AppliedWorldRevision) return true;
  // The reply's PvP revision has to be that of its world, and its base may not lie past what was
  // applied. World 8, PvP 8, base 7 and applied 7 pass; base 8 would mean a step the colony has
  // not taken.
  if (view->ColonyPvpRevision != view->WorldRevision || connection.AppliedWorldRevision < view->ColonyPvpBaseRevision)
    return Refuse(client, OutOfStepText);
  // The differences below mean "since the last apply" only if the checkpoint is the world of the
  // applied revision.
  if (connection.WorldCheckpointRevision != connection.AppliedWorldRevision || !connection.WorldCheckpoint ||
      !connection.WorldCheckpoint->IsObject())
    return Refuse(client, OutOfStepText);
  // A copy, so the comparison does not depend on the connection's record staying as it is.
  const Json::Object before = *connection.WorldCheckpoint->TryGetObject();
  Json::ParseResult parsed = Json::Parse(*view->WorldJson);
  if (!parsed.ok || !parsed.Value.IsObject()) return Refuse(client, NotVerifiedText);
  // Refers into `parsed`, which has to live until Commit has copied the world.
  const Json::Object& after = *parsed.Value.TryGetObject();

  // Tested before the convoy, so when both changed the military path decides, and refuses.
  if (SectionDiffers(before, after, "UnitProduction")) return TryApplyMilitaryProduction(client, before, after);

  if (SectionDiffers(before, after, "Convoy")) {
    if (OtherSectionDiffers(before, after, ConvoySections)) return Refuse(client, ConvoyText);
    // The live colony may have moved on since the checkpoint, so the merge gets all three:
    // checkpoint, live state and reply.
    const std::optional<Json::Value> local = client.Session.CaptureForAccountMigration();
    const Json::Value beforeValue(before);
    std::optional<Json::Value> merged;
    std::string error;
    if (!ColonyPvpReconcile::TryMerge(&beforeValue, local ? &*local : nullptr, &parsed.Value, merged, error) || !merged)
      return Refuse(client, error.empty() ? std::string_view(ColonyPvpReconcile::MissingDocumentText) : error);
    // No payment is worked out here, because the merged document already carries the resources.
    client.Session.ApplyConvoyEconomy(*merged);
    return Commit(client, after);
  }

  // Runs before HelpList, so a building missing in the reply is refused with this text.
  if (!ColonyPvpReconcile::HelpDeadlinesOnly(before, after)) return Refuse(client, BuildingsOrResearchText);
  if (OtherSectionDiffers(before, after, HelpSections)) return Refuse(client, OtherSectionText);
  // With the payable amounts taken out, what remains must be equal. A changed capacity or a fifth
  // resource therefore refuses, since it could not be applied as a payment.
  if (Reduced(before, "Resources") != Reduced(after, "Resources") ||
      Reduced(before, "Diamond") != Reduced(after, "Diamond"))
    return Refuse(client, OtherMembersText);
  Payment payment;
  const std::optional<int64_t> velix = VelixCost(before, after);
  if (!ResourceCosts(before, after, payment) || !velix) return Refuse(client, ResourceText);
  payment.Velix = *velix;
  // A negative cost means the balance rose, which a donation cannot explain.
  if (payment.Velix < 0 || !client.Session.CanAfford(payment)) return Refuse(client, DonationText);
  std::vector<Help> help;
  // The list is complete before anything is spent, so a refusal here still leaves the colony as it
  // was.
  if (!HelpList(before, after, help)) return Refuse(client, BuildingText);

  // Spending can fail even after CanAfford, so it comes first: no help has been applied yet when
  // this refuses.
  if (!client.Session.TrySpend(payment)) return Refuse(client, DonationText);
  for (const Help& entry : help) {
    // Fetched again for each entry, as the previous Apply may have changed the jobs. The vector
    // also has to outlive `job`, which points into it.
    const std::vector<Economy::ArenaSpeedupJob> jobs = client.Session.AvailableSpeedups();
    // A job that is no longer listed is skipped without refusing; the reply still becomes the
    // checkpoint.
    if (const Economy::ArenaSpeedupJob* job = Economy::FindSpeedupJob(jobs, entry.Key); job && job->Apply)
      job->Apply(entry.Seconds);
  }
  return Commit(client, after);
}

// Matches lanes, fleet layout, stock and payment in turn, and touches the session's state only
// after all of them have passed.
bool AllianceWorldApply207::TryApplyMilitaryProduction(AllianceWorldClient& client, const Json::Object& before,
                                                       const Json::Object& after) {
  if (OtherSectionDiffers(before, after, MilitarySections)) return Refuse(client, MilitaryOtherText);

  std::vector<Core::ProductionLaneSaveData> beforeLanes;
  std::vector<Core::ProductionLaneSaveData> afterLanes;
  if (!ReadEntries(LanesOf(before), beforeLanes) || !ReadEntries(LanesOf(after), afterLanes))
    return Refuse(client, LocalLaneText);
  // The client's own lanes; military production lanes may pass to the server.
  std::vector<Core::ProductionLaneSaveData> localBefore;
  std::vector<Core::ProductionLaneSaveData> localAfter;
  for (const Core::ProductionLaneSaveData& lane : beforeLanes) {
    // Client-run military production is left out of the earlier side, so the server may take such
    // a lane over or end it. A client repair lane stays in and has to match.
    const bool military =
        lane.UnitId && Core::FundRules::Military(*lane.UnitId) && lane.Kind == Core::ProductionLaneKind::Production;
    if (!lane.ServerOwned && !military) localBefore.push_back(lane);
  }
  for (const Core::ProductionLaneSaveData& lane : afterLanes)
    if (!lane.ServerOwned) localAfter.push_back(lane);
  if (!(Json::ToJson(localBefore, Json::Profile::Server) == Json::ToJson(localAfter, Json::Profile::Server)))
    return Refuse(client, LocalLaneText);

  // Inventory is compared on its own below; any other change in Fleet refuses.
  if (!(FleetLayout(before) == FleetLayout(after))) return Refuse(client, FleetLayoutText);

  std::vector<Core::UnitInventoryEntry> beforeStock;
  std::vector<Core::UnitInventoryEntry> afterStock;
  if (!ReadEntries(InventoryOf(before), beforeStock) || !ReadEntries(InventoryOf(after), afterStock))
    return Refuse(client, InventoryText);
  std::vector<Core::UnitInventoryEntry> deliveries;
  for (const Core::UnitInventoryEntry& now : afterStock) {
    const Core::UnitInventoryEntry* was = nullptr;
    for (const Core::UnitInventoryEntry& entry : beforeStock)
      if (SameStock(entry, now)) {
        was = &entry;
        break;
      }
    // Widened first, since the difference of two 32-bit counts can leave the 32-bit range. An
    // entry without an earlier one counts from 0.
    const int64_t ready = int64_t{now.ReadyCount} - (was ? was->ReadyCount : 0);
    // From 100 to 140 ready gives a delivery of 40; from 100 to 99 is refused. Damaged units must
    // match exactly, so a new entry may not bring any.
    if (ready < 0 || ready > std::numeric_limits<int32_t>::max() || (was ? was->DamagedCount : 0) != now.DamagedCount)
      return Refuse(client, InventoryText);
    if (ready != 0) {
      Core::UnitInventoryEntry delivery;
      delivery.UnitId = now.UnitId;
      delivery.Tier = now.Tier;
      delivery.ReadyCount = static_cast<int32_t>(ready);
      deliveries.push_back(std::move(delivery));
    }
  }
  // The loop above sees just the entries that the reply has, so this one looks for those that
  // vanished. An entry with nothing ready or damaged may go.
  for (const Core::UnitInventoryEntry& was : beforeStock) {
    if (was.ReadyCount < 1 && was.DamagedCount <= 0) continue;
    bool kept = false;
    for (const Core::UnitInventoryEntry& now : afterStock) kept = kept || SameStock(was, now);
    if (!kept) return Refuse(client, InventoryText);
  }

  Payment payment;
  const std::optional<int64_t> velix = VelixCost(before, after);
  if (!ResourceCosts(before, after, payment) || !velix) return Refuse(client, PaymentResourceText);
  payment.Velix = *velix;
  if (payment.Velix < 0 || !client.Session.CanAfford(payment)) return Refuse(client, PaymentText);

  if (!client.Session.TrySpend(payment)) return Refuse(client, PaymentText);
  // Every lane of the reply is handed over, client-run ones included, together with the increases
  // in stock rather than the totals.
  client.Session.ApplyServerMilitary(afterLanes, deliveries);
  return Commit(client, after);
}

bool AllianceWorldApply207::TryApplyCaptainDevelopment(AllianceWorldClient& client) {
  if (client.Error) return false;
  if (client.Session.IsSaveBlocked()) return Refuse(client, client.Session.SaveBlockedReason());
  // Checked before the view, so an unconfigured client refuses even when its reply would fit.
  if (!client.Session.Ready() || !client.Configured) return Refuse(client, CaptainNotVerifiedText);
  const Core::ArenaRemoteView* view = client.View;
  const Core::ArenaConnection& connection = client.Connection;
  if (!view || view->PlayerId.value_or(std::string()) != connection.PlayerId || !view->WorldJson ||
      view->WorldRevision <= 0)
    return Refuse(client, CaptainNotVerifiedText);
  // A reply older than the applied world would take the colony back.
  if (view->WorldRevision < connection.AppliedWorldRevision) return Refuse(client, CaptainStaleText);
  // This path has no comparison of its own, so it needs the full merge of protocol 1 and a
  // checkpoint in step with the applied world.
  if (view->ColonyEconomyProtocol != 1 || !connection.WorldCheckpoint ||
      connection.AppliedWorldRevision != connection.WorldCheckpointRevision)
    return Refuse(client, CaptainSyncText);
  // At the same revision the merge is skipped, but the save below still runs. A refused merge
  // returns as it is, with whatever text the callback left.
  if (view->WorldRevision != connection.AppliedWorldRevision &&
      !(client.MergeColonyEconomy && client.MergeColonyEconomy()))
    return false;
  const IRemoteClientSession::SaveResult saved = client.Session.SaveNow();
  if (saved != IRemoteClientSession::SaveResult::Saved || client.Session.IsSaveBlocked())
    return Refuse(client, client.Session.SaveBlockedReason());
  return true;
}

}  // namespace QuarnHalvane::Server
