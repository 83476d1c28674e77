// The stagings that replace the save on the phone by another colony and end the session, so that
// the next session (after a scene reload) opens it.
#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "arena/arena_session.h"
#include "colony_link/colony_world_link.h"
#include "core/save/arena_remote_view.h"
#include "core/save/colony_link_save.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "server/colony_economy_snapshot.h"
#include "server/settlement_client_207.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "session/wiring/colony_link_wiring.h"

namespace QuarnHalvane::Session {

namespace {

using Engine::Json::Object;
using Engine::Json::Value;

// Turns an optional record into compact text so that two of them can be compared as strings. An
// empty optional gives "null", so two absent values compare as equal.
template <typename T>
std::string ServerText(const std::optional<T>& value) {
  return value ? Engine::Json::WriteCompact(Engine::Json::ToJson(*value, Engine::Json::Profile::Server)) : "null";
}

// Tests inclusion in one direction. With part {a, b}, a whole of {a, b, c} passes and a whole of
// {a} fails at b. An absent part passes against anything, while an absent whole passes just for an
// absent or empty part.
bool Subset(const std::optional<Core::OrderedSet<std::string>>& part,
            const std::optional<Core::OrderedSet<std::string>>& whole) {
  if (!part) return true;
  for (const std::string& id : *part)
    if (!whole || !whole->Contains(id)) return false;
  return true;
}

// The ids go into a sorted set, so a comparison ignores the order in which orders were sent, and a
// missing list equals an empty one.
std::set<std::string> PendingIds(const Core::ColonyLinkSave& link) {
  std::set<std::string> ids;
  if (link.Pending)
    for (const Core::ColonyDispatch& order : *link.Pending) ids.insert(order.Id);
  return ids;
}

// The staged world carries at least what the live link has done in the shared world: the same
// profile and account, every applied order and reward, the same orders out and the same
// automatic rally. Otherwise staging it would forget fleets or credit rewards twice.
bool CarriesLiveLink(const Core::ColonyLinkSave& live, const Object& document) {
  const Value* section = document.Find("ColonyLink");
  if (section == nullptr || !section->IsObject()) return false;
  Core::ColonyLinkSave staged;
  // A section that cannot be read as a link save proves nothing about what it carries, so it is
  // refused like a missing one.
  if (!Engine::Json::FromJson(*section, staged)) return false;
  if (staged.Profile != live.Profile || staged.Account != live.Account) return false;
  // The staged side may hold more than the live one here, since the shared world can be ahead of
  // this phone.
  if (!Subset(live.Applied, staged.Applied) || !Subset(live.AppliedRewards, staged.AppliedRewards)) return false;
  // Pending orders must match exactly, unlike the applied ones: live {x} against staged {x, y} is
  // refused, as is the reverse.
  if (PendingIds(live) != PendingIds(staged)) return false;
  return ServerText(live.AutoRally) == ServerText(staged.AutoRally) &&
         ServerText(live.PendingAutoRally) == ServerText(staged.PendingAutoRally);
}

// A section present only as null is absent to every reader, but the save's load counts a null
// section as damage: it is left out of what is written.
void DropNullSections(Object& document) {
  // Names are gathered first and removed afterwards, because removing a member inside the first
  // loop would change the container being walked.
  std::vector<std::string> nulls;
  for (const Engine::Json::Member& member : document)
    if (member.Value.IsNull()) nulls.push_back(member.Name);
  for (const std::string& name : nulls) document.Remove(name);
}

bool HasSection(const Object& document, std::string_view name) {
  const Value* member = document.Find(name);
  return member != nullptr && !member->IsNull();
}

}  // namespace

// Replaces the save with a downloaded world while keeping the live arena state and, unless the
// colony is fresh, the live quests. A false return means that no staged world was written and the
// session goes on; true means that the session has ended.
bool GameSession::StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                                  bool resolvePvp, bool freshColony) {
  if (IsSaveBlocked()) return false;
  const Server::ArenaRemoteClient* client = Remote();
  QuarnHalvane::Arena::ArenaSession* arena = Arena();
  // The remote client's connection is asked first, then the arena's captured state; with neither,
  // the applied revision counts as 0.
  const int64_t applied = client != nullptr  ? client->Connection().AppliedWorldRevision
                          : arena != nullptr ? arena->Capture().Connection.AppliedWorldRevision
                                             : 0;
  // An equal revision is accepted, so the same world can be staged again. With 7 applied, 6 is
  // refused while 7 and 8 pass; with nothing applied, 1 is the lowest that passes.
  if (revision < 1 || json.empty() || revision < applied) return false;

  Engine::Json::ParseResult parsed = Engine::Json::Parse(json, GameSaveData::ParseOptions());
  if (!parsed.ok || !parsed.Value.IsObject()) return false;
  Engine::Json::Value document = std::move(parsed.Value);
  // This refers into document, so every change made through it ends up in the text written below.
  Engine::Json::Object& sections = document.AsObject();
  if (const std::optional<std::string> error =
          Server::SettlementClient207::CapacityError(sections.Find("Shipment207"))) {
    Engine::Log::Warning(*error, ObjectName);
    return false;
  }
  // A document without a version is refused like one at or below the old model version.
  const std::optional<int64_t> model = Server::ColonyEconomySnapshot::ResourceModelVersion(document);
  if (!model || *model <= OldResourceModelVersion) return false;
  // A null colony or map would be no colony to open: the next load would fall back to this save.
  if (!HasSection(sections, "Buildings") || !HasSection(sections, "WorldMap")) return false;
  // A fresh colony skips the link comparison, and so does a session whose link has no linked
  // account.
  if (!freshColony) {
    const ColonyLink::ColonyWorldLink* link = ColonyLink();
    if (link != nullptr && link->State().LinkedAccount() && !CarriesLiveLink(link->State(), sections)) {
      Engine::Log::Warning(NewerLinkWarning, ObjectName);
      return false;
    }
  }
  // Brings the stored save up to date before it is copied aside. The block is tested again because
  // it may have been set since the first test, and at this point the staged world has not yet
  // touched the save.
  SaveNow();
  if (IsSaveBlocked()) return false;

  // The tick count in the key keeps copies from separate stagings apart. With no current save
  // there is nothing to copy.
  const std::string asideKey = saveKey + CloudInfix + std::to_string(FileSaveStorage::UtcTicksNow());
  if (const std::optional<std::string> current = storage->Read(saveKey)) storage->Write(asideKey, *current);

  Engine::Json::Value arenaMember = arena != nullptr
                                        ? Engine::Json::ToJson(arena->Capture(), Engine::Json::Profile::Save)
                                        : Engine::Json::Value(Engine::Json::Object());
  Engine::Json::Object& arenaSection = arenaMember.AsObject();
  Engine::Json::Value* connectionMember = arenaSection.Find("Connection");
  // Without an object to hold them, the settings below would have no place, so a missing or
  // malformed connection is replaced by an empty one.
  if (connectionMember == nullptr || !connectionMember->IsObject())
    connectionMember = &arenaSection.Set("Connection", Engine::Json::Value(Engine::Json::Object()));
  Engine::Json::Object& connection = connectionMember->AsObject();
  const Core::ArenaRemoteView* view = client != nullptr ? client->View() : nullptr;
  connection.Set("PendingProgress", Engine::Json::Value());
  connection.Set("AppliedWorldRevision", Engine::Json::Value(revision));
  connection.Set("ColonyEconomy", Engine::Json::Value(view != nullptr && view->ColonyEconomyProtocol == 1));
  if (resolvePvp) {
    // The route goes with its body: a route left behind would be half a command in the save.
    connection.Set("PendingColony", Engine::Json::Value());
    connection.Set("PendingColonyOperation", Engine::Json::Value(std::string()));
  }
  // The checkpoint is a copy, so taking sections out of it leaves the document itself whole. When
  // the caller gives none, the staged world serves as its own checkpoint.
  Engine::Json::Value base = checkpoint != nullptr ? *checkpoint : document;
  if (Engine::Json::Object* baseSections = base.TryGetObject()) {
    baseSections->Remove("Arena");
    baseSections->Remove("Quests");
  }
  connection.Set("WorldCheckpoint", std::move(base));
  connection.Set("WorldCheckpointRevision", Engine::Json::Value(revision));
  if (resolvePvp) connection.Set("PendingPvp", Engine::Json::Value());
  if (Engine::Json::Value* cached = connection.Find("CachedView"); cached != nullptr && cached->IsObject())
    cached->AsObject().Set("WorldJson", Engine::Json::Value());

  // The connection reference points into arenaMember, so all edits through it have to come before
  // this move.
  sections.Set("Arena", std::move(arenaMember));
  const QuarnHalvane::Quests::QuestService* quests = Quests();
  sections.Set("Quests", freshColony || quests == nullptr
                             ? Engine::Json::Value(Engine::Json::Object())
                             : Engine::Json::ToJson(quests->Capture(), Engine::Json::Profile::Save));
  // This follows the last section set above and looks at top-level members alone, so the nulls set
  // inside the connection stay in the save.
  DropNullSections(sections);
  storage->Write(saveKey, Engine::Json::WriteIndented(document));
  // Ending comes after the write: it hands the key to the next session and stops this one, whose
  // autosave could otherwise put the old colony back.
  EndForStaging(saveKey);
  return true;
}

