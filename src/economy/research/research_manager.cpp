/*
 * Runs research in up to two lanes, from the start check and the payment through timed work to
 * lasting production modifiers. The state is the completed level per research id, the two lane
 * jobs and the time up to which energy has been settled. Starting and speeding up both settle
 * first and complete finished jobs second: an uncovered stretch moves a job's end back, so
 * completing first could finish it too early. Completion stores the level and publishes its
 * effects under a source named after the research, where a newer definition takes over from the
 * one it replaces. While RemoteAuthorityHolds answers true, settling and completing do nothing
 * here.
 */
#include "economy/research/research_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/production/energy_cut_order.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Economy {

using Core::ResearchDefinition;
using Core::ResearchGateGroup;
using Core::ResearchLevelData;
using Core::ResearchPrerequisite;

namespace {

constexpr int64_t MaxTimestamp = std::numeric_limits<int64_t>::max();

// Stops at MaxTimestamp instead of overflowing, which is undefined for signed numbers. The test
// subtracts from the maximum so that it cannot overflow itself. Only growth is capped; SettleUpTo
// passes a positive delta.
int64_t SaturatingAdd(int64_t value, int64_t delta) {
  if (delta > 0 && value > MaxTimestamp - delta) return MaxTimestamp;
  return value + delta;
}

// Keeps one entry per key, in order of first appearance: two levels giving 0.05 for the same key
// become one entry of 0.10.
void AddEffect(ResearchManager::EffectList& list, const ResearchManager::ResearchEffectKey& key, float value) {
  for (auto& [existing, sum] : list) {
    if (existing == key) {
      sum += value;
      return;
    }
  }
  list.emplace_back(key, value);
}

}  // namespace

// Empty for an idle lane, as is EventKey.
std::string ResearchJob::Id() const {
  return Research ? std::string(ResearchManager::ModifierSourcePrefix) + EventKey() : std::string();
}

// Built from id, target level and start, such as "lab:3:1000". Settling, speeding up and rescaling
// move only the end, so the key stays the same for the whole life of a job.
std::string ResearchJob::EventKey() const {
  if (!Research) return {};
  return fmt::format("{0}:{1}:{2}", Research->id, TargetLevel, Countdown.StartTimestamp());
}

size_t ResearchManager::ResearchEffectKeyHash::operator()(const ResearchEffectKey& key) const {
  const int32_t resourceHash =
      key.ResourceId.empty() ? 0 : static_cast<int32_t>(std::hash<std::string>{}(key.ResourceId));
  // The last multiplication is done on unsigned numbers, where overflow wraps around; on int32_t
  // it would be undefined.
  const uint32_t mixed = static_cast<uint32_t>((resourceHash ^ (static_cast<int32_t>(key.Target) * 397))) * 397u;
  return static_cast<size_t>(static_cast<uint32_t>(key.Scope.ScopeHash()) ^ mixed);
}

// Buildings is the one collaborator that may be null; every building level then reads as 0. The
// clock is read only after the null checks have passed.
ResearchManager::ResearchManager(const Core::GameDatabase* database, Core::GameClock* clock,
                                 ResourceInventory* inventory, ProductionSystem* productionSystem,
                                 const BuildingManager* buildings)
    : database(database), clock(clock), inventory(inventory), productionSystem(productionSystem), buildings(buildings) {
  if (!database) throw Engine::ArgumentNullError("database");
  if (!clock) throw Engine::ArgumentNullError("clock");
  if (!inventory) throw Engine::ArgumentNullError("inventory");
  if (!productionSystem) throw Engine::ArgumentNullError("productionSystem");
  jobs[0].Slot = 0;
  jobs[1].Slot = 1;
  energySettleTime = clock->Now();
}

ResearchManager::~ResearchManager() = default;

void ResearchManager::AttachEnergy(std::function<EnergyDistributionResult()> hook) {
  distribution = std::move(hook);
  // Moves the settle point to now, so the new hook is not asked to judge time that passed before
  // it was attached.
  energySettleTime = clock->Now();
}

// ---------------------------------------------------------------------------------------------
// Levels and the catalogue.

int32_t ResearchManager::StoredLevel(const ResearchDefinition* research) const {
  if (!research) return 0;
  // Looks up without inserting, so asking about a research never adds an entry that would end up
  // in the save.
  const auto found = completedLevels.find(research->id);
  return found == completedLevels.end() ? 0 : found->second;
}

