/*
 * Turns a server reply and the device's arena JSON into one save document, or throws with one of
 * three refusal texts. Prepare first checks whose reply it is, then that the world came whole,
 * then that it holds the needed sections, and builds nothing until all three have passed. The
 * parsed world becomes the result itself: its Arena is replaced by a copy of the device's with a
 * rebuilt Connection, an emptied Authority and the server's rewards, and its Quests by those of
 * the view. The helpers above it report by return value; the throwing goes through Refuse.
 */
#include "server/server_entry_snapshot_208.h"

#include <optional>
#include <set>
#include <utility>

#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Being noreturn lets Prepare dereference optionals such as the parsed world right after a failed
// check has been ruled out.
[[noreturn]] void Refuse(std::string_view text) { throw Engine::InvalidOperationError(std::string(text)); }

// Empty counts as no player at all, as a missing member does.
std::optional<std::string> Named(const std::optional<std::string>& id) {
  return id && !id->empty() ? id : std::nullopt;
}

// A missing Connection, a missing PlayerId, one that is not text and an empty one all give none,
// so the caller has a single case to compare.
std::optional<std::string> ConnectionPlayer(const Json::Value& localArena) {
  const Json::Value* connection = localArena.Find("Connection");
  const Json::Value* player = connection != nullptr ? connection->Find("PlayerId") : nullptr;
  const std::string* text = player != nullptr ? player->TryGetString() : nullptr;
  return text != nullptr ? Named(*text) : std::nullopt;
}

bool IsObjectMember(const Json::Object& world, std::string_view name) {
  const Json::Value* member = world.Find(name);
  return member != nullptr && member->IsObject();
}

// A missing or null Account passes, as the link then names nobody. One that is present must be
// text equal to the owner, so with no owner it fails. Profile has no such leeway: it must be there
// and parse as a GUID.
bool ColonyLinkAcceptable(const Json::Object& world, const std::optional<std::string>& owner) {
  const Json::Value* link = world.Find("ColonyLink");
  if (link == nullptr || !link->IsObject()) return false;
  if (const Json::Value* account = link->Find("Account"); account != nullptr && !account->IsNull()) {
    const std::string* text = account->TryGetString();
    if (text == nullptr || !owner || *text != *owner) return false;
  }
  const Json::Value* profile = link->Find("Profile");
  const std::string* text = profile != nullptr ? profile->TryGetString() : nullptr;
  return text != nullptr && Engine::Guid::Parse(*text).has_value();
}

// Expects a document already known to be an object. A version that cannot be read counts as too
// old, and an empty Buildings array is enough, since its shape is checked and not its content.
bool Complete(const Core::ArenaRemoteView& view, const Json::Value& document, const std::optional<std::string>& owner) {
  const Json::Object& world = document.AsObject();
  const std::optional<int64_t> model = ColonyEconomySnapshot::ResourceModelVersion(document);
  if (!model || *model < ColonyEconomySnapshot::MinimumResourceModelVersion) return false;
  const Json::Value* buildings = world.Find("Buildings");
  if (buildings == nullptr || !buildings->IsArray()) return false;
  for (std::string_view section : {"WorldMap", "Fleet", "Captains", "Flux"})
    if (!IsObjectMember(world, section)) return false;
  if (!ColonyLinkAcceptable(world, owner)) return false;
  return view.Quests && view.Items && view.Cosmetics;
}

// The device's credentials and deletion receipt, bound to the server's world as its new
// checkpoint; every pending command and the cached view stay behind.
Json::Value EntryConnection(const Json::Value& localArena, const Core::ArenaRemoteView& view,
                            const Json::Object& world) {
  // Copying by a list of names means that a member added to the device's connection later stays
  // behind until it is listed here.
  Json::Object connection;
  if (const Json::Value* local = localArena.Find("Connection"); local != nullptr && local->IsObject()) {
    for (std::string_view name :
         {"Url", "PlayerId", "ProtectedBearer", "DeviceId", "AppliedUses", "ProtectedDeletionReceipt", "DeletionState"})
      if (const Json::Value* member = local->Find(name)) connection.Set(std::string(name), *member);
  }
  connection.Set("AppliedWorldRevision", Json::Value(view.WorldRevision));
  connection.Set("WorldCheckpointRevision", Json::Value(view.WorldRevision));
  connection.Set("ColonyEconomy", Json::Value(true));
  // Works on a copy, because the caller goes on to use the same world as the save. Arena and
  // Quests are left out of the checkpoint, which also keeps it from nesting a connection inside
  // itself.
  Json::Object checkpoint = world;
  checkpoint.Remove("Arena");
  checkpoint.Remove("Quests");
  connection.Set("WorldCheckpoint", Json::Value(std::move(checkpoint)));
  return Json::Value(std::move(connection));
}

