/*
 * Gives the JSON form of the player's convoy account and of the server's view around it. The
 * view's Account member is itself a ConvoySave, so its content is read and written through the
 * account's table.
 */
#include "core/save/convoy_save.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ConvoySave>& JsonFields(Engine::Json::Tag<ConvoySave>) {
  using D = ConvoySave;
  // Fee has no entry because it is a compile-time constant, not account state. VelixReserved
  // derives the held fee from Active.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Active", &D::Active)
                                 .Field("History", &D::History)
                                 .Field("OverflowFloor", &D::OverflowFloor)
                                 .Field("Received", &D::Received);
  return fields;
}

// A record of the server's: an absent member keeps its default and a null one empties it.
const Engine::Json::RecordFields<ConvoyView>& JsonFields(Engine::Json::Tag<ConvoyView>) {
  using D = ConvoyView;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("NextAt", &D::NextAt)
                                 .Field("Supply", &D::Supply)
                                 .Field("Account", &D::Account)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
