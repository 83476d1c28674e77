#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::ColonyAttacks {

class IColonyCombatSource;

// The colonies an attack can reach, by owner id (exact, letter case included). The registry owns
// no source: each must outlive its registration. It is not saved; the session rebuilds it.
class ColonyCombatRegistry {
 public:
  // Ignored for a null source or one without an owner id; replaces an earlier source of the owner.
  void Register(IColonyCombatSource* source);
  bool Unregister(std::string_view ownerId);
  void Clear() { byOwner.clear(); }
  std::size_t Count() const { return byOwner.size(); }
  std::vector<IColonyCombatSource*> All() const;

  IColonyCombatSource* ByOwner(std::string_view ownerId) const;
  // None for NoColony, even when a source has no colony object either.
  IColonyCombatSource* ByColonyObject(int32_t colonyObjectId) const;

 private:
  std::map<std::string, IColonyCombatSource*, std::less<>> byOwner;
};

}  // namespace QuarnHalvane::ColonyAttacks