// Carries progress over in proportion, rounded down: level 3 of 5 in the previous definition
// becomes floor(3 x 4 / 5) = 2 of 4. It reads the stored level of the direct predecessor only, so
// it does not follow a longer chain of definitions.
int32_t ResearchManager::MigratedLevel(const ResearchDefinition* research) const {
  if (!research || !research->previousDefinition) return 0;
  const ResearchDefinition* previous = research->previousDefinition;
  if (previous->MaxLevel() == 0) return 0;
  const double carried = std::floor(static_cast<double>(StoredLevel(previous)) * research->MaxLevel() /
                                    static_cast<double>(previous->MaxLevel()));
  return static_cast<int32_t>(std::clamp(carried, 0.0, static_cast<double>(research->MaxLevel())));
}

int32_t ResearchManager::GetLevel(const ResearchDefinition* research) const {
  if (!research) return 0;
  // The larger one counts, not the sum. With 2 migrated and nothing stored, the next level to
  // research is 3, and completing it stores 3.
  return std::max(StoredLevel(research), MigratedLevel(research));
}

const std::vector<const ResearchDefinition*>& ResearchManager::All() const { return database->Research(); }

int32_t ResearchManager::T10ProtocolStage() const {
  return std::clamp(GetLevel(database->GetResearch(T10ProtocolId)), 0, T10ProtocolStages);
}

bool ResearchManager::HasReglCatalogue() const {
  return std::any_of(All().begin(), All().end(), [](const ResearchDefinition* research) {
    return research && research->catalogueVersion == ResearchDefinition::CurrentCatalogueVersion;
  });
}

// An older entry is archived only once the database also holds a current one. A database made up
// purely of older entries therefore stays playable.
bool ResearchManager::IsArchived(const ResearchDefinition* research) const {
  return research && research->catalogueVersion != ResearchDefinition::CurrentCatalogueVersion && HasReglCatalogue();
}

// The link is stored on the newer definition, so finding it from the older one takes a scan; the
// first match in database order wins.
const ResearchDefinition* ResearchManager::ReplacementFor(const ResearchDefinition* research) const {
  if (!research) return nullptr;
  for (const ResearchDefinition* candidate : All())
    if (candidate && candidate->previousDefinition == research) return candidate;
  return nullptr;
}

// Levels count from 1, and reaching one keeps the effects of those below it, so the values are
// summed. The research must not be null. Levels that are not multiplicative contribute nothing
// here.
void ResearchManager::AddLevels(const ResearchDefinition* research, int32_t upTo, EffectList& into) const {
  const int32_t last = std::min(upTo, research->MaxLevel());
  for (int32_t n = 1; n <= last; ++n) {
    const ResearchLevelData* level = research->GetLevel(n);
    if (!level || !level->isMultiplicative) continue;
    ResearchEffectKey key{level->target, level->resourceFilter ? level->resourceFilter->id : std::string(),
                          level->scope};
    AddEffect(into, key, level->value);
  }
}

ResearchManager::EffectList ResearchManager::AccumulatedEffects(const ResearchDefinition* research) const {
  EffectList effects;
  if (!research) return effects;
  if (research->enabledInCurrentPhase) AddLevels(research, GetLevel(research), effects);
  const ResearchDefinition* previous = research->previousDefinition;
  // Old and new effects are compared per key, not added: if the old definition had earned 0.30 and
  // the new one gives 0.20, the result is 0.30. An effect that only the old one had is carried
  // over, with a negative sum raised to 0.
  if (previous && previous->enabledInCurrentPhase) {
    EffectList earned;
    AddLevels(previous, StoredLevel(previous), earned);
    // A migrated player keeps at least what the old definition had given.
    for (const auto& entry : earned) {
      auto existing =
          std::find_if(effects.begin(), effects.end(), [&](const auto& mine) { return mine.first == entry.first; });
      if (existing == effects.end())
        effects.emplace_back(entry.first, std::max(0.0f, entry.second));
      else
        existing->second = std::max(existing->second, entry.second);
    }
  }
  return effects;
}

