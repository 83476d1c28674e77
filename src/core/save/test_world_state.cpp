/*
 * Answers lookups on the shared-world document and maps it, its log events and its resource nodes
 * to JSON. A creature's look takes two steps: CreatureVariant turns a spawn id into a checked
 * variant number, and VariantUnit turns that number into a unit id. The lookups change nothing in
 * the state and report missing data as an empty result.
 */
#include "core/save/test_world_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Returns a view into Frontier's own list, not a copy. It must not outlive this state, nor be used
// after Frontier is replaced or its list reallocated. No ecology and an ecology without spawns
// look the same to the caller.
std::span<const FrontierSpawn> TestWorldState::Spawns() const {
  if (!Frontier) return {};
  return Frontier->Spawns;
}

std::optional<int32_t> TestWorldState::CreatureVariant(const std::string& spawnId) const {
  const auto found = CreatureVariants208.find(spawnId);
  if (found == CreatureVariants208.end()) return std::nullopt;
  const int32_t variant = found->second;
  // The number comes from the document, so an entry can exist and still be unusable: 3 is
  // returned, while 0 or 4 gives none, just like a missing entry.
  if (variant < FirstVariant || variant > LastVariant) return std::nullopt;
  return variant;
}

// The views point at string literals, so they stay valid for the whole run. The cases must match
// FirstVariant and LastVariant: raising LastVariant to 4 alone would let CreatureVariant return 4
// and still get no unit here.
std::optional<std::string_view> TestWorldState::VariantUnit(int32_t variant) {
  switch (variant) {
    case 1:
      return "Unit_Raider";
    case 2:
      return "Unit_Guardian";
    case 3:
      return "Unit_Warship";
    default:
      return std::nullopt;
  }
}

const Engine::Json::RecordFields<TestWorldEvent>& JsonFields(Engine::Json::Tag<TestWorldEvent>) {
  using D = TestWorldEvent;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("At", &D::At)
                                 .Field("Kind", &D::Kind)
                                 .Field("Text", &D::Text)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

// Also used for the Nodes of TestWorldContent.
const Engine::Json::RecordFields<TestResourceNode>& JsonFields(Engine::Json::Tag<TestResourceNode>) {
  using D = TestResourceNode;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Resource", &D::Resource)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("Level", &D::Level)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Remaining", &D::Remaining)
                                 .Field("RespawnSeconds", &D::RespawnSeconds)
                                 .Field("ReadyAt", &D::ReadyAt)
                                 .Field("ReservedBy", &D::ReservedBy)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

// The top of the document: most rows hold nested records or lists with tables of their own, such
// as Colonies, Events and the rewards inside RallyRewards. A new member of the state needs a row
// here to be carried in the JSON.
const Engine::Json::RecordFields<TestWorldState>& JsonFields(Engine::Json::Tag<TestWorldState>) {
  using D = TestWorldState;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Version", &D::Version)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("Revision", &D::Revision)
                                 .Field("WarEnabled", &D::WarEnabled)
                                 .Field("LayoutVersion", &D::LayoutVersion)
                                 .Field("ColonyLinkProtocol", &D::ColonyLinkProtocol)
                                 .Field("TestOpenRings", &D::TestOpenRings)
                                 .Field("Frontier", &D::Frontier)
                                 .Field("Colonies", &D::Colonies)
                                 .Field("Appearances", &D::Appearances)
                                 .Field("Nodes", &D::Nodes)
                                 .Field("Events", &D::Events)
                                 .Field("Expeditions", &D::Expeditions)
                                 .Field("Debris", &D::Debris)
                                 .Field("Rallies", &D::Rallies)
                                 .Field("RallyRewards", &D::RallyRewards)
                                 .Field("Network", &D::Network)
                                 .Field("Harvest", &D::Harvest)
                                 .Field("HarvestFields", &D::HarvestFields)
                                 .Field("Strategic", &D::Strategic)
                                 .Field("CreatureVariants208", &D::CreatureVariants208)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
