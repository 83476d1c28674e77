#include "core/save/dssa_battle_receipt.h"

#include <array>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "combat/squad_slot.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

namespace {

using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;

std::optional<std::string> TeamFault(const char* name, const std::vector<SquadSnapshot>& team) {
  if (team.empty() || team.size() > static_cast<std::size_t>(Combat::Squads::SquadSlotCount))
    return fmt::format("{} holds {} squads, not 1 to 5", name, team.size());
  std::array<bool, Combat::Squads::SquadSlotCount> taken{};
  for (std::size_t i = 0; i < team.size(); ++i) {
    const SquadSnapshot& squad = team[i];
    const auto slot = static_cast<int32_t>(squad.Slot);
    if (slot < 0 || slot >= Combat::Squads::SquadSlotCount)
      return fmt::format("{}[{}] stands in slot {}, outside the five", name, i, slot);
    if (taken[static_cast<std::size_t>(slot)])
      return fmt::format("{}[{}] stands in the taken slot {}", name, i, Combat::Squads::SquadSlotName(squad.Slot));
    taken[static_cast<std::size_t>(slot)] = true;
    try {
      squad.Validate();
    } catch (const std::exception& error) {
      return fmt::format("{}[{}]: {}", name, i, error.what());
    }
  }
  return std::nullopt;
}

}  // namespace

int64_t DssaGrantReport::ExperienceGained() const { return Engine::SaturatingAdd(TacticalReports, DirectExperience); }

std::optional<std::string> DssaBattleReceipt::Fault() const {
  if (std::optional<std::string> fault = TeamFault("Players", Players)) return fault;
  if (std::optional<std::string> fault = TeamFault("Enemies", Enemies)) return fault;
  const std::size_t squads = Players.size() + Enemies.size();
  for (std::size_t f = 0; f < Frames.size(); ++f) {
    const ArenaFrame& frame = Frames[f];
    if (!std::isfinite(frame.Time)) return fmt::format("Frames[{}].Time is not a finite number", f);
    for (std::size_t a = 0; a < frame.Attacks.size(); ++a) {
      const ArenaAttack& attack = frame.Attacks[a];
      for (const auto& [member, index] : {std::pair{"Source", attack.Source}, std::pair{"Target", attack.Target}}) {
        if (index < 0 || static_cast<std::size_t>(index) >= squads)
          return fmt::format("Frames[{}].Attacks[{}].{} is {}, outside the {} squads", f, a, member, index, squads);
      }
      if (!std::isfinite(attack.Damage)) return fmt::format("Frames[{}].Attacks[{}].Damage is not finite", f, a);
    }
    const std::pair<const char*, std::size_t> lists[] = {
        {"Health", frame.Health.size()}, {"Robots", frame.Robots.size()}, {"Shields", frame.Shields.size()}};
    for (const auto& [member, size] : lists) {
      if (size != squads) return fmt::format("Frames[{}].{} holds {} entries for {} squads", f, member, size, squads);
    }
    for (std::size_t h = 0; h < frame.Health.size(); ++h) {
      if (!std::isfinite(frame.Health[h])) return fmt::format("Frames[{}].Health[{}] is not finite", f, h);
    }
  }
  return std::nullopt;
}

CheckedDssaReceipt::CheckedDssaReceipt(DssaBattleReceipt read) {
  if (const std::optional<std::string> fault = read.Fault()) {
    Engine::Log::Warning("[Dssa] The battle receipt is not kept: " + *fault + ".");
    return;
  }
  receipt = std::move(read);
}

Engine::Json::Value CheckedDssaReceipt::WriteJson(Engine::Json::Profile profile) const {
  return receipt ? Engine::Json::ToJson(*receipt, profile) : Engine::Json::Value();
}

bool CheckedDssaReceipt::operator==(const CheckedDssaReceipt& other) const {
  return WriteJson(Engine::Json::Profile::Server) == other.WriteJson(Engine::Json::Profile::Server);
}

bool CheckedDssaReceipt::ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  receipt.reset();
  DssaBattleReceipt read;
  Engine::Json::ReadContext own;
  own.LimitBuiltBytes(context.BuiltBytesLeft());
  const bool fits = Engine::Json::FromJson(json, read, own);
  if (!context.Build(own.BuiltBytes())) return false;
  if (!fits || own.HasIssues()) {
    const Engine::Json::ReadIssue issue =
        own.HasIssues() ? own.Issues().front() : Engine::Json::ReadIssue{"", "expected an object"};
    Engine::Log::Warning(fmt::format("[Dssa] The battle receipt is not kept: {}{}{}.", issue.Path,
                                     issue.Path.empty() ? "" : ": ", issue.Message));
    return true;
  }
  *this = CheckedDssaReceipt(std::move(read));
  return true;
}

const Engine::Json::RecordFields<DssaGrantReport>& JsonFields(Engine::Json::Tag<DssaGrantReport>) {
  using D = DssaGrantReport;
  static const auto fields = Engine::Json::RecordFields<D>("DssaGrantReport")
                                 .Field("TacticalReports", &D::TacticalReports)
                                 .Field("XpBottles208", &D::XpBottles208)
                                 .Field("XpRemainder208", &D::XpRemainder208)
                                 .Field("Metal", &D::Metal)
                                 .Field("Crystal", &D::Crystal)
                                 .Field("DirectExperience", &D::DirectExperience)
                                 .Field("LevelledUp", &D::LevelledUp);
  return fields;
}

const Engine::Json::RecordFields<DssaBattleReceipt>& JsonFields(Engine::Json::Tag<DssaBattleReceipt>) {
  using D = DssaBattleReceipt;
  static const auto fields = Engine::Json::RecordFields<D>("DssaBattleReceipt")
                                 .Field("Request", &D::Request)
                                 .Field("Stage", &D::Stage)
                                 .Field("Players", &D::Players)
                                 .Field("Enemies", &D::Enemies)
                                 .Field("Frames", &D::Frames)
                                 .Field("Victory", &D::Victory)
                                 .Field("Reward", &D::Reward);
  return fields;
}

}  // namespace QuarnHalvane::Core
