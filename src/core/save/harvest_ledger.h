#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// One member's share of one alliance harvest field.
struct HarvestShare {
  // The member's Command Centre level at the founding.
  int32_t CommandCentre = 0;
  // The member's personal harvest level.
  int32_t Level = 0;
  // The most the member may extract, and what was extracted so far.
  int64_t Quota = 0;
  int64_t Extracted = 0;

  bool operator==(const HarvestShare&) const = default;
};

// One fleet at a harvest field.
struct HarvestVisit {
  static constexpr const char* Waiting = "waiting";
  static constexpr const char* Gathering = "gathering";
  // Final: a returning visit never changes again.
  static constexpr const char* Returning = "returning";

  std::string Fleet;
  std::string Owner;
  std::string Phase = Waiting;
  // Why the visit ended; none before.
  std::optional<std::string> Reason;
  int64_t ArrivedAt = 0;
  // Arrival order within the field.
  int64_t Sequence = 0;
  int64_t EndedAt = 0;
  int64_t Capacity = 0;
  int64_t Cargo = 0;
  Engine::Decimal PerSecond;
  // The part of a unit carried between settlements.
  Engine::Decimal Fraction;

  bool operator==(const HarvestVisit&) const = default;
};

// An alliance harvest field, private to the server's ledger.
struct HarvestField {
  std::string Id;
  std::string Alliance;
  std::string Resource;
  std::optional<std::string> CloseReason;
  int32_t Sector = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Level = 0;
  int64_t CreatedAt = 0;
  int64_t ExpiresAt = 0;
  int64_t SettledAt = 0;
  // The founding price in alliance insignia.
  int64_t Price = 0;
  // The last visit sequence handed out.
  int64_t Sequence = 0;
  bool Closed = false;
  bool Paused = false;
  // Player id -> share.
  std::map<std::string, HarvestShare> Shares;
  // In arrival order.
  std::vector<HarvestVisit> Visits;

  bool operator==(const HarvestField&) const = default;
};

// The world's harvest fields and founding cooldowns.
struct HarvestLedger {
  std::vector<HarvestField> Fields;
  // Alliance id -> when it may found its next field.
  std::map<std::string, int64_t> AllianceNextAt;
  // Player id -> when the player's next share opens.
  std::map<std::string, int64_t> PersonalNextAt;

  bool operator==(const HarvestLedger&) const = default;
};

// The public form of a field.
struct HarvestMarker {
  std::string Id;
  std::string Alliance;
  std::string Resource;
  int32_t Sector = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Level = 0;
  // Fleets gathering, and fleets queued.
  int32_t Gathering = 0;
  int32_t Waiting = 0;
  int64_t ExpiresAt = 0;
  bool Paused = false;

  bool operator==(const HarvestMarker&) const = default;
};

// The server's offer for founding a field.
struct HarvestQuote {
  std::string Token;
  std::string Resource;
  int32_t Level = 0;
  int32_t Sector = 0;
  // The proposed centre, on a free 5 x 5 square.
  int32_t X = 0;
  int32_t Y = 0;
  // The commanders who would receive a share.
  int32_t Members = 0;
  // In alliance insignia.
  int64_t Price = 0;
  // The player's share.
  int64_t PersonalQuota = 0;

  bool operator==(const HarvestQuote&) const = default;
};

// The harvest part of the alliance economy view.
struct HarvestView {
  // The alliance's live field.
  std::optional<HarvestMarker> Field;
  // The player's share in it.
  std::optional<HarvestShare> Share;
  std::optional<HarvestQuote> Quote;
  // The alliance's next founding, and the player's next share.
  int64_t NextAt = 0;
  int64_t PersonalNextAt = 0;
  // The alliance's highest colossal victory, 0 when none.
  int32_t MaxVictory = 0;
  // The player's place in the queue, 0 when not queued.
  int32_t QueuePosition = 0;
  // Why the player cannot send a fleet now.
  std::optional<std::string> Reason;

  bool operator==(const HarvestView&) const = default;
};

const Engine::Json::RecordFields<HarvestShare>& JsonFields(Engine::Json::Tag<HarvestShare>);
const Engine::Json::RecordFields<HarvestVisit>& JsonFields(Engine::Json::Tag<HarvestVisit>);
const Engine::Json::RecordFields<HarvestField>& JsonFields(Engine::Json::Tag<HarvestField>);
const Engine::Json::RecordFields<HarvestLedger>& JsonFields(Engine::Json::Tag<HarvestLedger>);
const Engine::Json::RecordFields<HarvestMarker>& JsonFields(Engine::Json::Tag<HarvestMarker>);
const Engine::Json::RecordFields<HarvestQuote>& JsonFields(Engine::Json::Tag<HarvestQuote>);
const Engine::Json::RecordFields<HarvestView>& JsonFields(Engine::Json::Tag<HarvestView>);

}  // namespace QuarnHalvane::Core
