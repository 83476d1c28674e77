/*
 * Gives each server account its own save key and prepares the save behind it at sign-in. Stage
 * checks the login against the remote view, looks for a save that Matches the account, and
 * otherwise builds one from the server's world. It then renews the connection, writes the document
 * and reads it back. Stage only returns the key; Select stores a choice in the settings and
 * Selected reads it at load time, falling back to the root. Key always cuts its input to the root
 * first, so account keys do not nest.
 */
#include "session/account_profile_slots.h"

#include <optional>
#include <utility>

#include "core/save/arena_connection.h"
#include "core/save/arena_local_save.h"
#include "core/save/arena_remote_view.h"
#include "core/save/game_save_data.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/sha256.h"
#include "engine/io/data_folder.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/text/text_case.h"
#include "server/account_login_reply.h"
#include "server/settlement_client_207.h"
#include "session/file_save_storage.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;

constexpr size_t AccountDigits = 64;
// The oldest resource model a server world may carry; older ones cannot be opened.
constexpr int64_t LastIncompatibleModel = 78;

// Empty text passes, so the caller has to check the length as well; Selected does that first.
bool IsLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string_view WithoutTrailingSlash(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return url;
}

// The result points into `object`; nullptr covers both a missing member and one of another kind.
const Json::Object* ObjectMember(const Json::Object& object, std::string_view name) {
  const Json::Value* member = object.Find(name);
  return member ? member->TryGetObject() : nullptr;
}

const std::string* StringMember(const Json::Object& object, std::string_view name) {
  const Json::Value* member = object.Find(name);
  return member ? member->TryGetString() : nullptr;
}

// Throws the player's text as it stands. Being noreturn, it lets callers use what they have just
// checked without an else branch.
[[noreturn]] void Refuse(const char* text) { throw Engine::InvalidOperationError(text); }

// The save text as a JSON object; anything else stops the staging with the parser's words.
Json::Value ParseDocument(std::string_view text, std::string_view key) {
  Json::ParseResult parsed = Json::Parse(text, Core::GameSaveData::ParseOptions());
  if (!parsed.ok) throw SaveIoException("The save '" + std::string(key) + "' is not JSON: " + parsed.error.Message);
  if (!parsed.Value.IsObject()) throw SaveIoException("The save '" + std::string(key) + "' is not a JSON object.");
  return std::move(parsed.Value);
}

// The document of the key when its current file exists and can be read; none otherwise.
std::optional<Json::Value> ReadDocument(ISaveStorage& storage, std::string_view key) {
  // No result can mean an absent file or one that would not read. Stage asks Exists again to tell
  // the two apart, since only the first may lead to a new save.
  if (!storage.Exists(key)) return std::nullopt;
  const std::optional<std::string> text = storage.Read(key);
  if (!text) return std::nullopt;
  return ParseDocument(*text, key);
}

// Missing, non-integer and too large values all read as 0, which FromWorld treats as an
// incompatible model.
int64_t IntegerMember(const Json::Object& object, std::string_view name) {
  const Json::Value* member = object.Find(name);
  if (!member || !member->IsInteger()) return 0;
  return member->TryGetInt64().value_or(0);
}

// A new save of the account from the server's world, with a fresh connection whose checkpoint
// is that world.
Json::Value FromWorld(const Core::ArenaRemoteView& view, std::string_view playerId, Core::ArenaConnection& connection) {
  // A world needs both its text and a revision of at least 1; revision 0 counts as no colony yet.
  if (!view.WorldJson || view.WorldRevision < 1) Refuse(AccountProfileSlots::NoColonyText);
  Json::ParseResult parsed = Json::Parse(*view.WorldJson, Core::GameSaveData::ParseOptions());
  if (!parsed.ok || !parsed.Value.IsObject()) Refuse(AccountProfileSlots::IncompatibleText);
  Json::Value document = std::move(parsed.Value);
  Json::Object& world = document.AsObject();
  // Model 78 is refused and 79 passes. The two members only have to be present here; their
  // contents are not examined.
  if (IntegerMember(world, "ResourceModelVersion") <= LastIncompatibleModel || !world.Contains("Buildings") ||
      !world.Contains("WorldMap"))
    Refuse(AccountProfileSlots::IncompatibleText);
  // Refuses only a non-empty account text that differs from the player id. A world without a link,
  // or with an empty account, goes on.
  if (const Json::Object* link = ObjectMember(world, "ColonyLink"))
    if (const std::string* account = StringMember(*link, "Account");
        account && !account->empty() && *account != playerId)
      Refuse(AccountProfileSlots::ColonyOwnerText);

  // The copy is taken before the local sections are set below, so the checkpoint is the server's
  // world without "Arena" and "Quests", while the playable document gets new ones.
  Json::Value checkpoint = document;
  checkpoint.AsObject().Remove("Arena");
  checkpoint.AsObject().Remove("Quests");
  world.Set("Arena", Json::ToJson(Core::ArenaLocalSave(), Json::Profile::Save));
  world.Set("Quests", Json::Object());
  // Clears whatever the caller's connection held, so that only values from this view remain in it.
  connection = Core::ArenaConnection();
  connection.WorldCheckpoint = std::move(checkpoint);
  // Applied and checkpoint revisions start out equal because the document and its checkpoint come
  // from the same world.
  connection.AppliedWorldRevision = view.WorldRevision;
  connection.WorldCheckpointRevision = view.WorldRevision;
  connection.ColonyEconomy = view.ColonyEconomyProtocol == 1;
  return document;
}

}  // namespace

