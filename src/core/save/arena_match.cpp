/*
 * Maps the arena's match records to JSON and gives refusals their names. Each JsonFields overload
 * ties key strings to member pointers in a function-local static, and the Tag argument selects the
 * overload for a record type. The tables nest: a reply holds a match, a match holds frames, and a
 * frame holds attacks. Refusal names come from one switch, which also feeds the JSON name table,
 * so both use the same spelling. The statics are built on first use and stay constant afterwards.
 */
#include "core/save/arena_match.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Returns string literals, so the pointer stays valid for the whole run and nobody frees it.
// JsonEnumNames takes its strings from here, so a changed spelling changes the JSON names too.
const char* ArenaRefusalName(ArenaRefusal refusal) {
  switch (refusal) {
    case ArenaRefusal::None:
      return "None";
    case ArenaRefusal::Locked:
      return "Locked";
    case ArenaRefusal::InvalidTeam:
      return "InvalidTeam";
    case ArenaRefusal::NoRights:
      return "NoRights";
    case ArenaRefusal::DuplicateOpponent:
      return "DuplicateOpponent";
    case ArenaRefusal::StaleOffer:
      return "StaleOffer";
    case ArenaRefusal::RefreshCooldown:
      return "RefreshCooldown";
    case ArenaRefusal::NoOpponent:
      return "NoOpponent";
    case ArenaRefusal::InvalidPracticeTarget:
      return "InvalidPracticeTarget";
    case ArenaRefusal::SeasonClosing:
      return "SeasonClosing";
    case ArenaRefusal::UnknownPlayer:
      return "UnknownPlayer";
  }
  // Reached by a number outside the enumerators, which the fixed int32_t underlying type permits:
  // 10 gives UnknownPlayer, while a cast from 11 ends here. Leaving out a default label lets
  // compilers warn about a forgotten case. Callers must test for null before building a
  // std::string from the result.
  return nullptr;
}

const Engine::Json::EnumNames<ArenaRefusal>& JsonEnumNames(Engine::Json::Tag<ArenaRefusal>) {
  static const Engine::Json::EnumNames<ArenaRefusal> names = [] {
    using R = ArenaRefusal;
    // A new refusal needs both a case in the switch and a row here. With the row alone,
    // ArenaRefusalName would hand nullptr to this table.
    return Engine::Json::EnumNames<R>{
        {R::None, ArenaRefusalName(R::None)},
        {R::Locked, ArenaRefusalName(R::Locked)},
        {R::InvalidTeam, ArenaRefusalName(R::InvalidTeam)},
        {R::NoRights, ArenaRefusalName(R::NoRights)},
        {R::DuplicateOpponent, ArenaRefusalName(R::DuplicateOpponent)},
        {R::StaleOffer, ArenaRefusalName(R::StaleOffer)},
        {R::RefreshCooldown, ArenaRefusalName(R::RefreshCooldown)},
        {R::NoOpponent, ArenaRefusalName(R::NoOpponent)},
        {R::InvalidPracticeTarget, ArenaRefusalName(R::InvalidPracticeTarget)},
        {R::SeasonClosing, ArenaRefusalName(R::SeasonClosing)},
        {R::UnknownPlayer, ArenaRefusalName(R::UnknownPlayer)},
    };
  }();
  return names;
}

const Engine::Json::RecordFields<ArenaAttack>& JsonFields(Engine::Json::Tag<ArenaAttack>) {
  using R = ArenaAttack;
  // The static holds a value, because auto drops any reference the Field chain returns. The chain
  // starts from a temporary that dies at the end of this statement, so a stored reference could
  // dangle.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Source", &R::Source)
                                 .Field("Target", &R::Target)
                                 .Field("Damage", &R::Damage)
                                 .Field("Shield", &R::Shield);
  return fields;
}

const Engine::Json::RecordFields<ArenaFrame>& JsonFields(Engine::Json::Tag<ArenaFrame>) {
  using R = ArenaFrame;
  // The lists are parallel and must keep one order. With two attacking and three defending squads,
  // Health has five entries: 0 and 1 attack, 2 to 4 defend, so an attack with Source 0 and Target
  // 3 hits the defender's second squad.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Time", &R::Time)
                                 .Field("Attacks", &R::Attacks)
                                 .Field("Health", &R::Health)
                                 .Field("Robots", &R::Robots)
                                 .Field("Shields", &R::Shields);
  return fields;
}

const Engine::Json::RecordFields<ArenaMatch>& JsonFields(Engine::Json::Tag<ArenaMatch>) {
  using R = ArenaMatch;
  // Its type written out: clang 14 deduces no template arguments for an aggregate.
  static const Engine::Json::UnnamedReadsAs<Combat::Squads::SquadBattleOutcome> unnamedOutcome{R{}.Outcome};
  // Outcome is mapped for invalid matches as well, so the text can carry Victory beside a true
  // Invalid. The value passed along with Outcome comes from a default ArenaMatch and therefore
  // follows the initialiser in the struct.
  static const auto fields = Engine::Json::RecordFields<R>("ArenaMatch")
                                 .Field("Id", &R::Id)
                                 .Field("RequestId", &R::RequestId)
                                 .Field("AttackerId", &R::AttackerId)
                                 .Field("DefenderId", &R::DefenderId)
                                 .Field("RuleVersion", &R::RuleVersion)
                                 .Field("Sequence", &R::Sequence)
                                 .Field("Week", &R::Week)
                                 .Field("AcceptedAt", &R::AcceptedAt)
                                 .Field("AcceptedDay", &R::AcceptedDay)
                                 .Field("EventCode", &R::EventCode)
                                 .Field("AttackerSourceRevision", &R::AttackerSourceRevision)
                                 .Field("DefenderSourceRevision", &R::DefenderSourceRevision)
                                 .Field("AttackerVersion", &R::AttackerVersion)
                                 .Field("DefenderVersion", &R::DefenderVersion)
                                 .Field("Attack", &R::Attack)
                                 .Field("Defense", &R::Defense)
                                 .Field("Outcome", &R::Outcome, unnamedOutcome)
                                 .Field("Reason", &R::Reason)
                                 .Field("Synthetic", &R::Synthetic)
                                 .Field("Practice", &R::Practice)
                                 .Field("Invalid", &R::Invalid)
                                 .Field("PointsGained", &R::PointsGained)
                                 .Field("PointsLost", &R::PointsLost)
                                 .Field("TokensGranted", &R::TokensGranted)
                                 .Field("Frames", &R::Frames);
  return fields;
}

const Engine::Json::RecordFields<ArenaReply>& JsonFields(Engine::Json::Tag<ArenaReply>) {
  using R = ArenaReply;
  static const Engine::Json::UnnamedReadsAs<ArenaRefusal> unnamedRefusal{R{}.Refusal};
  // Refusal None alone does not prove that a match is present: a default ArenaReply has None and
  // an empty Match. Test Match before dereferencing it.
  static const auto fields = Engine::Json::RecordFields<R>("ArenaReply")
                                 .Field("Refusal", &R::Refusal, unnamedRefusal)
                                 .Field("Match", &R::Match);
  return fields;
}

}  // namespace QuarnHalvane::Core