// Here the caller's prepare function builds the whole document. A refusal returns false, but a
// save that cannot be read or verified throws, and the session is then not ended.
bool GameSession::StageServerEntry208(const Core::ArenaRemoteView& view, const PrepareServerEntry& prepare) {
  if (IsSaveBlocked()) return false;
  if (const ColonyLink::ColonyWorldLink* link = ColonyLink(); link != nullptr && link->NetworkBusy()) return false;
  QuarnHalvane::Arena::ArenaSession* arena = Arena();
  const Engine::Json::Value localArena = arena != nullptr
                                             ? Engine::Json::ToJson(arena->Capture(), Engine::Json::Profile::Save)
                                             : Engine::Json::Value(Engine::Json::Object());
  const Server::ArenaRemoteClient* client = Remote();
  // The owner id follows the same preference as the revision above, client before arena, and is
  // empty when there is neither.
  const std::string owner = client != nullptr  ? client->Connection().PlayerId
                            : arena != nullptr ? arena->Capture().Connection.PlayerId
                                               : std::string();
  Engine::Json::Value document = prepare(view, localArena, owner);
  if (Engine::Json::Object* sections = document.TryGetObject()) DropNullSections(*sections);

  if (storage->Exists(saveKey)) {
    // A save that cannot be read cannot be kept: it is not written over.
    const std::optional<std::string> current = storage->Read(saveKey);
    if (!current) throw SaveIoException(EntryWriteFailedText);
    storage->Write(saveKey + EntryInfix + std::to_string(FileSaveStorage::UtcTicksNow()), *current);
  }
  const std::string text = Engine::Json::WriteIndented(document);
  storage->Write(saveKey, text);
  // Reads the save back and compares the whole text, so a partial write throws before the session
  // is ended.
  if (storage->Read(saveKey) != text) throw SaveIoException(EntryWriteFailedText);
  EndForStaging(saveKey);
  return true;
}

}  // namespace QuarnHalvane::Session
