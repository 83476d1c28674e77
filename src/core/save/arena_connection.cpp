/*
 * Keeps the server connection's secrets in protected form and reads and writes the whole record as
 * JSON. Both secrets go through Open and Store, which call the installed ArenaSecretsPort and keep
 * the plain text in a cache beside the protected text it belongs to. Writing passes only through
 * the ArenaConnectionFields table, so the two caches stay out of the JSON. ReadJson fills the
 * fields first, drops stored commands of the wrong kind, empties the caches and only then takes
 * over an old plain token.
 */
#include "core/save/arena_connection.h"

#include <utility>

#include "core/save/arena_secrets_port.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

// The plain token older saves kept; read once, never written.
constexpr std::string_view LegacyBearer = "Bearer";

// The command bodies and the checkpoint are JSON objects: anything else keeps the default.
using JsonMember = std::optional<Engine::Json::Value> ArenaConnectionFields::*;
// ReadJson walks this table to reject non-objects, using the name for the issue's path. A new
// member held as a raw JSON value needs an entry here as well as in JsonFields, or another kind of
// JSON would be kept.
constexpr std::pair<std::string_view, JsonMember> ObjectMembers[] = {
    {"PendingProgress", &ArenaConnectionFields::PendingProgress},
    {"PendingSignal", &ArenaConnectionFields::PendingSignal},
    {"PendingPvp", &ArenaConnectionFields::PendingPvp},
    {"WorldCheckpoint", &ArenaConnectionFields::WorldCheckpoint},
    {"PendingCaptain", &ArenaConnectionFields::PendingCaptain},
    {"PendingAlliance", &ArenaConnectionFields::PendingAlliance},
    {"PendingColony", &ArenaConnectionFields::PendingColony},
    {"PendingOperator", &ArenaConnectionFields::PendingOperator},
    {"PendingCommittee", &ArenaConnectionFields::PendingCommittee},
};

}  // namespace

// Runs as the default of DeviceId, so each newly built connection draws a fresh id, which stays
// unless a read replaces it.
std::string ArenaConnectionFields::NewDeviceId() { return Engine::Guid::NewGuid().ToString(); }

std::optional<std::string> ArenaConnection::Open(const std::string& protectedText, std::optional<Opened>& cache) {
  if (protectedText.empty()) return std::nullopt;
  // The cache answers only for the same protected text: after ProtectedBearer changes from "a" to
  // "b", the entry made for "a" no longer matches and "b" is opened.
  if (cache && cache->protectedText == protectedText) return cache->plain;
  const ArenaSecretsPort* port = ArenaSecretsPort::Installed();
  std::optional<std::string> plain = port ? port->Unprotect(protectedText) : std::nullopt;
  // Returns before the cache is touched, so a missing port or a failed opening is not remembered.
  if (!plain || plain->empty()) return std::nullopt;
  cache = Opened{protectedText, *plain};
  return plain;
}

bool ArenaConnection::Store(std::string_view secret, std::string& protectedText, std::optional<Opened>& cache) {
  // Clearing needs no port, so signing out works even where none is installed.
  if (secret.empty()) {
    protectedText.clear();
    cache.reset();
    return true;
  }
  const ArenaSecretsPort* port = ArenaSecretsPort::Installed();
  std::optional<std::string> sealed = port ? port->Protect(secret) : std::nullopt;
  // Nothing has been changed up to here, which is what keeps the old secret whole on failure.
  if (!sealed || sealed->empty()) return false;
  protectedText = *sealed;
  // The sealed text is copied on the line above because it is moved from here.
  cache = Opened{std::move(*sealed), std::string(secret)};
  return true;
}

std::optional<std::string> ArenaConnection::Bearer() const { return Open(ProtectedBearer, bearer); }

bool ArenaConnection::SetBearer(std::string_view token) { return Store(token, ProtectedBearer, bearer); }

std::optional<std::string> ArenaConnection::DeletionReceipt() const {
  return Open(ProtectedDeletionReceipt, deletionReceipt);
}

