/*
 * Merges the server's colony world into the live session and moves the client's checkpoint and
 * revisions forward with it. TryApplyColonyEconomy validates the reply, then either stages the
 * world as a first adoption or merges checkpoint, local capture and server document. A changed
 * colony link must also pass CanApplyColonyLink, which compares old and new orders and matches
 * them with fleet slots through SlotGate. The session is changed after all of these checks, and
 * the connection's checkpoint and revisions only after the session has accepted, so a refusal
 * leaves the old baseline for the next attempt.
 */
#include "server/colony_economy_apply.h"

#include <set>
#include <vector>

#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_record.h"
#include "server/colony_economy_snapshot.h"
#include "server/colony_pvp_reconcile_detail.h"
#include "server/world_save_acknowledgement_207.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

// A record read whole: the JSON reader neither failed nor had to leave anything out.
template <typename T>
bool ReadWhole(const Value& json, T& record) {
  Engine::Json::ReadContext context;
  return Engine::Json::FromJson(json, record, context) && !context.HasIssues();
}

// The linked colony's view of one section: a copy without "Unloaded", none when not an object.
std::optional<Value> LinkWithoutUnloaded(const Value& document) {
  const Object* link = ObjectMember(document.TryGetObject(), "ColonyLink");
  if (link == nullptr) return std::nullopt;
  Object copy = *link;
  // A difference in "Unloaded" alone must not set off the link checks in TryApplyColonyEconomy.
  copy.Remove("Unloaded");
  return Value(std::move(copy));
}

// Dereferences both sets without a check, so LinkGate calls it only after IsComplete has accepted
// both links. Going from {a} to {a, b} passes; going from {a, b} to {a} fails.
bool Subset(const std::optional<Core::OrderedSet<std::string>>& part,
            const std::optional<Core::OrderedSet<std::string>>& whole) {
  for (const std::string& id : *part)
    if (!whole->Contains(id)) return false;
  return true;
}

bool HasArray(const Value* value, std::string_view name) { return ArrayOf(MemberOf(ObjectOf(value), name)) != nullptr; }

// One instance serves a whole LinkGate run, because `occupied` collects the slots claimed by the
// next orders and the rally template. It holds references, so the fleet record and its JSON array
// must outlive it.
struct SlotGate {
  const Core::FleetSaveData& fleet;
  const Array& slotJson;
  std::set<int32_t> occupied;

  // Parked in the shared world: reserved for an order and not on a travel leg.
  bool HeldAt(int32_t index) const {
    for (const Core::FleetSlotSaveData& slot : fleet.Slots)
      if (slot.SlotIndex == index && slot.State == Core::FleetSlotState::SharedWorld && !slot.Travel) return true;
    return false;
  }

  // The order holds exactly its reserved slot, with the very ships and captain it carries.
  bool Owns(const Value* orderJson, const Core::ColonyDispatch& order) {
    const Object* raw = ObjectOf(orderJson);
    if (raw == nullptr || !HasArray(raw->Find("Fleet"), "Entries")) return false;
    // A second order for the same slot fails here. The claim is made before the remaining checks,
    // but LinkGate returns at the first false, so a claim from a failed call is not read again.
    if (!occupied.insert(order.Slot).second) return false;
    // The slot count serves as "not found". The loop runs on after a hit so that two records with
    // the same SlotIndex are refused and not settled by whichever comes first.
    std::size_t found = fleet.Slots.size();
    for (std::size_t at = 0; at < fleet.Slots.size(); ++at) {
      if (fleet.Slots[at].SlotIndex != order.Slot) continue;
      if (found != fleet.Slots.size()) return false;
      found = at;
    }
    if (found == fleet.Slots.size()) return false;
    const Core::FleetSlotSaveData& slot = fleet.Slots[found];
    if (slot.State != Core::FleetSlotState::SharedWorld || slot.Travel) return false;
    // `found` indexes the JSON array as well, which works because the records were read whole from
    // that same array.
    if (found >= slotJson.size() || !HasArray(&slotJson[found], "Entries")) return false;
    if (slot.AssignedCaptainId != order.Fleet.AssignedCaptainId) return false;
    const std::vector<Core::FleetInventoryEntry>& entries = order.Fleet.Entries;
    if (slot.Entries.size() != entries.size()) return false;
    for (std::size_t at = 0; at < entries.size(); ++at) {
      const Core::FleetInventoryEntry& entry = entries[at];
      if (entry.Count <= 0) return false;
      // An order may list a unit and tier once only. Together with equal entry counts and exactly
      // one match for each entry, this makes the pairing one to one: an order of 3 u and 2 v needs
      // a slot with just those two entries, 3 and 2 healthy and none damaged.
      for (std::size_t other = 0; other < entries.size(); ++other)
        if (other != at && entries[other].UnitId == entry.UnitId && entries[other].Tier == entry.Tier) return false;
      int matches = 0;
      for (const Core::FleetUnitEntry& held : slot.Entries)
        if (held.UnitId == entry.UnitId && held.Tier == entry.Tier) {
          if (held.HealthyCount != entry.Count || held.DamagedCount != 0) return false;
          ++matches;
        }
      if (matches != 1) return false;
    }
    return true;
  }
};

