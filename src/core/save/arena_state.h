#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_account.h"
#include "core/save/arena_match.h"
#include "core/save/arena_offer.h"
#include "core/save/arena_profile.h"
#include "core/save/first_occurrence_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A reward on its way to a player's reward inventory; it stays listed once delivered.
struct ArenaDelivery {
  // Player id, reward id and item, joined by colons; unique in the state.
  std::optional<std::string> Id;
  std::optional<std::string> PlayerId;
  std::optional<std::string> Item;
  int32_t Count = 0;
  bool Delivered = false;
  // A cosmetic frame's expiry; 0 for items.
  int64_t ExpiresAt = 0;
};

// One player's final place of a week.
struct ArenaStanding {
  std::optional<std::string> PlayerId;
  int32_t Rank = 0;
  int32_t Points = 0;
  int32_t Wins = 0;
  // 0 until the week is settled.
  int32_t Tokens = 0;
};

// The arena engine's whole state.
struct ArenaState {
  // The week last advanced into; the minimum before the first advance.
  int64_t Week = std::numeric_limits<int64_t>::min();
  // Never decreases.
  int64_t LastClock = 0;
  int64_t Sequence = 0;
  // Match id → actor, and match id → event code, of every ranked match resolved; an entry goes
  // when its match gives way to the slim receipt (PruneMatchDetails), the receipt stays.
  std::map<std::string, std::string> QuestEvents;
  std::map<std::string, std::string> QuestEventKinds;
  // Request key → slim match (no frames, no teams), kept after the full match is pruned so
  // that a repeated request is still answered.
  std::map<std::string, ArenaMatch> Receipts;
  // "<player id>:<day>" → that player's finished day.
  std::map<std::string, ArenaDayLedger> Days;
  // In the order the players first occur: the week's settlement takes the servers so.
  FirstOccurrenceMap<ArenaProfile> Profiles;
  std::map<std::string, ArenaAccount> Accounts;
  // Offer id → open offer of the current week.
  std::map<std::string, ArenaOffer> Offers;
  // Request key → full match.
  std::map<std::string, ArenaMatch> Matches;
  // In creation order.
  std::vector<ArenaDelivery> Deliveries;
  // Week → its final standings, every server's list one after the other.
  std::map<int64_t, std::vector<ArenaStanding>> History;
};

// The key of a match request: the compact JSON text of [actor, request id], so that no two
// different pairs share a key whatever characters the ids hold.
std::string ArenaRequestKey(std::string_view actor, std::string_view requestId);

const Engine::Json::RecordFields<ArenaDelivery>& JsonFields(Engine::Json::Tag<ArenaDelivery>);
const Engine::Json::RecordFields<ArenaStanding>& JsonFields(Engine::Json::Tag<ArenaStanding>);
const Engine::Json::RecordFields<ArenaState>& JsonFields(Engine::Json::Tag<ArenaState>);

}  // namespace QuarnHalvane::Core