std::string AccountProfileSlots::Root(std::string_view key) {
  // Cuts at the first separator, so "profile-account-0123" gives "profile" and a key without one
  // comes back whole.
  const size_t at = key.find(Separator);
  return std::string(at == std::string_view::npos ? key : key.substr(0, at));
}

std::string AccountProfileSlots::Key(std::string_view current, std::string_view url, std::string_view playerId) {
  // Only the address is lower-cased; player ids "p1" and "P1" get different keys. The line feed
  // marks where the address ends and the id begins.
  const std::string identity = Engine::ToLowerInvariant(WithoutTrailingSlash(url)) + "\n" + std::string(playerId);
  return Root(current) + std::string(Separator) + Engine::Sha256::HexLower(identity);
}

std::string AccountProfileSlots::Selected(std::string_view root) {
  const std::string rootText(root);
  // The root doubles as the default, so a setting that was never stored leaves through the next
  // line.
  const std::string stored =
      Engine::Settings::Shared().GetString(std::string(SelectedSettingPrefix) + rootText, rootText);
  if (stored == rootText) return stored;
  // Only a well-formed account key of this root is used; it also becomes a file name, so the
  // hex check keeps separators and ".." out of it.
  const size_t expected = rootText.size() + Separator.size() + AccountDigits;
  if (stored.size() != expected || stored.compare(0, rootText.size(), rootText) != 0 ||
      stored.compare(rootText.size(), Separator.size(), Separator) != 0 ||
      !IsLowerHex(std::string_view(stored).substr(stored.size() - AccountDigits)))
    return rootText;
  if (Engine::DataFolder::Path().empty()) return rootText;
  try {
    // A selection whose files are gone falls back to the root instead of naming a save that cannot
    // be loaded.
    return FileSaveStorage("saves").HasRecoveryFiles(stored) ? stored : rootText;
  } catch (const SaveIoException&) {
    return rootText;  // without a readable save folder the root is the only safe choice
  }
}

void AccountProfileSlots::Select(std::string_view current, std::string_view target) {
  Engine::Settings& settings = Engine::Settings::Shared();
  // Filed under the root even when `current` is itself an account key, because Selected looks it
  // up by root.
  settings.SetString(std::string(SelectedSettingPrefix) + Root(current), target);
  // A selection that did not reach the disk only costs the next start the root's save; the
  // staged key is handed to the next session in memory either way.
  if (const Engine::IoResult saved = settings.Save(); !saved.ok)
    Engine::Log::Warning("[AccountProfileSlots] The account selection was not stored: " + saved.error);
}

