/*
 * Binds the stored keys of an alliance's signal web to the members that hold their values, with
 * one table per record type. Each table is a function-local static, built on the first call and
 * returned by reference. The web's Protocols member is a list of FrontierProtocol records, so the
 * second table relies on the first.
 */
#include "core/save/frontier_web_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FrontierProtocol>& JsonFields(Engine::Json::Tag<FrontierProtocol>) {
  using D = FrontierProtocol;
  // Matrix decides how Recipe and Slot are read: a Slot of 2 fits a protocol but not a matrix.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Recipe", &D::Recipe)
                                 .Field("Slot", &D::Slot)
                                 .Field("Matrix", &D::Matrix)
                                 .Field("ActiveAt", &D::ActiveAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("LockedUntil", &D::LockedUntil)
                                 .Field("Nodes", &D::Nodes)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<FrontierWebState>& JsonFields(Engine::Json::Tag<FrontierWebState>) {
  using D = FrontierWebState;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ActiveNodes", &D::ActiveNodes)
                                 .Field("Protocols", &D::Protocols)
                                 .Field("MatrixReadyAt", &D::MatrixReadyAt)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
