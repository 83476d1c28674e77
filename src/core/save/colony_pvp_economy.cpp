/*
 * Takes a snapshot of the colony's economy at one moment and describes it to JSON. Capture()
 * judges the energy supply, asks the two lookups about each plunderable resource, and copies the
 * active modifiers through FromModifier(). The result owns its strings and numbers, so it does not
 * depend on the modifiers or lookups once Capture() returns.
 */
#include "core/save/colony_pvp_economy.h"

#include <string>

#include "core/modifiers/production_modifier.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

// Turns empty text into none, so an unset id is saved as absent rather than as an empty string.
// Other text is copied, which frees the result from the lifetime of the view.
std::optional<std::string> TextOrNone(std::string_view text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

ScopedModifierSaveData ScopedModifierSaveData::FromModifier(const ProductionModifier& modifier) {
  // Designated initializers must follow the declaration order of the struct's members, so
  // reordering those members means reordering this list too.
  return ScopedModifierSaveData{.SourceId = TextOrNone(modifier.SourceId()),
                                .Multiplier = modifier.Multiplier(),
                                .EndTimestamp = modifier.EndTimestamp(),
                                .StartTimestamp = modifier.StartTimestamp(),
                                .Target = modifier.Target(),
                                .ResourceId = TextOrNone(modifier.ResourceId()),
                                .Operation = modifier.Operation(),
                                .Scope = modifier.Scope()};
}

ColonyPvpEconomy ColonyPvpEconomy::Capture(int64_t now, double requestedEnergy, double energyShortfall,
                                           std::span<const ProductionModifier> modifiers,
                                           const NetPerHourLookup& netPerHour, const CapacityLookup& capacity) {
  ColonyPvpEconomy economy;
  economy.CapturedAt = now;
  // A colony that requests no energy counts as stable, and testing that first keeps the division
  // away from zero. Otherwise the unmet share decides, with the limit itself still stable: a
  // shortfall of 10 out of 200 requested is a share of 0.05, compared with StableShortfallShare.
  economy.StableEnergy = requestedEnergy <= 0 || energyShortfall / requestedEnergy <= StableShortfallShare;
  for (std::string_view id : PlunderableResources) {
    // The lookup may be empty, or may have no figure for this resource. Both end up as 0.0 below,
    // so a reader of the snapshot cannot tell an unknown rate from a balanced one.
    const std::optional<double> net = netPerHour ? netPerHour(id) : std::nullopt;
    economy.NetPerHour.insert_or_assign(std::string(id), net.value_or(0.0));
    // A missing capacity lookup gives 0.0 as well. Both maps thus hold an entry for each
    // plunderable resource, and a reader need not handle a missing key.
    economy.Capacity.insert_or_assign(std::string(id), capacity ? capacity(id) : 0.0);
  }
  economy.Modifiers.reserve(modifiers.size());
  // The modifiers keep the order of the span, and none is filtered out, not even one whose
  // EndTimestamp lies before now.
  for (const ProductionModifier& modifier : modifiers)
    economy.Modifiers.push_back(ScopedModifierSaveData::FromModifier(modifier));
  return economy;
}

const Engine::Json::RecordFields<ScopedModifierSaveData>& JsonFields(Engine::Json::Tag<ScopedModifierSaveData>) {
  using D = ScopedModifierSaveData;
  // These keys mirror the members that FromModifier() fills; a new modifier property has to be
  // added in both places to reach the saved snapshot.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SourceId", &D::SourceId)
                                 .Field("Multiplier", &D::Multiplier)
                                 .Field("EndTimestamp", &D::EndTimestamp)
                                 .Field("StartTimestamp", &D::StartTimestamp)
                                 .Field("Target", &D::Target)
                                 .Field("ResourceId", &D::ResourceId)
                                 .Field("Operation", &D::Operation)
                                 .Field("Scope", &D::Scope);
  return fields;
}

const Engine::Json::RecordFields<ColonyPvpEconomy>& JsonFields(Engine::Json::Tag<ColonyPvpEconomy>) {
  using D = ColonyPvpEconomy;
  // Modifiers is a list of records, whose own keys come from the ScopedModifierSaveData table
  // above.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CapturedAt", &D::CapturedAt)
                                 .Field("StableEnergy", &D::StableEnergy)
                                 .Field("NetPerHour", &D::NetPerHour)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Modifiers", &D::Modifiers);
  return fields;
}

}  // namespace QuarnHalvane::Core