// Publishes the whole effect set of one research. ReplaceSource swaps everything under the source
// name, so calling this again does not stack bonuses.
void ResearchManager::ApplyModifier(const ResearchDefinition* research) {
  if (!research) return;
  ModifierService& modifiers = productionSystem->ModifierService();
  const std::string source = ModifierSourcePrefix + research->id;
  // A replaced research must publish nothing itself, since its replacement already carries what it
  // earned. A disabled research still goes on when it has a predecessor, whose effects it may have
  // to carry.
  if (ReplacementFor(research) || (!research->enabledInCurrentPhase && !research->previousDefinition)) {
    modifiers.RemoveBySource(source);
    return;
  }
  const EffectList effects = AccumulatedEffects(research);
  // The predecessor's effects are already contained in the list above; left in place, they would
  // count twice.
  if (research->previousDefinition) modifiers.RemoveBySource(ModifierSourcePrefix + research->previousDefinition->id);
  std::vector<Core::ProductionModifier> published;
  for (const auto& [key, value] : effects) {
    // Written as a negated comparison so that not-a-number is dropped together with 0 and negative
    // sums.
    if (!(value > 0)) continue;
    published.push_back(Core::ProductionModifier::Permanent(source, 1.0f + value, key.Target, key.ResourceId,
                                                            Core::ModifierOperation::Additive, key.Scope));
  }
  modifiers.ReplaceSource(source, published);
}

// LoadFromSnapshot sets levels without publishing anything; this turns the stored levels into
// modifiers. A research without a level of its own is included when its predecessor has one,
// because it has to publish the inherited effects.
void ResearchManager::ReapplyAllModifiers() {
  for (const ResearchDefinition* research : All()) {
    if (!research) continue;
    if (GetLevel(research) > 0 || (research->previousDefinition && StoredLevel(research->previousDefinition) > 0))
      ApplyModifier(research);
  }
}

float ResearchManager::GetMultiplier(Core::ModifierTarget target, const Core::ResourceDefinition* resource) const {
  float sum = 0;
  const std::string_view resourceId = resource ? std::string_view(resource->id) : std::string_view();
  for (const ResearchDefinition* research : All()) {
    // The replacement's list already includes the predecessor's effects, so counting both would
    // double them.
    if (!research || ReplacementFor(research)) continue;
    for (const auto& [key, value] : AccumulatedEffects(research)) {
      if (key.Target != target) continue;
      if (key.ResourceId.empty() || key.ResourceId == resourceId) sum += value;
    }
  }
  return 1.0f + sum;
}

int64_t ResearchManager::GetResearchMight() const {
  int64_t might = 0;
  for (const ResearchDefinition* research : All()) {
    if (!research) continue;
    const int32_t last = std::min(GetLevel(research), research->MaxLevel());
    // Starts above the migrated level, because the predecessor is in the same loop and counts its
    // own levels. With 2 migrated and level 4 reached, only levels 3 and 4 add might here.
    for (int32_t n = MigratedLevel(research) + 1; n <= last; ++n) might += research->GetLevel(n)->mightValue;
  }
  return might;
}

// ---------------------------------------------------------------------------------------------
// Lanes.

int32_t ResearchManager::AvailableLanes() const { return secondLaneAvailable && secondLaneAvailable() ? 2 : 1; }

// Looks only at lanes that are open now. A job already running in the second lane is not affected
// when that lane closes, since settling and completing go through both lanes.
const ResearchJob* ResearchManager::FreeJob() const {
  const int32_t lanes = AvailableLanes();
  for (int32_t slot = 0; slot < lanes; ++slot)
    if (!jobs[static_cast<size_t>(slot)].Active()) return &jobs[static_cast<size_t>(slot)];
  return nullptr;
}

// The cast is sound because the job found belongs to this manager, which is not const here.
ResearchJob* ResearchManager::MutableFreeJob() { return const_cast<ResearchJob*>(FreeJob()); }

const ResearchJob* ResearchManager::FindJob(const ResearchDefinition* research) const {
  if (!research) return nullptr;
  for (const ResearchJob& job : jobs)
    if (job.Active() && job.Research == research) return &job;
  return nullptr;
}

// The job that ends first stands for the whole manager in the Active accessors and in
// EnergyStalled. The comparison is strict, so on equal ends the first lane wins. A stalled job in
// the other lane does not show up there.
const ResearchJob* ResearchManager::FirstJob() const {
  const ResearchJob* first = nullptr;
  for (const ResearchJob& job : jobs) {
    if (!job.Active()) continue;
    if (!first || job.Countdown.EndTimestamp() < first->Countdown.EndTimestamp()) first = &job;
  }
  return first;
}

const ResearchDefinition* ResearchManager::ActiveResearch() const {
  const ResearchJob* job = FirstJob();
  return job ? job->Research : nullptr;
}

int32_t ResearchManager::ActiveTargetLevel() const {
  const ResearchJob* job = FirstJob();
  return job ? job->TargetLevel : 0;
}

Core::Countdown ResearchManager::ActiveCountdown() const {
  const ResearchJob* job = FirstJob();
  return job ? job->Countdown : Core::Countdown();
}

