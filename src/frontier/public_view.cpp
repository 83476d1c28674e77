/*
 * Builds the client's document by copying chosen members into a default TestWorldState. Whatever
 * PublicView does not name, such as the harvest ledger or the rallies, keeps its default, so a
 * member newly added to the document stays hidden until it is copied here. Harvest fields pass
 * through HarvestRules::Marker and expeditions through Reduced.
 */
#include "frontier/public_view.h"

#include "frontier/harvest_rules.h"

namespace QuarnHalvane::Frontier {
namespace {

// Copies single members, so profile, fleet, cargo and units do not come along. Both the Carrier
// and its March must be set, since they are dereferenced without a check.
Core::ColonyExpedition Reduced(const Core::ColonyExpedition& source) {
  Core::ColonyExpedition reduced;
  reduced.Owner = source.Owner;
  reduced.Order.Id = source.Order.Id;
  reduced.Order.Operation = source.Order.Operation;
  reduced.Order.Slot = source.Order.Slot;
  reduced.Order.Target = source.Order.Target;

  const Core::TestColony& carrier = *source.Carrier;
  Core::TestColony& shown = reduced.Carrier.emplace();
  shown.Id = carrier.Id;
  shown.Name = carrier.Name;
  shown.Alliance = carrier.Alliance;
  shown.X = carrier.X;
  shown.Y = carrier.Y;

  const Core::TestMarch& march = *carrier.March;
  Core::TestMarch& marching = shown.March.emplace();
  marching.Kind = march.Kind;
  marching.Target = march.Target;
  marching.Phase = march.Phase;
  marching.X = march.X;
  marching.Y = march.Y;
  marching.StartsAt = march.StartsAt;
  marching.NextAt = march.NextAt;
  marching.TravelSeconds = march.TravelSeconds;
  return reduced;
}

}  // namespace

Core::TestWorldState PublicView(const Core::TestWorldState& source) {
  // Member by member, so that what the view replaces is never copied: the view is written out
  // at once, and the ledger and the expeditions are most of a late-game document.
  Core::TestWorldState view;
  view.Version = source.Version;
  view.SettledAt = source.SettledAt;
  view.Revision = source.Revision;
  view.WarEnabled = source.WarEnabled;
  view.LayoutVersion = source.LayoutVersion;
  view.ColonyLinkProtocol = 1;
  view.TestOpenRings = source.TestOpenRings;
  view.Frontier = source.Frontier;
  view.Colonies = source.Colonies;
  view.Appearances = source.Appearances;
  view.Nodes = source.Nodes;
  view.Events = source.Events;
  view.Debris = source.Debris;
  view.Network = source.Network;
  view.Strategic = source.Strategic;
  view.CreatureVariants208 = source.CreatureVariants208;

  // Activity is judged at the document's own settled time, not by a clock, so the same source
  // gives the same view.
  for (const Core::HarvestField& field : source.Harvest.Fields)
    if (HarvestRules::Active(field, source.SettledAt)) view.HarvestFields.push_back(HarvestRules::Marker(field));

  for (const Core::ColonyExpedition& expedition : source.Expeditions) {
    // Besides filtering, this check upholds what Reduced requires.
    if (expedition.Complete || !expedition.Carrier || !expedition.Carrier->March) continue;
    view.Expeditions.push_back(Reduced(expedition));
  }
  return view;
}

}  // namespace QuarnHalvane::Frontier