// Old notices come first in their order, then one for each week of the history in which the owner
// has a standing. Old entries that are not text are dropped.
Json::Value Notices(const Json::Object* rewards, const Core::ArenaRemoteView& view, const std::string& owner) {
  Json::Array notices;
  std::set<std::string> seen;
  const auto add = [&](const std::string& notice) {
    // The set decides whether a text is new and the array keeps the order, so a week already noted
    // on the device is not added again.
    if (seen.insert(notice).second) notices.emplace_back(notice);
  };
  if (const Json::Value* existing = rewards != nullptr ? rewards->Find("Notices") : nullptr)
    if (const Json::Array* items = existing->TryGetArray())
      for (const Json::Value& item : *items)
        if (const std::string* text = item.TryGetString()) add(*text);
  if (view.History)
    for (const auto& [week, standings] : *view.History)
      for (const Core::ArenaStanding& standing : standings)
        if (standing.PlayerId && *standing.PlayerId == owner) {
          // Owner "p1" in week 2901 gives "server-week:p1:2901". The text is also the key for
          // spotting duplicates, so changing its form would announce old weeks anew.
          add("server-week:" + owner + ":" + std::to_string(week));
          break;
        }
  return Json::Value(std::move(notices));
}

}  // namespace

Json::Value ServerEntrySnapshot208::Prepare(const Core::ArenaRemoteView& view, const Json::Value& localArena,
                                            const std::string& owner) {
  // Empty and missing ids both become none, so the two comparisons below treat them alike.
  const std::optional<std::string> player = Named(owner);
  if (view.Error || view.WorldRevision < 1) Refuse(UnverifiedText);
  if (Named(view.Profile ? view.Profile->PlayerId : std::nullopt) != player) Refuse(UnverifiedText);
  if (ConnectionPlayer(localArena) != player) Refuse(UnverifiedText);
  std::optional<Json::Value> read;
  std::string readError;
  // The order matters: the text must exist before it is parsed, and the parse must succeed before
  // its result is looked into.
  if (!view.WorldJson ||
      !ColonyEconomySnapshot::TryReadResponse(view.ColonyEconomyProtocol, *view.WorldJson,
                                              view.PlayerId.value_or(std::string()), owner, read, readError) ||
      !read || !read->IsObject())
    Refuse(UnverifiedText);
  if (view.WorldDeltaBase) Refuse(NotWholeText);
  // The hash is taken over the text as received, not over the parsed document written out again. A
  // reply without a hash skips this check.
  if (view.WorldHash && ArenaWorldTransfer140::Hash(*view.WorldJson) != *view.WorldHash) Refuse(NotWholeText);
  if (!Complete(view, *read, player)) Refuse(IncompleteText);
  // A reference into the parsed reply, so what is set on it below ends up in the returned
  // document.
  Json::Object& world = read->AsObject();

  Json::Value connection = EntryConnection(localArena, view, world);
  Json::Value arena = localArena.IsObject() ? localArena : Json::Value(Json::Object());
  Json::Object& sections = arena.AsObject();
  sections.Set("Connection", std::move(connection));
  sections.Set("Authority", Json::Value(Json::Object()));
  Json::Value* rewards = sections.Find("Rewards");
  // Rewards of another shape are replaced by an empty object. The pointer is taken after
  // Connection and Authority are set, and nothing more is added to the sections while it is in
  // use.
  if (rewards == nullptr || !rewards->IsObject()) rewards = &sections.Set("Rewards", Json::Value(Json::Object()));
  Json::Object& reward = rewards->AsObject();
  reward.Set("Items", Json::ToJson(*view.Items, Json::Profile::Save));
  reward.Set("Cosmetics", Json::ToJson(*view.Cosmetics, Json::Profile::Save));
  // The old notices are read from the same object before Set replaces them.
  reward.Set("Notices", Notices(&reward, view, owner));

  world.Set("Arena", std::move(arena));
  world.Set("Quests", Json::ToJson(*view.Quests, Json::Profile::Save));
  return std::move(*read);
}

}  // namespace QuarnHalvane::Server