bool ResearchManager::EnergyStalled() const {
  const ResearchJob* job = FirstJob();
  return job && job->Stalled;
}

bool ResearchManager::IsResearching() const { return jobs[0].Active() || jobs[1].Active(); }

// Stalled jobs are included: they hold their commitment while they wait for energy.
double ResearchManager::CommittedEnergy() const {
  double sum = 0;
  for (const ResearchJob& job : jobs)
    if (job.Active()) sum += job.Commitment;
  return sum;
}

void ResearchManager::EnergyJobs(std::vector<EnergyConsumer>& out) const {
  for (const ResearchJob& job : jobs) {
    // A job without a commitment asks for no energy and is left out of the list; SettleUpTo
    // accordingly treats it as covered.
    if (!job.Active() || !(job.Commitment > 0)) continue;
    out.emplace_back(job.EnergyId(), EnergyCutOrder::Research, job.Commitment, job.Countdown.StartTimestamp());
  }
}

// Matches by the definition's address and takes the first such building, unlike
// HighestBuildingLevel, which compares ids and looks through all buildings.
int32_t ResearchManager::ResearchCenterLevel() const {
  const Core::BuildingDefinition* centre = database->ResearchCenter();
  if (!centre || !buildings) return 0;
  for (const BuildingInstance* building : buildings->GetAll())
    if (&building->Definition() == centre) return building->Level();
  return 0;
}

int32_t ResearchManager::HighestBuildingLevel(std::string_view buildingId) const {
  if (!buildings) return 0;
  int32_t highest = 0;
  for (const BuildingInstance* building : buildings->GetAll())
    if (building->Definition().id == buildingId) highest = std::max(highest, building->Level());
  return highest;
}

// ---------------------------------------------------------------------------------------------
// The start check.

std::vector<Core::ResourceAmount> ResearchManager::QuotedCost(std::span<const Core::ResourceAmount> basis) const {
  // The start check, the block reason and the payment all take their price from here, so they
  // follow the same rule. Widened to double, the float 0.03 is about 0.0299999993; rounding to six
  // places turns it into 0.03, which the discount would otherwise miss slightly.
  const float share =
      productionSystem->ModifierService().GetAdditive(Core::ModifierTarget::ResearchCostSaving, clock->Now());
  // Clamped before the rounding, so that the float cap reads as 0.03 itself.
  const double saving =
      Engine::RoundHalfToEven(std::clamp(static_cast<double>(share), 0.0, static_cast<double>(MaxCostSaving)), 6);
  return BuildingManager::Discounted(basis, saving);
}

// Without a balance hook the balance is 0, so a level with a special cost cannot be afforded.
int64_t ResearchManager::SpecialBalance(const std::string& currency) const {
  return specialBalance ? specialBalance(currency) : 0;
}

// An invalid option is never met, so inside a group it simply does not count towards the minimum.
// ArePrerequisitesMet, in contrast, skips invalid entries in the plain prerequisite list.
bool ResearchManager::OptionMet(const ResearchPrerequisite& option) const {
  return option.IsValid() && GetLevel(option.research) >= option.RequiredLevel();
}

bool ResearchManager::GroupMet(const ResearchGateGroup& group) const {
  int32_t met = 0;
  for (const ResearchPrerequisite& option : group.options)
    if (OptionMet(option)) ++met;
  return met >= group.Minimum();
}

bool ResearchManager::GroupsMet(std::span<const ResearchGateGroup> groups) const {
  return std::all_of(groups.begin(), groups.end(), [this](const ResearchGateGroup& group) { return GroupMet(group); });
}

bool ResearchManager::ArePrerequisitesMet(const ResearchDefinition* research) const {
  if (!research) return false;
  if (!GroupsMet(research->gateGroups)) return false;
  // Null at the highest level, in which case only the conditions of the research as a whole remain
  // to be checked.
  const ResearchLevelData* next = research->GetLevel(GetLevel(research) + 1);
  if (next && !GroupsMet(next->gateGroups)) return false;
  if (!research->requiredBuildingId.empty() &&
      HighestBuildingLevel(research->requiredBuildingId) < research->requiredBuildingLevel)
    return false;
  for (const ResearchPrerequisite& prerequisite : research->prerequisites)
    if (prerequisite.IsValid() && !OptionMet(prerequisite)) return false;
  return true;
}