// Player ids must be equal to the letter, while addresses are compared without case and trailing
// slashes, the same way Key treats them. A true result also proves that "Arena" and its
// "Connection" are objects, which Stage relies on.
bool AccountProfileSlots::Matches(const Json::Value& document, std::string_view url, std::string_view playerId) {
  const Json::Object* root = document.TryGetObject();
  const Json::Object* arena = root ? ObjectMember(*root, "Arena") : nullptr;
  const Json::Object* connection = arena ? ObjectMember(*arena, "Connection") : nullptr;
  if (!connection) return false;
  const std::string* player = StringMember(*connection, "PlayerId");
  const std::string* address = StringMember(*connection, "Url");
  if (!player || *player != playerId || !address) return false;
  if (Engine::ToLowerInvariant(WithoutTrailingSlash(*address)) != Engine::ToLowerInvariant(WithoutTrailingSlash(url)))
    return false;
  const Json::Value* link = root->Find("ColonyLink");
  // A missing or null link, or one with a missing, null or empty account, names no other owner and
  // passes. A link or account of the wrong JSON kind fails.
  if (!link || link->IsNull()) return true;
  const Json::Object* linkObject = link->TryGetObject();
  if (!linkObject) return false;
  const Json::Value* account = linkObject->Find("Account");
  if (!account || account->IsNull()) return true;
  const std::string* linked = account->TryGetString();
  return linked && (linked->empty() || *linked == playerId);
}

std::string AccountProfileSlots::Stage(ISaveStorage& storage, const ISaveRecoveryStorage& recovery,
                                       std::string_view current, std::string_view url,
                                       const Server::AccountLoginReply* login, const Core::ArenaRemoteView* view) {
  // Runs before any storage access. The view must name the same player as the login, and an error
  // that is present counts even when its text is empty.
  if (!login || !login->PlayerId || login->PlayerId->empty() || !login->Bearer || login->Bearer->empty() || !view ||
      view->PlayerId != login->PlayerId || view->Error)
    Refuse(UnverifiedText);
  const std::string& playerId = *login->PlayerId;

  // A save already of this account under the current key or its root stays where it is.
  std::string target = Key(current, url, playerId);
  const std::string root = Root(current);
  // The current key is tried before the root, and a match replaces the hashed key as target. So an
  // account already played under "profile" stays there and gets no second save.
  for (const std::string& candidate : {std::string(current), root}) {
    if (const std::optional<Json::Value> found = ReadDocument(storage, candidate);
        found && Matches(*found, url, playerId)) {
      target = candidate;
      break;
    }
    // When the current key is the root, both candidates are the same and one read is enough.
    if (candidate == root) break;
  }

  Core::ArenaConnection connection;
  Json::Value document;
  // The main file is gone but something recoverable remains; building a new save here would put it
  // in place of the one to be recovered.
  if (!storage.Exists(target) && recovery.HasRecoveryFiles(target)) Refuse(RecoverFirstText);
  // The target is read and matched again, since the hashed key may hold a file that the loop above
  // never looked at.
  if (std::optional<Json::Value> existing = ReadDocument(storage, target)) {
    if (!Matches(*existing, url, playerId)) Refuse(OtherOwnerText);
    document = std::move(*existing);
    // Matches has just shown that both members exist, so the pointers can be followed without
    // further checks.
    const Json::Value& saved = *ObjectMember(document.AsObject(), "Arena")->Find("Connection");
    // Loading the saved connection carries over its other fields; only those set further down are
    // renewed.
    if (!Json::FromJson(saved, connection)) Refuse(OtherOwnerText);
  } else if (storage.Exists(target)) {
    // There but unreadable: it is neither replaced nor taken for new.
    Refuse(RecoverFirstText);
  } else {
    document = FromWorld(*view, playerId, connection);
  }

  Json::Object& top = document.AsObject();
  // Applies to existing and new saves alike, and comes before the write so that a refusal leaves
  // the files as they were.
  if (const std::optional<std::string> over = Server::SettlementClient207::CapacityError(top.Find("Shipment207")))
    throw Engine::InvalidOperationError(*over);

  // Stored without the trailing slash but in the case given, since only comparisons lower it.
  connection.Url = std::string(WithoutTrailingSlash(url));
  connection.PlayerId = playerId;
  // A token that cannot be protected would be lost at rest: the account could not be opened.
  if (!connection.SetBearer(*login->Bearer)) Refuse(NotWrittenText);
  connection.CachedView.reset();
  // "Arena" is an object on both paths: Matches required it for an existing save and FromWorld set
  // it for a new one.
  Json::Object* arena = top.Find("Arena")->TryGetObject();
  arena->Set("Connection", connection.WriteJson(Json::Profile::Save));

  const std::string text = Json::WriteIndented(document);
  storage.Write(target, text);
  // Compares the whole text, so the key is handed out only when storage gives back exactly what
  // was written.
  const std::optional<std::string> back = storage.Read(target);
  if (!back || *back != text) Refuse(NotWrittenText);
  return target;
}

}  // namespace QuarnHalvane::Session
