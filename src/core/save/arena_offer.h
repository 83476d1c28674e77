#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/arena_team.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// An opponent offered to an attacker.
struct ArenaOffer {
  std::optional<std::string> RuleVersion;
  std::optional<std::string> Id;
  std::optional<std::string> AttackerId;
  // Null for a synthetic offer.
  std::optional<std::string> DefenderId;
  int64_t AttackerSourceRevision = 0;
  int64_t DefenderSourceRevision = 0;
  int64_t AttackerVersion = 0;
  int64_t DefenderVersion = 0;
  int32_t AttackerPoints = 0;
  int32_t DefenderPoints = 0;
  int64_t ExpiresAt = 0;
  int64_t Week = 0;
  // No real opponent stands behind the offer: the defence is the training holograms.
  bool Synthetic = false;
  // A copy of the defence the attacker will meet.
  std::optional<ArenaTeam> Preview;

  static constexpr const char* SyntheticNotice = "Simülasyon rakibi — sıralama puanı yok. Günlük bir hak tüketir.";
  static constexpr const char* RankedNotice = "Gerçek dereceli rakip";

  // Follows Synthetic alone: written with the offer, never read back.
  const std::string& Notice() const;
};

const Engine::Json::RecordFields<ArenaOffer>& JsonFields(Engine::Json::Tag<ArenaOffer>);

}  // namespace QuarnHalvane::Core