// The first failing check decides the reason, so the order is part of the result. The check for
// the highest level must stay ahead of the later ones, which dereference the next level.
ResearchActionResult ResearchManager::CanResearch(const ResearchDefinition* research) const {
  if (!research || !database->GetResearch(research->id)) return ResearchActionResult::UnknownResearch;
  if (!research->enabledInCurrentPhase || IsArchived(research)) return ResearchActionResult::DisabledInCurrentPhase;
  // One answer for two cases: no lane is free, or this research already runs in the other lane.
  // The second must be refused because both jobs would aim at the same level.
  if (!FreeJob() || FindJob(research)) return ResearchActionResult::AlreadyResearching;
  const ResearchLevelData* next = research->GetLevel(GetLevel(research) + 1);
  if (!next) return ResearchActionResult::MaxLevelReached;
  const int32_t centre = ResearchCenterLevel();
  if (centre < research->requiredResearchCenterLevel || centre < next->requiredResearchCenterLevel)
    return ResearchActionResult::ResearchCenterLevelTooLow;
  if (!ArePrerequisitesMet(research)) return ResearchActionResult::PrerequisiteNotMet;
  if (next->specialCost > 0 && SpecialBalance(next->specialCurrency) < next->specialCost)
    return ResearchActionResult::CannotAfford;
  if (!inventory->CanAfford(QuotedCost(next->cost))) return ResearchActionResult::CannotAfford;
  return ResearchActionResult::Success;
}

// Lists options as name, current level and required level, joined by " / ". The leading minimum
// appears only when there are at least two options to choose from.
std::string ResearchManager::GroupText(const ResearchGateGroup& group) const {
  std::string text;
  if (group.options.size() >= 2) text = fmt::format("En az {0}: ", group.Minimum());
  for (size_t i = 0; i < group.options.size(); ++i) {
    const ResearchPrerequisite& option = group.options[i];
    if (i > 0) text += " / ";
    const std::string name = option.research ? option.research->DisplayName() : std::string(MissingDefinitionText);
    text += fmt::format("{0} {1}/{2}", name, GetLevel(option.research), option.RequiredLevel());
  }
  return text;
}

// Lists the centre level and the conditions of ArePrerequisitesMet one by one, met ones included.
// A condition added to one of the two methods has to be added to the other, or the text and the
// start check will disagree.
std::vector<ResearchManager::Requirement> ResearchManager::Requirements(const ResearchDefinition* research,
                                                                        int32_t level) const {
  std::vector<Requirement> requirements;
  if (!research) return requirements;
  const ResearchLevelData* data = research->GetLevel(level);
  const int32_t centre = ResearchCenterLevel();
  // The research and the level may each demand a centre level; the stricter one makes a single
  // row, so 3 and 5 show as 5.
  const int32_t needed = std::max(research->requiredResearchCenterLevel, data ? data->requiredResearchCenterLevel : 0);
  requirements.push_back({fmt::format("Araştırma Merkezi {0}/{1}", centre, needed), centre >= needed});
  if (!research->requiredBuildingId.empty()) {
    const Core::BuildingDefinition* building = database->GetBuilding(research->requiredBuildingId);
    const std::string name = building ? building->DisplayName() : research->requiredBuildingId;
    const int32_t have = HighestBuildingLevel(research->requiredBuildingId);
    requirements.push_back({fmt::format("{0} {1}/{2}", name, have, research->requiredBuildingLevel),
                            have >= research->requiredBuildingLevel});
  }
  for (const ResearchGateGroup& group : research->gateGroups)
    requirements.push_back({GroupText(group), GroupMet(group)});
  if (data)
    for (const ResearchGateGroup& group : data->gateGroups) requirements.push_back({GroupText(group), GroupMet(group)});
  for (const ResearchPrerequisite& prerequisite : research->prerequisites) {
    if (!prerequisite.IsValid()) continue;
    requirements.push_back({fmt::format("{0} {1}/{2}", prerequisite.research->DisplayName(),
                                        GetLevel(prerequisite.research), prerequisite.RequiredLevel()),
                            OptionMet(prerequisite)});
  }
  return requirements;
}

// The text counterpart of CanResearch. Unmet requirements are joined into one text with a line
// each, and costs are looked at only when nothing else is in the way. Null also gives an empty
// text, so empty alone does not prove that a start is possible.
std::string ResearchManager::BlockReason(const ResearchDefinition* research) const {
  if (!research) return {};
  if (IsArchived(research)) return ArchivedText;
  if (!research->enabledInCurrentPhase) return research->unavailableReason;
  const int32_t level = GetLevel(research);
  if (level >= research->MaxLevel()) return MaxLevelText;
  if (FindJob(research)) return RunningText;
  if (!FreeJob()) return AvailableLanes() == 2 ? BothLanesFullText : LaneFullText;
  std::string unmet;
  for (const Requirement& requirement : Requirements(research, level + 1)) {
    if (requirement.Met) continue;
    if (!unmet.empty()) unmet += '\n';
    unmet += requirement.Text;
  }
  if (!unmet.empty()) return unmet;
  // Used without a null check because the level was found to be below MaxLevel above.
  const ResearchLevelData* next = research->GetLevel(level + 1);
  if (next->specialCost > 0 && SpecialBalance(next->specialCurrency) < next->specialCost)
    return fmt::format("{0} {1} gerekiyor.", next->specialCost, next->specialCurrency);
  if (!inventory->CanAfford(QuotedCost(next->cost))) return CannotAffordText;
  return {};
}

