#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/arena_item_use.h"
#include "core/save/arena_remote_view.h"
#include "core/save/mini_start_intent_207.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// The saved members of the server connection, in their order on disk. A member absent, null
// or of another type in a stored save keeps its default.
struct ArenaConnectionFields {
  std::string Url;  // the server's base address, without a trailing "/"
  // The bearer and the deletion receipt only ever as ArenaSecretsPort protected them.
  std::string ProtectedBearer;
  std::string ProtectedDeletionReceipt;
  std::string DeletionState;  // the last deletion status; empty when none was asked for
  std::string PlayerId;
  std::string PendingRequest;  // an offer acceptance awaiting its reply
  std::string PendingOffer;
  std::optional<MiniStartIntent207> PendingMiniStart207;
  std::optional<ArenaRemoteView> CachedView;  // the latest accepted view
  // The bodies of commands sent, or about to be, and not yet acknowledged: each is re-sent with
  // its request id until the server's answer is merged or verified.
  std::optional<Engine::Json::Value> PendingProgress;
  std::optional<Engine::Json::Value> PendingSignal;
  std::optional<Engine::Json::Value> PendingPvp;
  // The last server world merged into the save: the base of the three-way merge.
  std::optional<Engine::Json::Value> WorldCheckpoint;
  std::int64_t WorldCheckpointRevision = 0;
  std::optional<Engine::Json::Value> PendingCaptain;
  std::optional<Engine::Json::Value> PendingAlliance;
  std::optional<Engine::Json::Value> PendingColony;
  std::string PendingColonyOperation;  // empty means "colony"
  std::optional<Engine::Json::Value> PendingOperator;
  bool ColonyEconomy = false;  // the server owns this save's colony economy
  std::optional<Engine::Json::Value> PendingCommittee;
  std::optional<ArenaItemUse> PendingWorldUse;
  std::int64_t AppliedWorldRevision = 0;
  std::string DeviceId = NewDeviceId();  // this installation; item uses made here carry it
  // Server item use id → applied locally, in the order the receipts were made.
  Engine::Json::InsertionOrderedMap<bool> AppliedUses;

  // A new GUID, 32 lower-case hexadecimal digits.
  static std::string NewDeviceId();
};

// The client's lasting memory of its game server, saved in the arena section: which server and
// account, the protected secrets, every unacknowledged command and the last world merged.
//
// The plain bearer is held in memory only. Older saves kept it in clear under "Bearer": such a
// member is protected as it is read and never written again; when it cannot be protected it
// is dropped, and the player signs in anew.
struct ArenaConnection : ArenaConnectionFields {
  // The plain token: the one in memory, else ProtectedBearer opened (kept once it opens; a
  // failure is tried again on the next read). None when signed out or when it cannot be opened.
  std::optional<std::string> Bearer() const;
  // Protects and stores the token; an empty one clears both forms. False, with both forms as
  // they were, when it cannot be protected.
  bool SetBearer(std::string_view token);
  // The account-deletion receipt, kept as the bearer is.
  std::optional<std::string> DeletionReceipt() const;
  bool SetDeletionReceipt(std::string_view receipt);

  // The record's own JSON mapping (the fields above, and the legacy plain member read once).
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  // WriteJson's text streamed: the cached view, the checkpoint and the stored commands are
  // written where they are held, never copied, as a save follows nearly every reply.
  void StreamJson(Engine::Json::Profile profile, Engine::Json::Detail::IndentedStream& out) const;
  bool IsNullJson() const { return false; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson() { *this = ArenaConnection(); }

 private:
  // A plain secret in memory with the protected text it belongs to, so that a protected member
  // changed from outside is never answered with another secret's plain text.
  struct Opened {
    std::string protectedText;
    std::string plain;
  };
  static std::optional<std::string> Open(const std::string& protectedText, std::optional<Opened>& cache);
  static bool Store(std::string_view secret, std::string& protectedText, std::optional<Opened>& cache);

  mutable std::optional<Opened> bearer;
  mutable std::optional<Opened> deletionReceipt;
};

const Engine::Json::RecordFields<ArenaConnectionFields>& JsonFields(Engine::Json::Tag<ArenaConnectionFields>);

}  // namespace QuarnHalvane::Core
