/*
 * Maps an arena offer to JSON and supplies the notice text that goes with it. The notice is
 * derived from the Synthetic flag at each call, so the two cannot disagree.
 */
#include "core/save/arena_offer.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const std::string& ArenaOffer::Notice() const {
  static const std::string synthetic = SyntheticNotice;
  static const std::string ranked = RankedNotice;
  // Both operands are const std::string lvalues, so the result refers to one of the statics.
  // Putting a literal in either branch would create a temporary and return a dangling reference.
  return Synthetic ? synthetic : ranked;
}

const Engine::Json::RecordFields<ArenaOffer>& JsonFields(Engine::Json::Tag<ArenaOffer>) {
  using R = ArenaOffer;
  // Notice is registered as Computed with a member function, so there is no member to fill from
  // text; after reading, it follows from Synthetic.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("RuleVersion", &R::RuleVersion)
                                 .Field("Id", &R::Id)
                                 .Field("AttackerId", &R::AttackerId)
                                 .Field("DefenderId", &R::DefenderId)
                                 .Field("AttackerSourceRevision", &R::AttackerSourceRevision)
                                 .Field("DefenderSourceRevision", &R::DefenderSourceRevision)
                                 .Field("AttackerVersion", &R::AttackerVersion)
                                 .Field("DefenderVersion", &R::DefenderVersion)
                                 .Field("AttackerPoints", &R::AttackerPoints)
                                 .Field("DefenderPoints", &R::DefenderPoints)
                                 .Field("ExpiresAt", &R::ExpiresAt)
                                 .Field("Week", &R::Week)
                                 .Field("Synthetic", &R::Synthetic)
                                 .Computed("Notice", &R::Notice)
                                 .Field("Preview", &R::Preview);
  return fields;
}

}  // namespace QuarnHalvane::Core
