/*
 * Keeps a map from owner id to combat source and answers lookups by owner or by colony object.
 * Only the owner id is stored as a key, so a changed owner id needs a new registration, while the
 * colony object is asked of the source at each lookup.
 */
#include "colony_attacks/colony_combat_registry.h"

#include "colony_attacks/i_colony_combat_source.h"

namespace QuarnHalvane::ColonyAttacks {

void ColonyCombatRegistry::Register(IColonyCombatSource* source) {
  if (source == nullptr) return;
  std::string owner = source->OwnerId();
  if (owner.empty()) return;
  byOwner.insert_or_assign(std::move(owner), source);
}

bool ColonyCombatRegistry::Unregister(std::string_view ownerId) {
  if (ownerId.empty()) return false;
  const auto found = byOwner.find(ownerId);
  if (found == byOwner.end()) return false;
  byOwner.erase(found);
  return true;
}

std::vector<IColonyCombatSource*> ColonyCombatRegistry::All() const {
  std::vector<IColonyCombatSource*> all;
  all.reserve(byOwner.size());
  // The map is ordered, so the sources come out by owner id, not in the order of registration.
  for (const auto& [owner, source] : byOwner) all.push_back(source);
  return all;
}

IColonyCombatSource* ColonyCombatRegistry::ByOwner(std::string_view ownerId) const {
  if (ownerId.empty()) return nullptr;
  const auto found = byOwner.find(ownerId);
  return found == byOwner.end() ? nullptr : found->second;
}

IColonyCombatSource* ColonyCombatRegistry::ByColonyObject(int32_t colonyObjectId) const {
  if (colonyObjectId == IColonyCombatSource::NoColony) return nullptr;
  // A scan over the sources; if two report the same object, the lower owner id wins.
  for (const auto& [owner, source] : byOwner)
    if (source->ColonyObjectId() == colonyObjectId) return source;
  return nullptr;
}

}  // namespace QuarnHalvane::ColonyAttacks
