/*
 * Turns the frontier layout and the shared-world document into map markers, then turns a tapped
 * marker into the screen that handles it. Site markers come back as a fresh list, while the
 * colony, spawn and salvage builders take the caller's list, erase their own family from it and
 * append the rebuilt one. The Tag a builder writes is the key that routing later reads back, so
 * the prefixes "harvest:", "linked:" and "frontier-" must stay the same on both sides. A tap
 * passes through Route, which picks a slot and key without side effects, and then through Open,
 * which calls the matching HUD hook. No state is held between calls, so the result depends on the
 * arguments and the clock handed in.
 */
#include "ui/screens/world/frontier_targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/save/test_world_state.h"
#include "core/world_geometry.h"
#include "engine/log/log.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_rules.h"
#include "server/salvage_client_207.h"
#include "server/salvage_target_207.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_creature_art.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_texts.h"

namespace QuarnHalvane::UI {

namespace {

using Marker = FrontierTargets::Marker;
using MarkerRef = FrontierTargets::MarkerRef;

constexpr std::string_view LogContext = "FrontierTargets";

// A text shorter than the prefix is no error: substr cuts at the end of the text, so "front"
// against "frontier-" compares unequal and gives false.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The map holds cells 0..999 on each axis; anything else is a bad document.
bool OnMap(double x, double y) {
  // Both ends are inclusive and fractions count: 999 passes, while 999.5 and -0.5 fail. The finite
  // test also keeps NaN and infinity away from the float casts the builders make next.
  return std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= 999 && y >= 0 && y <= 999;
}

// The builders add up their skips over all their loops and call this once at the end, so a bad
// document costs one line per rebuild. A count of zero logs nothing.
void LogSkipped(int count, std::string_view what) {
  if (count > 0)
    Engine::Log::Warning(
        "[FrontierTargets] skipped " + std::to_string(count) + " " + std::string(what) + " placed outside the map",
        LogContext);
}

// Null entries are dropped before the predicate runs, so predicates may read the marker freely.
// Survivors keep their order, which means a rebuilt family moves behind the markers that stayed.
void RemoveWhere(std::vector<MarkerRef>& markers, const std::function<bool(const Marker&)>& drop) {
  std::erase_if(markers, [&](const MarkerRef& marker) { return !marker || drop(*marker); });
}

// The result is a view of one of the two arguments, so callers must pass text that outlives it, as
// the string literals here do. Turkish comes first in the argument order.
std::string_view Text(bool english, std::string_view turkish, std::string_view englishText) {
  return english ? englishText : turkish;
}

// Rounds the clock down to a whole second, so 1000000.75 becomes 1000000. A missing clock or a
// non-finite reading gives 0.
int64_t WholeSeconds(const FrontierMarkerSource& source) {
  const double now = source.clock ? source.clock() : 0;
  if (!std::isfinite(now)) return 0;
  // The clamp comes before the cast because converting a double outside the int64 range is
  // undefined behaviour. 9.2e18 lies just inside that range.
  return static_cast<int64_t>(std::clamp(std::floor(now), -9.2e18, 9.2e18));
}

// An owner without an id, or without an appearance entry, has no cosmetic. Just the presence of an
// active item counts here; which item it is gets ignored.
bool CosmeticActive(const Core::TestWorldState& state, const std::optional<std::string>& owner, std::string_view kind,
                    int64_t now) {
  if (!owner || owner->empty()) return false;
  const auto found = state.Appearances.find(*owner);
  return found != state.Appearances.end() && found->second.Active(kind, now).has_value();
}

std::string ResourceTitleOf(const FrontierMarkerSource& source, std::string_view id) {
  return source.resourceTitle ? source.resourceTitle(id) : std::string(id);
}

// Anything not named above the last line takes the crystal camp, and that includes "EnergyCrystal"
// and an empty resource.
std::string CampModel(std::string_view resource) {
  if (resource == "Metal") return "MetalCamp";
  if (resource == "Ionex") return "IonexCamp";
  if (resource == "Water") return "WaterCamp";
  return "CrystalCamp";
}

// Metal and unknown resources fall through to plain white.
Engine::Color SpawnResourceColour(std::string_view resource) {
  if (resource == "Water") return {0.61f, 0.92f, 1, 1};
  if (resource == "EnergyCrystal") return {0.86f, 0.69f, 1, 1};
  if (resource == "Ionex") return {0.56f, 1, 0.94f, 1};
  return {1, 1, 1, 1};
}

// A march on its way home no longer protects its target, and neither does one without a phase.
bool ProtectingPhase(const std::optional<std::string>& phase) {
  return phase && (*phase == "outbound" || *phase == "combat" || *phase == "defending");
}

// An absent Kind compares unequal to the literal, so a march with no kind protects nothing. The
// target must be the very spawn asked about.
bool Protects(const std::optional<Core::TestMarch>& march, const std::string& spawnId) {
  return march && march->Kind == "frontier-hunt" && march->Target == spawnId && ProtectingPhase(march->Phase);
}

// The names are indexed by the numeric value of the class, so their order must follow the
// NodeClass enum. Value 4 gives "NodeFabrication"; a value outside the table, negative ones
// included because they wrap to a huge index, falls back to "NodeArchive".
std::string NodeModel(Frontier::NodeClass nodeClass) {
  static constexpr std::array<std::string_view, 6> Names = {"Archive", "Synthesis",   "Extraction",
                                                            "Vector",  "Fabrication", "Bastion"};
  const auto index = static_cast<size_t>(nodeClass);
  return "Node" + std::string(index < Names.size() ? Names[index] : Names[0]);
}

// The language flag is captured by value, so the returned picker stays usable after the builder
// that made it has returned.
WorldMarchPresentation::Localizer Picker(bool english) {
  return [english](std::string_view turkish, std::string_view englishText) -> std::optional<std::string> {
    return std::string(english ? englishText : turkish);
  };
}

}  // namespace

bool FrontierTargets::FrontierTargetVisible208(const Core::TestWorldState& state, const Core::FrontierSpawn* spawn,
                                               int64_t now) {
  // Spent is tested before combat, so a spent spawn stays hidden even while InCombat is still set.
  if (!spawn || spawn->Spent) return false;
  // The expiry second itself is already too late: with ExpiresAt equal to now, a spawn outside
  // combat fails this test.
  if (spawn->InCombat || now < spawn->ExpiresAt) return true;
  // The search owner just has to be present and non-blank. It is not compared with the hunting
  // colony below, so a hunt by another colony keeps the creature visible too.
  if (spawn->Kind != "creature" || !spawn->SearchOwner208 || spawn->SearchOwner208->empty()) return false;
  for (const Core::TestColony& colony : state.Colonies)
    if (Protects(colony.March, spawn->Id)) return true;
  // Hunts sent as linked expeditions live on the carrier and not on a colony, so they need their
  // own pass. The Carrier test must precede the dereference.
  for (const Core::ColonyExpedition& expedition : state.Expeditions)
    if (!expedition.Complete && expedition.Carrier && Protects(expedition.Carrier->March, spawn->Id)) return true;
  return false;
}

// Translates each layout site into a marker whose Tag is the site id, which Route later looks up
// in the layout. A kind without a branch below still gets a marker, with its name, model and
// sprite left at their defaults.
std::vector<MarkerRef> FrontierTargets::SiteMarkers(const Frontier::FrontierLayout& layout, bool english) {
  std::vector<MarkerRef> markers;
  markers.reserve(layout.Sites().size());
  for (const Frontier::FrontierSite& site : layout.Sites()) {
    if (site.Kind == "root-reserve") continue;
    auto marker = std::make_shared<Marker>();
    // Two kinds are renamed for the marker: "settlement" becomes "site" and "castle" becomes
    // "fortress". The branches below compare the marker's names, whereas Route compares the
    // layout's own, so the two sets must not be mixed.
    marker->Kind = site.Kind == "settlement" ? "site" : site.Kind == "castle" ? "fortress" : site.Kind;
    marker->Tag = site.Id;
    marker->Position = {static_cast<float>(site.X), static_cast<float>(site.Y)};
    marker->WorldSize = static_cast<float>(site.Footprint);
    marker->Color = Gold;
    // Class sprites start after the fixed sprites 0 to 3, so class value 3 gives sprite 7 and
    // class value 4 gives sprite 8. The value is used for guns and nodes alone.
    const int32_t classSprite = static_cast<int32_t>(site.Class) + 4;
    const std::string& kind = marker->Kind;
    if (kind == "centre") {
      marker->Name = Text(english, "Merkez Kale", "Centre Fortress");
      marker->SpriteIndex = 0;
    } else if (kind == "fortress") {
      marker->Name = Text(english, "Kale", "Fortress");
      marker->SpriteIndex = 1;
    } else if (kind == "signal") {
      marker->Name = Text(english, "Sinyal Kulesi", "Signal Tower");
      marker->SpriteIndex = 2;
    } else if (kind == "hq-site") {
      marker->Name = Text(english, "HQ kuruluş alanı", "HQ founding site");
      marker->ModelKey = "Site";
      marker->SpriteIndex = 3;
    } else if (kind == "site") {
      marker->Name = Text(english, "Sömürge yuvası", "Colony site");
      marker->SpriteIndex = 11;
    } else if (kind == "gun") {
      marker->Name = Text(english, "Ağır Top", "Heavy Cannon");
      marker->ModelKey = "HeavyCannon";
      marker->SpriteIndex = classSprite;
    } else if (kind == "node") {
      marker->Name = std::string(Frontier::FrontierRules::NodeTitle(site.Class, english)) +
                     std::string(Text(english, " Düğümü", " Node"));
      marker->ModelKey = NodeModel(site.Class);
      marker->SpriteIndex = classSprite;
    }
    markers.push_back(std::move(marker));
  }
  return markers;
}

void FrontierTargets::AddHomeMarkers(std::vector<MarkerRef>& markers, const FrontierMarkerSource& source) {
  // Without a document the method returns before erasing, so the markers of the last build stay on
  // the map.
  if (!source.state) return;
  const Core::TestWorldState& state = *source.state;
  // This family is recognised by Kind rather than by Tag. Linked expeditions carry the kind
  // "test-fleet" as well, so they are cleared here together with the colonies' own marches.
  RemoveWhere(markers, [](const Marker& marker) {
    return marker.Kind == "bot" || marker.Kind == "test-player" || marker.Kind == "test-fleet";
  });
  const bool english = source.english;
  // Read once, so every cosmetic in this build is judged at the same second. The marches receive
  // the clock itself instead, because their position is worked out from it.
  const int64_t now = WholeSeconds(source);
  const Core::TestColony* player = FrontierPlayer(source.state, source.homeColonyId);
  // A viewer without a colony or an alliance is passed on as an empty alliance.
  const std::string viewerAlliance = player ? player->Alliance.value_or("") : "";
  int skipped = 0;

  for (size_t i = 0; i < state.Colonies.size(); ++i) {
    const Core::TestColony& colony = state.Colonies[i];
    // Leaving the loop here drops the colony's march as well, and the pair counts as one skip.
    if (!OnMap(colony.X, colony.Y)) {
      ++skipped;
      continue;
    }
    const WorldMarkerRelation177 relation =
        WorldMarkerIdentity177::Relation(&colony, source.homeColonyId, viewerAlliance);
    const Engine::Color colour = WorldMarkerIdentity177::ColorFor(relation);
    // The name may be unknown even when the colony has an alliance. It then becomes empty, and the
    // label shows the colony name alone.
    const std::string allianceName =
        WorldMarkerIdentity177::AllianceName(&colony, source.allianceNames, source.membership, source.directory)
            .value_or("");
    const std::string id = colony.Id.value_or("");
    const std::string name = colony.Name.value_or("");

    auto marker = std::make_shared<Marker>();
    marker->Kind = colony.IsBot ? "bot" : "test-player";
    marker->Tag = "colony:" + id;
    // The id is the colony's index in this document, so it is meaningful just against the same
    // Colonies order. A march shares the index of its colony.
    marker->Id = static_cast<int32_t>(i);
    marker->CosmeticCentre = CosmeticActive(state, colony.Id, "Centre", now);
    marker->Name = WorldMarkerIdentity177::Label(name, allianceName);
    marker->PlayerName205 = name;
    marker->AllianceName205 = allianceName;
    marker->Level = CommandCenterLevel(&colony);
    marker->Position = {static_cast<float>(colony.X), static_cast<float>(colony.Y)};
    marker->SpriteIndex = 3;
    marker->WorldSize = 4;
    marker->Color = colour;
    marker->Relation177 = relation;
    markers.push_back(std::move(marker));

    if (!colony.March) continue;
    // The march has its own coordinates and is checked apart from its colony. When it lies off the
    // map, the colony marker pushed above remains.
    if (!OnMap(colony.March->X, colony.March->Y)) {
      ++skipped;
      continue;
    }
    const std::string mission = HomeMission(&*colony.March, english);
    auto march = std::make_shared<Marker>();
    march->Kind = "test-fleet";
    march->Tag = "home-fleet:" + id;
    march->Id = static_cast<int32_t>(i);
    march->March = std::make_shared<WorldMarchPresentation>(WorldMarchPresentation::FromMarch(
        colony, *colony.March, relation == WorldMarkerRelation177::Own, source.clock, mission, Picker(english)));
    march->CosmeticTrail = CosmeticActive(state, colony.Id, "March", now);
    march->Name = name + " · " + mission;
    // The place comes from the presentation, which has the clock, and not from the X and Y stored
    // in the march.
    march->Position = march->March->Position();
    march->Color = colour;
    march->Relation177 = relation;
    markers.push_back(std::move(march));
  }

  for (const Core::ColonyExpedition& expedition : state.Expeditions) {
    // Finished expeditions and carriers without a march are normal entries with nothing to draw,
    // so they are passed over without counting as skipped.
    if (expedition.Complete || !expedition.Carrier || !expedition.Carrier->March) continue;
    const Core::TestColony& carrier = *expedition.Carrier;
    // The carrier's own place and its march's place must both lie on the map, since the
    // presentation is built from the two together.
    if (!OnMap(carrier.X, carrier.Y) || !OnMap(carrier.March->X, carrier.March->Y)) {
      ++skipped;
      continue;
    }
    // Stays -1 when no colony in the document has the owner's id, and that value also becomes the
    // marker's Id.
    int32_t ownerIndex = -1;
    for (size_t i = 0; i < state.Colonies.size(); ++i)
      if (state.Colonies[i].Id == expedition.Owner) {
        ownerIndex = static_cast<int32_t>(i);
        break;
      }
    // Gives the relation and cosmetic lookups a colony to read when the owner is not in the
    // document. It holds nothing but the owner's id, and it must be a named local because the
    // reference below may bind to it.
    Core::TestColony absent;
    absent.Id = expedition.Owner;
    const Core::TestColony& owner = ownerIndex >= 0 ? state.Colonies[static_cast<size_t>(ownerIndex)] : absent;
    const WorldMarkerRelation177 relation =
        WorldMarkerIdentity177::Relation(&owner, source.homeColonyId, viewerAlliance);
    // The empty test keeps a viewer without a colony from owning an expedition whose Owner is
    // blank too.
    const bool own = !source.homeColonyId.empty() && expedition.Owner == source.homeColonyId;
    // Slots count from 0 and captions from 1, so slot 1 reads as fleet 2. Widening before the
    // addition keeps the largest 32-bit slot from overflowing.
    const std::string fleet = std::to_string(static_cast<int64_t>(expedition.Order.Slot) + 1);
    const std::string mission = HomeMission(&*carrier.March, english);
    const std::string caption = std::string(Text(english, "Filo ", "Fleet ")) + fleet + " · " + mission;

    auto marker = std::make_shared<Marker>();
    marker->Kind = "test-fleet";
    // Route builds the same "linked:" string from the order id to find the expedition again, so a
    // change here must be made there too.
    marker->Tag = "linked:" + expedition.Order.Id;
    marker->Id = ownerIndex;
    marker->March = std::make_shared<WorldMarchPresentation>(
        WorldMarchPresentation::FromMarch(carrier, *carrier.March, own, source.clock, caption, Picker(english)));
    // The trail belongs to the owner, so the lookup uses the owner's id and not the carrier's.
    marker->CosmeticTrail = CosmeticActive(state, owner.Id, "March", now);
    marker->Name =
        carrier.Name.value_or("") + std::string(Text(english, " · Filo ", " · Fleet ")) + fleet + " · " + mission;
    marker->Position = marker->March->Position();
    marker->Color = WorldMarkerIdentity177::ColorFor(relation);
    marker->Relation177 = relation;
    markers.push_back(std::move(marker));
  }
  LogSkipped(skipped, "colonies or marches");
}

void FrontierTargets::RefreshFrontierSpawns(std::vector<MarkerRef>& markers, const FrontierMarkerSource& source) {
  // A document without a frontier part leaves the list alone, harvest markers included, even
  // though HarvestFields is stored outside that part.
  if (!source.state || !source.state->Frontier) return;
  const Core::TestWorldState& state = *source.state;
  // Spawn and field ids are used as tags unchanged, so they must start with these prefixes: this
  // removal and Route both recognise the family by them.
  RemoveWhere(markers, [](const Marker& marker) {
    return StartsWith(marker.Tag, "frontier-") || StartsWith(marker.Tag, "harvest:");
  });
  const bool english = source.english;
  const int32_t cc = CommandCenterLevel(FrontierPlayer(source.state, source.homeColonyId));
  const int64_t now = WholeSeconds(source);
  int skipped = 0;

  for (const Core::FrontierSpawn& spawn : state.Frontier->Spawns) {
    if (spawn.ResourceEncounter208 || !FrontierTargetVisible208(state, &spawn, now)) continue;
    // The limit is inclusive and applies to creatures alone. With a centre of level 4, a level 4
    // creature shows and a level 5 one does not, while a colossal of level 30 does.
    if (spawn.Kind == "creature" && spawn.Level > cc) continue;
    if (!OnMap(spawn.X, spawn.Y)) {
      ++skipped;
      continue;
    }
    auto marker = std::make_shared<Marker>();
    if (spawn.Kind == "resource") {
      const std::string resource = spawn.Resource.value_or("");
      marker->Kind = "resource";
      marker->Name = WorldTexts::ResourceSiteTitle208(resource, english, ResourceTitleOf(source, resource));
      marker->ModelKey = CampModel(resource);
      marker->SpriteIndex = resource == "Water" || resource == "Ionex" ? 5 : 6;
      marker->WorldSize = 2.5f;
      marker->Color = SpawnResourceColour(resource);
    } else {
      const bool colossal = spawn.Kind == "colossal";
      marker->Kind = "npc";
      marker->Name = colossal ? "Colossal" : std::string(Text(english, "Yaratık", "Creature"));
      marker->ModelKey = WorldCreatureArt::ModelKey(colossal, spawn.Level);
      marker->SpriteIndex = 15;
      marker->WorldSize = colossal ? 5 : 3;
      marker->Color = CreatureColour;
    }
    marker->Tag = spawn.Id;
    marker->Level = spawn.Level;
    marker->Position = {static_cast<float>(spawn.X), static_cast<float>(spawn.Y)};
    markers.push_back(std::move(marker));
  }

  // Harvest fields skip the visibility and level rules above; a place on the map is enough. A
  // paused one keeps its marker and just changes colour.
  for (const Core::HarvestMarker& field : state.HarvestFields) {
    if (!OnMap(field.X, field.Y)) {
      ++skipped;
      continue;
    }
    auto marker = std::make_shared<Marker>();
    marker->Kind = "resource";
    marker->Tag = field.Id;
    marker->Level = field.Level;
    marker->Name =
        std::string(Text(english, "Birlik Hasadı · ", "Alliance Harvest · ")) + ResourceTitleOf(source, field.Resource);
    marker->Position = {static_cast<float>(field.X), static_cast<float>(field.Y)};
    marker->ModelKey = CampModel(field.Resource);
    marker->SpriteIndex = 6;
    marker->WorldSize = 5;
    marker->Color = field.Paused ? PausedColour : HarvestColour;
    markers.push_back(std::move(marker));
  }
  LogSkipped(skipped, "spawns or harvest fields");
}

void FrontierTargets::AddSalvageMarkers207(std::vector<MarkerRef>& markers, const Core::TestWorldState* state,
                                           int64_t now, bool english) {
  // The old debris goes before the document is consulted, so unlike the other builders this one
  // clears its family even when the state is null.
  RemoveWhere(markers, [](const Marker& marker) { return marker.Kind == "debris"; });
  for (const Server::SalvageTarget207& target : Server::SalvageClient207::Targets(state, now)) {
    const Core::WorldCoordinate cell = target.Coordinate();
    if (!cell.IsValid()) continue;
    auto marker = std::make_shared<Marker>();
    marker->Kind = "debris";
    marker->Id = target.Id();
    marker->Tag = target.Key();
    marker->Name = Text(english, "Enkaz", "Debris");
    marker->ModelKey = "RockCluster";
    // The coordinate names a whole cell, and the half puts the marker in its middle: cell 10
    // becomes 10.5.
    marker->Position = {static_cast<float>(cell.X()) + 0.5f, static_cast<float>(cell.Y()) + 0.5f};
    marker->WorldSize = 2.5f;
    marker->Color = DebrisColour;
    markers.push_back(std::move(marker));
  }
}

// The order of the tests matters because the families overlap: a linked expedition is also a
// "test-fleet", and a harvest field is also a "resource". The specific tag must be tried before
// the general kind.
FrontierTargetRoute FrontierTargets::Route(const Marker& marker, const Core::TestWorldState* state,
                                           std::string_view homeColonyId, const Frontier::FrontierLayout& layout) {
  using Slot = FrontierTargetRoute::Slot;
  const std::string& tag = marker.Tag;
  // Debris is decided by Kind and is not looked up in the document, so a tag whose salvage has
  // gone still opens the card.
  if (marker.Kind == "debris") return {Slot::SalvageDispatch, tag};
  if (StartsWith(tag, "harvest:")) {
    if (state)
      for (const Core::HarvestMarker& field : state->HarvestFields)
        if (field.Id == tag) return {Slot::HarvestMarker, tag};
    // A tag with the harvest prefix ends here. A field that has left the document, or a missing
    // document, leads nowhere instead of trying the later rules.
    return {};
  }
  if (StartsWith(tag, "pvp:")) return {Slot::PvpMissions, tag};
  // An expedition of another player, or any at all without a home colony, finds no match here and
  // falls through to the fleet rule, which selects it as an ordinary world target.
  if (StartsWith(tag, "linked:") && state && !homeColonyId.empty())
    for (const Core::ColonyExpedition& expedition : state->Expeditions)
      if (expedition.Owner == homeColonyId && "linked:" + expedition.Order.Id == tag)
        return {Slot::LinkedMissions, tag};
  if (marker.Kind == "bot" || marker.Kind == "test-player" || marker.Kind == "test-fleet")
    return {Slot::WorldTarget, tag};
  if (StartsWith(tag, "frontier-")) return {Slot::FrontierSpawn, tag};

  const Frontier::FrontierSite* site = layout.Find(tag);
  if (!site) return {};
  // A gun has no screen of its own and opens the first centre in the layout. A layout without a
  // centre gives no route.
  if (site->Kind == "gun") {
    for (const Frontier::FrontierSite& centre : layout.Sites())
      if (centre.Kind == "centre") return {Slot::StrategicSite, centre.Id};
    return {};
  }
  if (site->Kind == "hq-site" || site->Kind == "node" || site->Kind == "castle" || site->Kind == "signal" ||
      site->Kind == "centre")
    return {Slot::StrategicSite, site->Id};
  if (site->Kind == "settlement") return {Slot::SettlementSite, site->Id};
  return {};
}

// The name doubles as the label Open hands to the context, which puts it in the log line when a
// hook throws.
std::string_view FrontierTargets::SlotName(FrontierTargetRoute::Slot slot) {
  using Slot = FrontierTargetRoute::Slot;
  switch (slot) {
    case Slot::SalvageDispatch:
      return "ShowSalvageDispatch207";
    case Slot::HarvestMarker:
      return "ShowHarvestMarker";
    case Slot::PvpMissions:
      return "ShowPvpMissions";
    case Slot::LinkedMissions:
      return "ShowLinkedMissions";
    case Slot::WorldTarget:
      return "SelectWorldTarget";
    case Slot::FrontierSpawn:
      return "ShowFrontierSpawn";
    case Slot::StrategicSite:
      return "DrawStrategicSite";
    case Slot::SettlementSite:
    case Slot::None:
      break;
  }
  return {};
}

void FrontierTargets::Open(const FrontierTargetRoute& route, HudContext& context,
                           const std::function<void(const std::string& siteId)>& settlementCard) {
  using Slot = FrontierTargetRoute::Slot;
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  const std::string_view name = SlotName(route.slot);
  switch (route.slot) {
    case Slot::SalvageDispatch:
      context.Call(name, hooks.ShowSalvageDispatch207, route.key);
      return;
    case Slot::HarvestMarker:
      context.Call(name, hooks.ShowHarvestMarker, route.key);
      return;
    case Slot::PvpMissions:
      // This hook takes no argument, so the route's key is dropped.
      context.Call(name, hooks.ShowPvpMissions);
      return;
    case Slot::LinkedMissions:
      context.Call(name, hooks.ShowLinkedMissions, route.key);
      return;
    case Slot::WorldTarget:
      context.Call(name, hooks.SelectWorldTarget, route.key);
      return;
    case Slot::FrontierSpawn:
      context.Call(name, hooks.ShowFrontierSpawn, route.key, true);
      return;
    case Slot::StrategicSite:
      context.Call(name, hooks.DrawStrategicSite, route.key);
      return;
    case Slot::SettlementSite:
      // The label is written out because SlotName is empty for this slot, and the callback comes
      // from the caller and not from the hooks.
      context.Call("SettlementSiteCard", settlementCard, route.key);
      return;
    case Slot::None:
      return;
  }
}

void FrontierTargets::AimFrontierTarget(WorldAtlasGraphic& view, float x, float y, float zoom,
                                        std::optional<float> cardTop) {
  // Focusing first leaves the target centred whichever way the method ends; the steps below just
  // refine it.
  view.Focus(x, y, zoom);
  WorldAtlasScene* stage = view.Scene();
  if (!stage || !cardTop || !std::isfinite(*cardTop)) return;
  // A card top of 419 lifts the view by 159.5, one of 300 by 100. At 100 or less the result is
  // zero or negative, and the view stays where it is.
  const float lift = std::max(0.0f, (*cardTop - 100) / 2);
  if (lift <= 0) return;
  // The lift is a screen distance, and the stage converts it to a ground distance. The second
  // Focus starts from the original x and y, so it replaces the first one and does not add to it.
  const Engine::Vector2 delta = stage->PanDelta({0, -lift});
  view.Focus(x + delta.x, y + delta.y, zoom);
}

int32_t FrontierTargets::CommandCenterLevel(const Core::TestColony* colony) {
  if (!colony) return 1;
  const int32_t* level = colony->Buildings.Find("CommandCenter");
  // A stored level is returned as it is, with no lower limit applied.
  return level ? *level : 1;
}

std::string FrontierTargets::HomeMission(const Core::TestMarch* march, bool english) {
  const auto pick = [english](std::string_view turkish, std::string_view englishText) {
    return std::string(english ? englishText : turkish);
  };
  if (!march) return pick("Hazır", "Ready");
  const std::string phase = march->Phase.value_or("");
  const std::string kind = march->Kind.value_or("");
  // Phase is tested before kind, so an attack on its way back reads "Returning" and not
  // "Travelling to attack". The kind decides just when no listed phase matches, as with
  // "outbound".
  if (phase == "returning") return pick("Dönüş", "Returning");
  if (phase == "garrison") return pick("Garnizonda", "Garrisoned");
  if (phase == "building") return pick("HQ inşa desteği", "Supporting HQ construction");
  if (phase == "harvest-wait") return pick("Hasat sırası bekliyor", "Waiting to harvest");
  if (phase == "rally-wait") return pick("Rally hazırlanıyor", "Rally forming");
  if (phase == "rally-arrived") return pick("Rally bekleniyor", "Waiting for rally");
  if (phase == "gathering") return pick("Kaynak topluyor", "Gathering resources");
  if (phase == "combat" || phase == "defending") return pick("Çatışmada", "In combat");
  if (kind == "frontier-strategic") return pick("Birlik görevine gidiyor", "Travelling to alliance mission");
  if (kind == "attack" || kind == "frontier-hunt" || kind == "frontier-rally")
    return pick("Saldırı yolunda", "Travelling to attack");
  // Catches gathering marches under way, and likewise a march with neither kind nor phase.
  return pick("Kaynağa gidiyor", "Travelling to resource");
}

// The pointer leads into the document's Colonies vector, so it must not be kept beyond the
// document or past a change to that vector.
const Core::TestColony* FrontierTargets::FrontierPlayer(const Core::TestWorldState* state,
                                                        std::string_view homeColonyId) {
  if (!state || homeColonyId.empty()) return nullptr;
  for (const Core::TestColony& colony : state->Colonies)
    if (colony.Id && *colony.Id == homeColonyId) return &colony;
  return nullptr;
}

}  // namespace QuarnHalvane::UI
