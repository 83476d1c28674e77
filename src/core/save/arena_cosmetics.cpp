/*
 * Keeps a player's frames with their expiries and the titles and pieces awarded, and decides which
 * of them may be worn or shown. Receive and the Add methods fill the collections, and the equip
 * methods choose from them. Time always comes from the caller: Equip, Active and Available judge
 * each frame against the now they are given, and an expired frame is not removed.
 */
#include "core/save/arena_cosmetics.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

namespace {

// The expiry itself is already over: at now 100 an expiry of 100 has ended and 101 still runs. The
// lower bound matters for a negative now, where an expiry of 0 would otherwise lie ahead.
bool Running(int64_t expires, int64_t now) { return expires >= 1 && expires > now; }

}  // namespace

bool ArenaCosmetics::Receive(std::string_view delivery, int64_t expires) {
  if (delivery.empty() || expires < 1) return false;
  const std::string id(delivery);
  if (!Frames.contains(id)) Frames[id] = expires;
  return true;
}

bool ArenaCosmetics::Equip(std::string_view id, int64_t now) {
  if (id.empty()) {
    Equipped.reset();
    return true;
  }
  const auto frame = Frames.find(std::string(id));
  // Returns before Equipped is touched, so a refusal leaves the earlier frame on.
  if (frame == Frames.end() || !Running(frame->second, now)) return false;
  Equipped = std::string(id);
  return true;
}

std::optional<std::string> ArenaCosmetics::Active(int64_t now) const {
  if (!Equipped) return std::nullopt;
  const auto frame = Frames.find(*Equipped);
  // Checked again although Equip did so: the frame may have run out since, and a record read from
  // JSON can name a frame that Frames does not hold.
  if (frame == Frames.end() || !Running(frame->second, now)) return std::nullopt;
  return Equipped;
}

std::vector<std::pair<std::string, int64_t>> ArenaCosmetics::Available(int64_t now) const {
  std::vector<std::pair<std::string, int64_t>> available;
  for (const auto& [id, expires] : Frames) {
    if (Running(expires, now)) available.emplace_back(id, expires);
  }
  return available;
}

bool ArenaCosmetics::EquipTitle(std::string_view id) {
  if (id.empty()) {
    EquippedTitle.reset();
    return true;
  }
  const std::string title(id);
  if (!Titles.Contains(title)) return false;
  EquippedTitle = title;
  return true;
}

// An empty id names nothing that could be shown, and an empty title would read as "none".
void ArenaCosmetics::AddBackgroundPiece(std::string_view id) {
  if (!id.empty()) BackgroundPieces.Insert(std::string(id));
}

void ArenaCosmetics::AddTitle(std::string_view id) {
  if (!id.empty()) Titles.Insert(std::string(id));
}

bool ArenaCosmetics::operator==(const ArenaCosmetics& other) const {
  return Frames == other.Frames && Equipped == other.Equipped && BackgroundPieces == other.BackgroundPieces &&
         Titles == other.Titles && EquippedTitle == other.EquippedTitle;
}

const Engine::Json::RecordFields<ArenaCosmetics>& JsonFields(Engine::Json::Tag<ArenaCosmetics>) {
  using R = ArenaCosmetics;
  // The order here is the order in which the members are written.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Frames", &R::Frames)
                                 .Field("Equipped", &R::Equipped)
                                 .Field("BackgroundPieces", &R::BackgroundPieces)
                                 .Field("Titles", &R::Titles)
                                 .Field("EquippedTitle", &R::EquippedTitle);
  return fields;
}

}  // namespace QuarnHalvane::Core
