#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/harvest_ledger.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Frontier {

// A harvest ledger read from outside: the ledger, or why it was refused.
struct HarvestLedgerRead {
  bool ok = false;
  std::string error;
  Core::HarvestLedger Ledger;
};

// The alliance harvest fields: a site that lives a day, worked by at most 30 fleets at once
// from a queue in arrival order, from which each member extracts up to a personal share,
// paused while cut off from the headquarters network and closed when it expires or the sector
// changes hands. The world server runs the mutating rules; the shared-world document's public
// view uses Active and Marker.
class HarvestRules {
 public:
  static constexpr int32_t Places = 30;
  static constexpr int64_t Lifetime = 86'400;

  static constexpr const char* ExpiredText = "Hasat sahasının 24 saatlik süresi doldu.";
  static constexpr const char* FullText = "Kişisel pay veya taşıma kapasitesi doldu.";
  static constexpr const char* OwnerChangedText = "Sektör sahipliği değişti; hasat sahası kapandı.";
  static constexpr const char* DisconnectedText = "HQ bağlantısı koptu; mevcut yükle dönülüyor.";

  // Why a ledger cannot be played, or none: sectors 0..63, known visit phases, cargo within
  // the hold and extraction within the share.
  static std::optional<std::string> Check(const Core::HarvestLedger& ledger);
  // Reads a ledger and checks it; a refused one is logged once and should be dropped, keeping
  // the last good ledger.
  static HarvestLedgerRead ReadLedger(const Engine::Json::Value& json);

  static bool Active(const Core::HarvestField& field, int64_t now);
  static Core::HarvestMarker Marker(const Core::HarvestField& field);
  // Whether a square of side `size` around (x, y) comes within the 5 x 5 square a field keeps.
  static bool Overlaps(const Core::HarvestField& field, double x, double y, double size);

  // A refusal text, or none. `field` may be null.
  static std::optional<std::string> CanVisit(const Core::HarvestField* field, std::string_view owner, int64_t now);
  // Queues the fleet and fills free places; a fleet already listed is done and changes nothing.
  static std::optional<std::string> Arrive(Core::HarvestField& field, std::string_view fleet, std::string_view owner,
                                           int64_t now, int64_t capacity, const Engine::Decimal& perHour);
  // Extracts up to `until`, stopping at each second a visit fills so that its place passes on
  // then. An earlier time than the last settling is an Engine::InvalidOperationError and
  // changes nothing.
  static void Settle(Core::HarvestField& field, int64_t until);
  static void Promote(Core::HarvestField& field);
  // The earliest second a gathering visit fills, or the expiry; the largest time when closed.
  static int64_t NextAt(const Core::HarvestField& field);
  static void End(Core::HarvestVisit& visit, int64_t now, std::string_view reason);
  static void Close(Core::HarvestField& field, int64_t now, std::string_view reason);
  static void Recall(Core::HarvestField& field, std::string_view fleet, int64_t now, std::string_view reason);
  // The sector's owner and network as they stand now.
  static void Observe(Core::HarvestField& field, int64_t now, bool owned, bool connected);

  // Units per hour: a quarter of the quota for a fleet of full reference tonnage.
  static Engine::Decimal PerHour(int64_t quota, double tonnage, double referenceTonnage, double multiplier);
};

}  // namespace QuarnHalvane::Frontier
