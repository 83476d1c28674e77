#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/i_arena_cosmetics.h"
#include "core/save/first_occurrence_map.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// What a player wears besides the game itself: timed arena frames with the one equipped, and
// the titles and background pieces other parts of the game award, with the one title shown.
// A frame counts only while its expiry lies after now, and never with an expiry below 1; an
// expired or unknown frame stays equipped as data but is not active.
struct ArenaCosmetics final : IArenaCosmetics {
  // Frame id (the id of the delivery that granted it) → expiry, in the order received.
  FirstOccurrenceMap<int64_t> Frames;
  std::optional<std::string> Equipped;
  OrderedSet<std::string> BackgroundPieces;
  OrderedSet<std::string> Titles;
  std::optional<std::string> EquippedTitle;

  // Adds a frame; a repeated delivery keeps its first expiry and still counts as received.
  // False, with nothing changed, for an empty id or an expiry below 1.
  bool Receive(std::string_view delivery, int64_t expires);
  // An empty id unequips; otherwise only a frame owned and not yet expired is equipped.
  bool Equip(std::string_view id, int64_t now);
  std::optional<std::string> Active(int64_t now) const;
  // The frames still running at now, in the map's order.
  std::vector<std::pair<std::string, int64_t>> Available(int64_t now) const;
  // An empty id clears the title; otherwise only an owned title is shown.
  bool EquipTitle(std::string_view id);

  void AddBackgroundPiece(std::string_view id) override;
  void AddTitle(std::string_view id) override;

  bool operator==(const ArenaCosmetics& other) const;
};

const Engine::Json::RecordFields<ArenaCosmetics>& JsonFields(Engine::Json::Tag<ArenaCosmetics>);

}  // namespace QuarnHalvane::Core