// Compares the link before and after the merge and answers only yes or no; the caller supplies the
// error text. Cheap identity checks come first, then whole reads, then the orders, and last the
// slots they claim.
bool LinkGate(ColonyEconomyClient& client, const Value& local, const Value& merged) {
  if (!client.Session.HasColonyLink() || client.Session.ColonyLinkNetworkBusy()) return false;
  const Value* currentJson = MemberOf(local.TryGetObject(), "ColonyLink");
  const Value* nextJson = MemberOf(merged.TryGetObject(), "ColonyLink");
  if (ObjectOf(currentJson) == nullptr || ObjectOf(nextJson) == nullptr) return false;

  const Value* currentProfile = currentJson->Find("Profile");
  const std::string* profile = currentProfile ? currentProfile->TryGetString() : nullptr;
  const Value* nextProfile = nextJson->Find("Profile");
  // The profile must be a non-empty string that is the same on both sides, so a merge cannot swap
  // in the link of another profile.
  if (profile == nullptr || profile->empty() || nextProfile == nullptr || !(*nextProfile == *currentProfile))
    return false;

  Core::ColonyLinkSave current;
  Core::ColonyLinkSave next;
  if (!ReadWhole(*currentJson, current) || !ReadWhole(*nextJson, next)) return false;
  const std::string& player = client.Connection.PlayerId;
  const std::string currentAccount = current.Account.value_or("");
  const std::string nextAccount = next.Account.value_or("");
  // An empty account may become this player's or stay empty. Once set it must stay: player to
  // empty fails, and so does any other account on either side.
  if (!currentAccount.empty() && (currentAccount != player || currentAccount != nextAccount)) return false;
  if (!nextAccount.empty() && nextAccount != player) return false;

  const Value* fleetJson = MemberOf(merged.TryGetObject(), "Fleet");
  const Array* slotJson = ArrayOf(MemberOf(ObjectOf(fleetJson), "Slots"));
  if (slotJson == nullptr) return false;
  Core::FleetSaveData fleet;
  // The merged fleet is read, not the local one, because the next orders have to fit the slots as
  // they will be after the merge.
  if (!ReadWhole(*fleetJson, fleet)) return false;

  // Comes before the lines below, which dereference the optional sets and pending lists.
  for (const Core::ColonyLinkSave* link : {&current, &next})
    if (!link->IsComplete()) return false;
  // These sets may only grow. Losing an id would forget that its order, reward or report had
  // already been applied.
  if (!Subset(current.Applied, next.Applied) || !Subset(current.AppliedRewards, next.AppliedRewards) ||
      !Subset(current.AppliedBattleReports, next.AppliedBattleReports))
    return false;

  // The records drop nothing a whole read keeps, so the JSON orders stand beside them in order.
  const Array& currentOrders = *ArrayOf(currentJson->Find("Pending"));
  const Array& nextOrders = *ArrayOf(nextJson->Find("Pending"));
  if (currentOrders.size() != current.Pending->size() || nextOrders.size() != next.Pending->size()) return false;
  std::set<std::string> nextIds;
  for (std::size_t at = 0; at < nextOrders.size(); ++at) {
    const std::string& id = (*next.Pending)[at].Id;
    // A pending id must be present, unique and not yet applied, so no order is both finished and
    // waiting.
    if (!nextOrders[at].IsObject() || id.empty() || next.Applied->Contains(id) || !nextIds.insert(id).second)
      return false;
  }
  for (std::size_t at = 0; at < currentOrders.size(); ++at)
    if (!currentOrders[at].IsObject() || (*current.Pending)[at].Id.empty()) return false;

  // A current order either stays pending unchanged or has moved to Applied. With A and B pending
  // now and B and C next, A must be in the next Applied set, B must be equivalent on both sides,
  // and C is simply new.
  for (std::size_t at = 0; at < currentOrders.size(); ++at) {
    const std::string& id = (*current.Pending)[at].Id;
    if (!nextIds.contains(id)) {
      if (!next.Applied->Contains(id)) return false;
      continue;
    }
    for (std::size_t other = 0; other < nextOrders.size(); ++other)
      if ((*next.Pending)[other].Id == id && !ColonyEconomySnapshot::Equivalent(&currentOrders[at], &nextOrders[other]))
        return false;
  }

  SlotGate slots{fleet, *slotJson, {}};
  for (std::size_t at = 0; at < nextOrders.size(); ++at)
    if (!slots.Owns(&nextOrders[at], (*next.Pending)[at])) return false;
  // The rally template claims a slot through the same gate as the orders, so it cannot share one
  // with any of them.
  if (next.AutoRally) {
    const Value* raw = MemberOf(ObjectOf(nextJson->Find("AutoRally")), "Template");
    if (next.AutoRally->Profile != next.Profile || !slots.Owns(raw, next.AutoRally->Template)) return false;
  }

  // An order that is no longer pending must have let go of its slot. If slot 2 is still parked in
  // the shared world and no next order or template claims it, its ships would be held for nothing,
  // so the merge is refused.
  for (const Core::ColonyDispatch& order : *current.Pending)
    if (!nextIds.contains(order.Id) && !slots.occupied.contains(order.Slot) && slots.HeldAt(order.Slot)) return false;
  // The old rally template is held to the same rule, since it also reserved a slot.
  if (current.AutoRally) {
    if (ObjectMember(ObjectOf(currentJson->Find("AutoRally")), "Template") == nullptr) return false;
    const int32_t slot = current.AutoRally->Template.Slot;
    if (!slots.occupied.contains(slot) && slots.HeldAt(slot)) return false;
  }
  return true;
}

}  // namespace