// ---------------------------------------------------------------------------------------------
// Jobs.

bool ResearchManager::TryStartResearch(const ResearchDefinition* research) {
  // Brings the state up to now before anything is checked. Settling may move a job's end back, and
  // completing may free a lane or raise the very level this start builds on.
  productionSystem->Tick();
  const int64_t now = clock->Now();
  SettleUpTo(now);
  CompleteFinished();
  if (CanResearch(research) != ResearchActionResult::Success) return false;

  const int32_t target = GetLevel(research) + 1;
  const ResearchLevelData& level = *research->GetLevel(target);
  const bool special = level.specialCost > 0;
  // Refused before the resources are touched, so there is nothing to give back.
  if (special && !specialSpend) return false;
  // Both payments or neither: the resources are taken first, since they can be given back.
  const std::vector<Core::ResourceAmount> cost = QuotedCost(level.cost);
  if (!inventory->TrySpend(cost)) return false;
  if (special && !specialSpend(level.specialCurrency, level.specialCost)) {
    // Given back with ForceAdd because Add stops at capacity. With 150 stored over a capacity of
    // 100 and a cost of 30, Add would find no room at 120 and the 30 would be lost.
    for (const Core::ResourceAmount& line : cost)
      if (line.IsValid() && line.amount > 0) inventory->ForceAdd(line.resource, line.amount);
    return false;
  }

  // Used unchecked because CanResearch has already found a free lane.
  ResearchJob& job = *MutableFreeJob();
  job.Research = research;
  job.TargetLevel = target;
  // The duration is fixed with the speed in force now; a later change of speed reaches the running
  // job through RescaleRemainingResearch.
  job.Countdown =
      Core::Countdown::StartingNow(clock, productionSystem->ModifierService().ScaleDuration(
                                              level.durationSeconds, Core::ModifierTarget::ResearchSpeed, now));
  job.Commitment = EnergyCommitmentTables::ForResearch(
      std::max(research->requiredResearchCenterLevel, level.requiredResearchCenterLevel));
  job.Stalled = false;
  // Settling usually has done this already, but it returns early under remote authority. Without
  // this line a later settle could charge the new job for time before it started.
  energySettleTime = now;
  // Runs last because the energy id and the commitment are read from the filled job. The start
  // does not depend on the outcome; a job left without energy stalls at a later settle.
  if (automation) automation->TryMakeRoom(job.EnergyId(), job.EnergyId(), job.Commitment);
  researchChanged.Raise();
  return true;
}

// Judges the whole stretch since the last settle by one energy distribution. A covered job reports
// its work; an uncovered one has its end moved back by the length of the stretch. Settled at 1000
// and called with 1060, a stalled job due at 1300 becomes due at 1360. Time that is not after the
// settle point changes nothing, so repeated calls do not charge twice.
void ResearchManager::SettleUpTo(int64_t timestamp) {
  if (RemoteAuthorityHolds() || timestamp <= energySettleTime) return;
  const int64_t from = energySettleTime;
  // Set before the hook and the events run, so a nested call with the same time returns at once.
  energySettleTime = timestamp;
  std::optional<EnergyDistributionResult> result;
  if (distribution) result = distribution();
  bool flipped = false;
  for (ResearchJob& job : jobs) {
    if (!job.Active()) continue;
    const bool covered = !result || !(job.Commitment > 0) || result->Covers(job.EnergyId(), job.Commitment);
    // Equal values mean the flag is out of date: stalled but now covered, or running but now
    // uncovered.
    if (job.Stalled == covered) flipped = true;
    job.Stalled = !covered;
    const int64_t start = job.Countdown.StartTimestamp();
    const int64_t end = job.Countdown.EndTimestamp();
    if (covered) {
      // Clipped to the job's own span: for a stretch of 1000 to 1060 and a job ending at 1040, the
      // work reported is 1000 to 1040.
      const int64_t workFrom = std::max(from, start);
      const int64_t workTo = std::min(timestamp, end);
      if (workTo > workFrom) workProgressed.Raise(job.EventKey(), workFrom, workTo);
    } else {
      job.Countdown = Core::Countdown(start, SaturatingAdd(end, timestamp - from));
    }
  }
  // Raised once after both lanes are updated, so a handler does not see one lane settled and the
  // other not.
  if (flipped) researchChanged.Raise();
}

