#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct ColonyLinkReply;
struct FleetSlotSaveData;
struct FrontierSpawn;
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Frontier {
struct FrontierSite;
}

namespace QuarnHalvane::UI {

// What the linked dispatch card checks before a fleet may leave for a shared-world target, as
// plain rules over the last document and reply: which march slots an operation takes, which
// travel time applies, the refusal that blocks sending, and the creature hints. Refusals are
// display texts; nothing here throws.
struct LinkedDispatchRules {
  // The operations of the card, by family.
  static bool Gather(std::string_view operation) { return operation == "gather" || operation == "harvest"; }
  static bool Rally(std::string_view operation) { return operation.starts_with("rally-"); }
  static bool Strategic(std::string_view operation);

  // The spawn's identity as drawn: a respawn at the same place differs in `BornAt`.
  struct TargetIdentity {
    std::optional<std::string> resource;
    double x = 0;
    double y = 0;
    int64_t bornAt = 0;
    int32_t level = 0;
    bool operator==(const TargetIdentity&) const = default;
  };
  static TargetIdentity IdentityOf(const Core::FrontierSpawn& spawn);

  // A march slot the operation may take: allocated, manned, nothing aboard, nothing damaged,
  // and the hulls of the operation's family.
  static bool Compatible(const Core::FleetSlotSaveData& slot, std::string_view operation,
                         const Core::GameDatabase* database);

  enum class Journey { GatherOutbound, CreatureHunt, General };
  // Which travel time the slot's journey uses: the server's own formulas only when the reply
  // announces them for this very account.
  static Journey JourneyFormula(std::string_view operation, std::string_view targetKind,
                                const Core::ColonyLinkReply* reply, std::string_view homeColonyId,
                                std::string_view playerId);
  // "Outbound ~" / "Travel · " + the duration; gathering adds its cargo limit or capacity.
  static std::string JourneyText(std::string_view operation, int64_t seconds, int64_t capacity, bool english);

  // What a creature or colossal attack needs of the shared world.
  struct AttackFacts {
    const Core::TestWorldState* state = nullptr;
    const Core::TestColony* own = nullptr;
    bool linked = false;
    int64_t now = 0;
  };
  static std::optional<std::string> AttackSpawnBlock184(const Core::FrontierSpawn* target, const AttackFacts& facts,
                                                        bool english);

  // The unit that beats a live creature's variant, and that variant's unit.
  static std::optional<std::string> CreatureCounterUnit208(const Core::FrontierSpawn* target,
                                                           const Core::TestWorldState* state, int64_t now,
                                                           const Core::GameDatabase* database,
                                                           std::optional<std::string>* enemy);
  using UnitTitle = std::function<std::string(std::string_view unitId)>;
  static std::string CreatureClassHint208(const Core::FrontierSpawn* target, const Core::TestWorldState* state,
                                          int64_t now, const Core::GameDatabase* database, const UnitTitle& title,
                                          bool english);
  // The class hint with the counter-class ships of the draft (none: reload the selection).
  static std::string CreatureDraftHint208(const Core::FrontierSpawn* target, const Core::TestWorldState* state,
                                          int64_t now, const Core::GameDatabase* database, const UnitTitle& title,
                                          const Core::FleetSlotSaveData* draft, bool english);

  // Everything the send block reads.
  struct BlockFacts {
    std::string operation;
    std::string id;
    std::optional<std::string> rallyId;
    // The HUD's document, and the last colony-link reply.
    const Core::TestWorldState* state = nullptr;
    const Core::ColonyLinkReply* reply = nullptr;
    std::string playerId;
    std::string homeColonyId;
    bool colonyKnown = false;
    const Frontier::FrontierSite* strategic = nullptr;
    std::optional<std::string> openingAlliance;
    TargetIdentity drawn;
    AttackFacts attack;
    int64_t now = 0;
    double flux = 0;
  };
  // The Flux an operation costs: 10 a hunt, 25 opening a rally.
  static int32_t FluxCost(std::string_view operation);
  // The first refusal that blocks sending; none when the fleet may go.
  static std::optional<std::string> DispatchBlock184(const BlockFacts& facts, bool english);
};

}  // namespace QuarnHalvane::UI