bool ColonyEconomyApply::CanApplyColonyLink(ColonyEconomyClient& client, const Value& local, const Value& merged) {
  // Set before the check and cleared after it, so each refusal inside LinkGate leaves this text
  // without having to set it.
  client.Error = LinkRefusedText;
  if (!LinkGate(client, local, merged)) return false;
  client.Error.reset();
  return true;
}

bool ColonyEconomyApply::TryApplyColonyEconomy(ColonyEconomyClient& client, bool acceptedWorldSave) {
  // An error still standing blocks the merge, so a caller has to clear it before trying again.
  if (client.Error) return false;
  Core::ArenaConnection& connection = client.Connection;
  const Core::ArenaRemoteView* view = client.View;
  std::optional<Value> server;
  std::string error;
  const std::string noText;
  const std::string& json = view && view->WorldJson ? *view->WorldJson : noText;
  const std::string& replyOwner = view && view->PlayerId ? *view->PlayerId : noText;
  // Without a view this passes protocol 0 and empty texts. The code after it dereferences `view`
  // and `server`, so it depends on this call refusing such a reply.
  if (!ColonyEconomySnapshot::TryReadResponse(view ? view->ColonyEconomyProtocol : 0, json, replyOwner,
                                              connection.PlayerId, server, error)) {
    client.Error = std::move(error);
    return false;
  }
  // An equal revision goes on: with 5 applied, a reply at 5 is merged and one at 4 is stale.
  if (view->WorldRevision < connection.AppliedWorldRevision) {
    client.Error = StaleReplyText;
    return false;
  }
  const std::optional<int64_t> model = ColonyEconomySnapshot::ResourceModelVersion(*server);
  if (!model || *model < ColonyEconomySnapshot::MinimumResourceModelVersion) {
    client.Error = OldModelText;
    return false;
  }
  if (!connection.WorldCheckpoint) {
    // Without a checkpoint there is no base for a merge. Revision 0 means nothing has been applied
    // yet, so the server's world can be adopted whole; any other revision is refused.
    if (connection.AppliedWorldRevision != 0) {
      client.Error = OpenFromAccountText;
      return false;
    }
    connection.ColonyEconomy = true;
    // A refused staging must not pass for the staging that ends the session: the player is told
    // where the server's colony can be opened.
    if (!client.Session.StageCloudWorld(json, view->WorldRevision, &*server, false, true))
      client.Error = OpenFromAccountText;
    return false;
  }

  // The local side is captured afresh and reduced to the server's form, so that the three
  // documents of the merge can be compared.
  const Value local = ColonyEconomySnapshot::ServerDocument(client.Session.CaptureForAccountMigration());
  std::optional<Value> merged;
  if (!ColonyEconomySnapshot::TryMerge(&*connection.WorldCheckpoint, &local, &*server, merged, error,
                                       connection.PlayerId)) {
    // A refused merge of this device's own acknowledged upload: the proof, checked against the
    // stored body, lets the server's world stand.
    const bool proofMayHold =
        acceptedWorldSave && connection.WorldCheckpointRevision == connection.AppliedWorldRevision;
    if (!proofMayHold || !WorldSaveAcknowledgement207::TryMerge(
                             &*connection.WorldCheckpoint, &local, &*server,
                             connection.PendingProgress ? &*connection.PendingProgress : nullptr,
                             view->WorldSaveAck207 ? &*view->WorldSaveAck207 : nullptr, connection.PlayerId,
                             connection.WorldCheckpointRevision, view->WorldRevision, merged, error)) {
      client.Error = std::move(error);
      return false;
    }
  }

  const std::optional<Value> localLink = LinkWithoutUnloaded(local);
  const std::optional<Value> mergedLink = LinkWithoutUnloaded(*merged);
  // The link gate runs only when the link really changes, so an economy update with an unchanged
  // link is not held up by a busy link request.
  if (!ColonyEconomySnapshot::Equivalent(localLink ? &*localLink : nullptr, mergedLink ? &*mergedLink : nullptr) &&
      !CanApplyColonyLink(client, local, *merged))
    return false;

  const Object& localSections = local.AsObject();
  for (const Engine::Json::Member& section : merged->AsObject()) {
    // Outside the exempt sections the merge must agree with what the phone holds now. A differing
    // section is named in the error, and nothing has been applied at this point.
    if (ColonyEconomySnapshot::Exempt(section.Name)) continue;
    if (!ColonyEconomySnapshot::Equivalent(localSections.Find(section.Name), &section.Value)) {
      client.Error = std::string(ColonyEconomySnapshot::SyncSectionPrefix) + section.Name;
      return false;
    }
  }

  connection.ColonyEconomy = true;
  // Passes the old checkpoint as the state before the merge, so it has to run before that
  // checkpoint is replaced below.
  if (!client.Session.ApplyServerColonyEconomy(&*connection.WorldCheckpoint, *merged)) {
    client.Error = FleetChangedText;
    return false;
  }
  // The server's document becomes the new baseline, not the merged one, so the next merge measures
  // local changes against what the server sent. Both revisions are set together, which also
  // restores the equality that CanCollectWithoutUpload and the acknowledgement path require.
  connection.WorldCheckpoint = std::move(*server);
  connection.AppliedWorldRevision = view->WorldRevision;
  connection.WorldCheckpointRevision = view->WorldRevision;
  // Any other reply leaves the stored upload pending, because it does not answer that upload.
  if (acceptedWorldSave) connection.PendingProgress.reset();
  return true;
}

}  // namespace QuarnHalvane::Server