bool ResearchManager::CompleteFinished() {
  if (RemoteAuthorityHolds()) return false;
  // Finished lanes are collected first, so production is ticked once, and only if there is
  // something to complete. The tick has to come before ApplyModifier changes the modifiers.
  std::vector<ResearchJob*> due;
  for (ResearchJob& job : jobs)
    if (job.Active() && job.Countdown.IsComplete(*clock)) due.push_back(&job);
  if (due.empty()) return false;
  productionSystem->Tick();
  for (ResearchJob* job : due) {
    const ResearchDefinition* research = job->Research;
    // Completion never lowers a level, whatever target a damaged save gave the lane.
    int32_t& stored = completedLevels[research->id];
    stored = std::max(stored, std::clamp(job->TargetLevel, 0, research->MaxLevel()));
    ApplyModifier(research);
    // The stored level of an older definition feeds its replacement's migrated level and inherited
    // effects, so the replacement must be published anew. The call above only removes the older
    // one's modifiers in that case.
    if (const ResearchDefinition* replacement = ReplacementFor(research)) ApplyModifier(replacement);
    // Must come before ClearJob, after which the event key is empty and the end time is gone.
    researchCompleted.Raise(job->EventKey(), job->Countdown.EndTimestamp());
    ClearJob(*job);
    if (automation) automation->Release(job->EnergyId());
  }
  researchChanged.Raise();
  return true;
}

// Leaves Slot untouched, since that names the lane and not the job in it.
void ResearchManager::ClearJob(ResearchJob& job) {
  job.Research = nullptr;
  job.TargetLevel = 0;
  job.Countdown = Core::Countdown();
  job.Commitment = 0;
  job.Stalled = false;
}

bool ResearchManager::TrySpeedUp(std::string_view researchId, int32_t target, int64_t startedAt, int64_t seconds) {
  productionSystem->Tick();
  const int64_t now = clock->Now();
  SettleUpTo(now);
  CompleteFinished();
  ResearchJob* found = nullptr;
  // All three values must match, so a request meant for a job that has just finished cannot
  // shorten the one that took its place.
  for (ResearchJob& job : jobs) {
    if (job.Active() && job.Research->id == researchId && job.TargetLevel == target &&
        job.Countdown.StartTimestamp() == startedAt)
      found = &job;
  }
  // A stalled job is not advancing, so its time cannot be bought down.
  if (!found || seconds < 1 || found->Stalled) return false;
  const int64_t end = found->Countdown.EndTimestamp();
  // Never ends before now. With the end at 1000 and now at 900, 60 seconds give 940, while 200
  // seconds give 900 and the job completes in the call below.
  const int64_t newEnd = end - now <= seconds ? now : end - seconds;
  found->Countdown = Core::Countdown(found->Countdown.StartTimestamp(), std::max(now, newEnd));
  CompleteFinished();
  researchChanged.Raise();
  return true;
}

// Changes the remaining time by previous / next: 100 seconds left at speed 1.0 become 80 at 1.25,
// and at 1.5 they become 67, because fractions round up. Factors that are not finite and above 0
// are ignored. Jobs already due at the timestamp keep their end.
void ResearchManager::RescaleRemainingResearch(int64_t timestamp, float previous, float next) {
  if (previous == next || !(previous > 0) || !(next > 0) || !std::isfinite(previous) || !std::isfinite(next)) return;
  for (ResearchJob& job : jobs) {
    if (!job.Active() || job.Countdown.EndTimestamp() <= timestamp) continue;
    // Single precision, product first: the server's result to the second.
    const float product = previous * static_cast<float>(job.Countdown.EndTimestamp() - timestamp);
    const float quotient = product / next;
    const double remaining = std::ceil(static_cast<double>(quotient));
    // Compared as double before the cast, because converting a value that does not fit into
    // int64_t is undefined. The cap also keeps the sum with the timestamp from overflowing.
    const double limit = static_cast<double>(MaxTimestamp - timestamp);
    const int64_t scaled = remaining >= limit ? MaxTimestamp - timestamp : static_cast<int64_t>(remaining);
    job.Countdown = Core::Countdown(job.Countdown.StartTimestamp(), timestamp + scaled);
  }
  researchChanged.Raise();
}

