/*
 * Describes the server's expedition record and its battle receipts to the JSON layer. The order
 * and the Flux debit nested in an expedition have tables of their own, so a change to either also
 * changes the text of an expedition. Both tables here are built on first use and shared
 * afterwards.
 */
#include "core/save/colony_expedition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// StrategicBattles is a list of these receipts, so this table shapes each of its entries. None of
// the three members is optional: a receipt holds a report and a debris outcome even when nothing
// was filled in.
const Engine::Json::RecordFields<ColonyBattleReceipt>& JsonFields(Engine::Json::Tag<ColonyBattleReceipt>) {
  using D = ColonyBattleReceipt;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Report", &D::Report)
                                 .Field("Debris", &D::Debris)
                                 .Field("AvailableAt", &D::AvailableAt)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<ColonyExpedition>& JsonFields(Engine::Json::Tag<ColonyExpedition>) {
  using D = ColonyExpedition;
  // Digits at the end of a name are part of the stored name and must match on both sides of the
  // exchange. The optional members carry no OmitNull flag, unlike a recall's Charged. Debris here
  // belongs to the expedition itself and is separate from the Debris inside each receipt.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("FluxDebit207", &D::FluxDebit207)
                                 .Field("TerritoryBinding207", &D::TerritoryBinding207)
                                 .Field("Owner", &D::Owner)
                                 .Field("Profile", &D::Profile)
                                 .Field("AutoRegistration", &D::AutoRegistration)
                                 .Field("WeeklyHuntProtocol208", &D::WeeklyHuntProtocol208)
                                 .Field("WeeklyHuntAcceptedAt208", &D::WeeklyHuntAcceptedAt208)
                                 .Field("NormalAuthority", &D::NormalAuthority)
                                 .Field("AutoHullAuthority207", &D::AutoHullAuthority207)
                                 .Field("Digest", &D::Digest)
                                 .Field("Order", &D::Order)
                                 .Field("Carrier", &D::Carrier)
                                 .Field("Error", &D::Error)
                                 .Field("Complete", &D::Complete)
                                 .Field("CompletedAt", &D::CompletedAt)
                                 .Field("Battle", &D::Battle)
                                 .Field("StrategicBattles", &D::StrategicBattles)
                                 .Field("CreatureLevel", &D::CreatureLevel)
                                 .Field("CreatureVariant", &D::CreatureVariant)
                                 .Field("TargetX", &D::TargetX)
                                 .Field("TargetY", &D::TargetY)
                                 .Field("FluxRefund", &D::FluxRefund)
                                 .Field("RallyTargetLost207", &D::RallyTargetLost207)
                                 .Field("ReturnReason", &D::ReturnReason)
                                 .Field("Debris", &D::Debris)
                                 .Field("Recalls", &D::Recalls)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