bool ArenaConnection::SetDeletionReceipt(std::string_view receipt) {
  return Store(receipt, ProtectedDeletionReceipt, deletionReceipt);
}

Engine::Json::Value ArenaConnection::WriteJson(Engine::Json::Profile profile) const {
  return Engine::Json::ToJson(static_cast<const ArenaConnectionFields&>(*this), profile);
}

void ArenaConnection::StreamJson(Engine::Json::Profile profile, Engine::Json::Detail::IndentedStream& out) const {
  out.BeginObject();
  Engine::Json::WriteMembersIndented(static_cast<const ArenaConnectionFields&>(*this), profile, out);
  out.EndObject();
}

bool ArenaConnection::ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  const Engine::Json::Object* object = json.TryGetObject();
  if (!object) return false;
  ArenaConnectionFields& fields = *this;
  if (!Engine::Json::FromJson(json, fields, context)) return false;
  // A wrong kind costs only that member: a PendingPvp of [1] is reported and emptied, and the read
  // goes on.
  for (const auto& [name, member] : ObjectMembers) {
    std::optional<Engine::Json::Value>& value = fields.*member;
    if (value && !value->IsObject()) {
      context.Enter(name);
      context.Report(std::string("expected an object, found ") + Engine::Json::ValueKindName(value->Kind()));
      context.Leave();
      value.reset();
    }
  }
  // Plain text from before the read must go, and it goes ahead of SetBearer below, which fills the
  // bearer cache again.
  bearer.reset();
  deletionReceipt.reset();
  if (const Engine::Json::Value* legacy = object->FindIgnoreCase(LegacyBearer)) {
    const std::string* token = legacy->TryGetString();
    // An empty token must not reach SetBearer, which would clear the ProtectedBearer just read. A
    // real one replaces that value; if protecting it fails, the value just read stays.
    if (token && !token->empty() && !SetBearer(*token)) {
      context.Enter(LegacyBearer);
      // Never the token itself: issues are logged.
      context.Report("the plain token could not be protected and was dropped");
      context.Leave();
    }
  }
  return true;
}

const Engine::Json::RecordFields<ArenaConnectionFields>& JsonFields(Engine::Json::Tag<ArenaConnectionFields>) {
  using R = ArenaConnectionFields;
  // The legacy plain member has no entry here, which is why ReadJson looks it up in the raw object
  // and no write brings it back.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Url", &R::Url)
                                 .Field("ProtectedBearer", &R::ProtectedBearer)
                                 .Field("ProtectedDeletionReceipt", &R::ProtectedDeletionReceipt)
                                 .Field("DeletionState", &R::DeletionState)
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("PendingRequest", &R::PendingRequest)
                                 .Field("PendingOffer", &R::PendingOffer)
                                 .Field("PendingMiniStart207", &R::PendingMiniStart207)
                                 .Field("CachedView", &R::CachedView)
                                 .Field("PendingProgress", &R::PendingProgress)
                                 .Field("PendingSignal", &R::PendingSignal)
                                 .Field("PendingPvp", &R::PendingPvp)
                                 .Field("WorldCheckpoint", &R::WorldCheckpoint)
                                 .Field("WorldCheckpointRevision", &R::WorldCheckpointRevision)
                                 .Field("PendingCaptain", &R::PendingCaptain)
                                 .Field("PendingAlliance", &R::PendingAlliance)
                                 .Field("PendingColony", &R::PendingColony)
                                 .Field("PendingColonyOperation", &R::PendingColonyOperation)
                                 .Field("PendingOperator", &R::PendingOperator)
                                 .Field("ColonyEconomy", &R::ColonyEconomy)
                                 .Field("PendingCommittee", &R::PendingCommittee)
                                 .Field("PendingWorldUse", &R::PendingWorldUse)
                                 .Field("AppliedWorldRevision", &R::AppliedWorldRevision)
                                 .Field("DeviceId", &R::DeviceId)
                                 .Field("AppliedUses", &R::AppliedUses);
  return fields;
}

}  // namespace QuarnHalvane::Core