// ---------------------------------------------------------------------------------------------
// Saving.

void ResearchManager::FillRecord(const ResearchJob& job, Core::ResearchJobSaveData& record) {
  // The job must be active, since its research is dereferenced.
  record.ActiveResearchId = job.Research->id;
  record.ActiveTargetLevel = job.TargetLevel;
  record.ActiveStartTimestamp = job.Countdown.StartTimestamp();
  record.ActiveEndTimestamp = job.Countdown.EndTimestamp();
  record.ActiveEnergyCommitment = job.Commitment;
  record.ActiveEnergyStalled = job.Stalled;
}

// The first lane is written into the snapshot itself and the second into an optional record that
// stays empty when the lane is idle. The settle time is not part of the snapshot; LoadFromSnapshot
// takes it as a separate argument.
Core::ResearchSaveData ResearchManager::ToSnapshot() const {
  Core::ResearchSaveData snapshot;
  snapshot.CompletedLevels.insert(completedLevels.begin(), completedLevels.end());
  if (jobs[0].Active()) FillRecord(jobs[0], snapshot);
  if (jobs[1].Active()) {
    snapshot.SecondaryResearch.emplace();
    FillRecord(jobs[1], *snapshot.SecondaryResearch);
  }
  return snapshot;
}

void ResearchManager::LoadLane(ResearchJob& job, const Core::ResearchJobSaveData* record, const ResearchJob& other) {
  if (!record || !record->HoldsJob()) return;
  const std::string& id = *record->ActiveResearchId;
  const ResearchDefinition* research = database->GetResearch(id);
  if (!research) {
    Engine::ReportRepair("[ResearchManager] Active research '" + id +
                         "' is unknown. The job was dropped; its cost is not refunded.");
    return;
  }
  // The same research may not run in both lanes. The first lane is loaded first, so its job is the
  // one that stays.
  if (other.Active() && other.Research == research) return;
  job.Research = research;
  // Taken over unchecked; CompleteFinished limits it to the valid levels when the job ends.
  job.TargetLevel = record->ActiveTargetLevel;
  job.Countdown = Core::Countdown(record->ActiveStartTimestamp, record->ActiveEndTimestamp);
  const double saved = record->ActiveEnergyCommitment;
  // A saved 0 is valid and kept. Only a negative or non-finite value is replaced, by the
  // commitment for the centre level the research requires.
  job.Commitment = std::isfinite(saved) && saved >= 0
                       ? saved
                       : EnergyCommitmentTables::ForResearch(research->requiredResearchCenterLevel);
  job.Stalled = record->ActiveEnergyStalled;
}

// Replaces levels and jobs completely, so a null snapshot leaves a fresh state. No modifiers are
// published here; ReapplyAllModifiers does that.
void ResearchManager::LoadFromSnapshot(const Core::ResearchSaveData* snapshot, std::optional<int64_t> settledAt) {
  completedLevels.clear();
  for (ResearchJob& job : jobs) ClearJob(job);
  // With a settle time from the save, the next SettleUpTo also covers the time since then; without
  // one, settling starts from now.
  energySettleTime = settledAt ? *settledAt : clock->Now();
  if (!snapshot) {
    researchChanged.Raise();
    return;
  }
  for (const auto& [id, level] : snapshot->CompletedLevels) {
    const ResearchDefinition* research = database->GetResearch(id);
    if (!research) {
      Engine::ReportRepair("[ResearchManager] Save holds unknown research '" + id + "'. Skipped.");
      continue;
    }
    // Levels loops run up to the stored level, so a damaged one would stall the game.
    const int32_t clamped = std::clamp(level, 0, research->MaxLevel());
    // Level 12 of a research with 10 levels is reported and loaded as 10, and a negative level as
    // 0.
    if (clamped != level) {
      Engine::ReportRepair(
          fmt::format("[ResearchManager] Save holds level {0} of research '{1}', outside 0..{2}. "
                      "It reads {3}.",
                      level, id, research->MaxLevel(), clamped));
    }
    completedLevels[id] = clamped;
  }
  // Both lanes were cleared above, so the first one loads without a conflict and the second is
  // checked against it.
  LoadLane(jobs[0], snapshot, jobs[1]);
  LoadLane(jobs[1], snapshot->SecondaryResearch ? &*snapshot->SecondaryResearch : nullptr, jobs[0]);
  researchChanged.Raise();
}

}  // namespace QuarnHalvane::Economy
