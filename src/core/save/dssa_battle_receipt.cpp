/*
 * Reads, checks and writes the receipt of a DSSA battle. CheckedDssaReceipt::ReadJson leads the
 * way: the field tables map the record, DssaFrameList reads the frames by hand, and the checking
 * constructor then runs Fault over the result. A receipt that does not fit is logged and dropped
 * while the read around it goes on, but one that overruns the byte budget of the ReadContext fails
 * that read as well.
 */
#include "core/save/dssa_battle_receipt.h"

#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "combat/squad_slot.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

namespace {

using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;

// Gives the first fault of a team as text, or none. The exception by which a squad's Validate
// refuses it is turned into text too, so Fault can hand it on like the others.
std::optional<std::string> TeamFault(const char* name, const std::vector<SquadSnapshot>& team) {
  if (team.empty() || team.size() > static_cast<std::size_t>(Combat::Squads::SquadSlotCount))
    return fmt::format("{} holds {} squads, not 1 to 5", name, team.size());
  std::array<bool, Combat::Squads::SquadSlotCount> taken{};
  for (std::size_t i = 0; i < team.size(); ++i) {
    const SquadSnapshot& squad = team[i];
    const auto slot = static_cast<int32_t>(squad.Slot);
    // This has to come before the lookup in `taken`, which a slot outside the range would index
    // out of bounds.
    if (slot < 0 || slot >= Combat::Squads::SquadSlotCount)
      return fmt::format("{}[{}] stands in slot {}, outside the five", name, i, slot);
    // Squads may come in any order and leave slots empty; only sharing one is a fault. Slots 3 and
    // 0 pass, while 0 and 0 fail at the second squad.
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

using Engine::Json::Array;
using Engine::Json::Value;

// The members of `object` named `names`, by the rule of FindIgnoreCase. The server writes them
// in this order, so each is first looked for in its own place: a frame of ten attacks is read
// with one comparison a member, not a search for each.
template <std::size_t N>
std::array<const Value*, N> Members(const Engine::Json::Object& object, const std::array<std::string_view, N>& names) {
  std::array<const Value*, N> found{};
  const std::size_t size = object.Size();
  const Engine::Json::Member* members = object.begin();
  for (std::size_t i = 0; i < N; ++i) {
    // The quick path needs the exact name at the same position. In a frame without "Time" the
    // other members sit one place early, so each falls back to the search: slower, but with the
    // same result.
    if (i < size && members[i].Name == names[i])
      found[i] = &members[i].Value;
    else
      found[i] = object.FindIgnoreCase(names[i]);
  }
  return found;
}

// A list member of the frame: absent or null is empty; anything but an array does not fit.
template <typename T, typename Read>
bool ReadList(const Value* member, T& into, Read read, Engine::Json::ReadContext& context) {
  if (member == nullptr || member->IsNull()) return true;
  const Array* items = member->TryGetArray();
  // The list's size is charged to the budget before anything is reserved, so an oversized list is
  // refused before it takes memory. Both causes return the same false; the caller tells them apart
  // by asking the context.
  if (items == nullptr || !context.Build(items->size() * sizeof(typename T::value_type))) return false;
  into.reserve(items->size());
  for (const Value& item : *items) {
    if (!read(item, into)) return false;
  }
  return true;
}

// None for an absent member, a value that is not a number, or one outside 32 bits. 2147483648 fits
// the 64-bit read but is refused here, where a bare cast would change its value.
std::optional<int32_t> Int32Of(const Value* value) {
  const std::optional<int64_t> number = value != nullptr && value->IsNumber() ? value->TryGetInt64() : std::nullopt;
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*number);
}

// An absent or null member keeps the default of ArenaAttack, and one of another type fails the
// attack. The attack is appended only after all four members are read, so a failure adds nothing
// to the list.
bool ReadAttack(const Value& json, std::vector<ArenaAttack>& into) {
  const Engine::Json::Object* attack = json.TryGetObject();
  if (attack == nullptr) return false;
  ArenaAttack read;
  static constexpr std::array<std::string_view, 4> Names = {"Source", "Target", "Damage", "Shield"};
  // The bindings follow the order of Names. Source and Target are both integers, so swapping them
  // in one place only would compile and silently turn every attack around.
  const auto [source, target, damage, shield] = Members(*attack, Names);
  if (source != nullptr && !source->IsNull()) {
    const std::optional<int32_t> index = Int32Of(source);
    if (!index) return false;
    read.Source = *index;
  }
  if (target != nullptr && !target->IsNull()) {
    const std::optional<int32_t> index = Int32Of(target);
    if (!index) return false;
    read.Target = *index;
  }
  if (damage != nullptr && !damage->IsNull()) {
    const std::optional<double> amount = damage->IsNumber() ? damage->TryGetDouble() : std::nullopt;
    if (!amount) return false;
    read.Damage = *amount;
  }
  if (shield != nullptr && !shield->IsNull()) {
    const std::optional<bool> held = shield->IsBool() ? shield->TryGetBool() : std::nullopt;
    if (!held) return false;
    read.Shield = *held;
  }
  into.push_back(read);
  return true;
}

// Fills `frame` in place, so a false can leave it half read; the caller must then discard it.
// Nothing is reported here, because the frame's number is known only to the caller.
bool ReadFrame(const Value& json, ArenaFrame& frame, Engine::Json::ReadContext& context) {
  const Engine::Json::Object* object = json.TryGetObject();
  if (object == nullptr) return false;
  static constexpr std::array<std::string_view, 5> Names = {"Time", "Attacks", "Health", "Robots", "Shields"};
  const auto [time, attacks, health, robots, shields] = Members(*object, Names);
  if (time != nullptr && !time->IsNull()) {
    const std::optional<double> at = time->IsNumber() ? time->TryGetDouble() : std::nullopt;
    if (!at) return false;
    frame.Time = *at;
  }
  return ReadList(attacks, frame.Attacks, &ReadAttack, context) &&
         ReadList(
             health, frame.Health,
             [](const Value& item, std::vector<double>& list) {
               // A null entry fails the list, although a null member is accepted. The position of
               // an entry is its squad's number, so skipping one would shift every later squad.
               const std::optional<double> read = item.IsNumber() ? item.TryGetDouble() : std::nullopt;
               if (read) list.push_back(*read);
               return read.has_value();
             },
             context) &&
         ReadList(
             robots, frame.Robots,
             [](const Value& item, std::vector<int32_t>& list) {
               const std::optional<int32_t> read = Int32Of(&item);
               if (read) list.push_back(*read);
               return read.has_value();
             },
             context) &&
         ReadList(
             shields, frame.Shields,
             [](const Value& item, BoolList& list) {
               const std::optional<bool> read = item.IsBool() ? item.TryGetBool() : std::nullopt;
               if (read) list.push_back(*read);
               return read.has_value();
             },
             context);
}

}  // namespace

Engine::Json::Value DssaFrameList::WriteJson(Engine::Json::Profile profile) const {
  return Engine::Json::ToJson(List, profile);
}

bool DssaFrameList::ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  const Array* frames = json.TryGetArray();
  if (frames == nullptr) {
    context.Report("expected an array of frames");
    return false;
  }
  // This charges for the frames themselves; the lists inside each are charged on top by ReadList.
  if (!context.Build(frames->size() * sizeof(ArenaFrame))) return false;
  std::vector<ArenaFrame> read(frames->size());
  for (std::size_t i = 0; i < frames->size(); ++i) {
    if (!ReadFrame((*frames)[i], read[i], context)) {
      // Running out of budget is not a wrong type, so it gets no issue of its own here.
      if (!context.TooLarge()) context.Report(fmt::format("frame {} holds a member of the wrong type", i));
      return false;
    }
  }
  // The list is replaced only once every frame has been read, so a failed read leaves the earlier
  // one untouched.
  List = std::move(read);
  return true;
}

// The sum stops at the 64-bit limit instead of overflowing.
int64_t DssaGrantReport::ExperienceGained() const { return Engine::SaturatingAdd(TacticalReports, DirectExperience); }

// Stops at the first fault. The teams are checked first because their sizes give the bound for
// every index in the frames: with 3 players and 2 enemies, 0 to 2 are players, 3 and 4 are
// enemies, and 5 is a fault. A receipt without frames passes.
std::optional<std::string> DssaBattleReceipt::Fault() const {
  if (std::optional<std::string> fault = TeamFault("Players", Players)) return fault;
  if (std::optional<std::string> fault = TeamFault("Enemies", Enemies)) return fault;
  const std::size_t squads = Players.size() + Enemies.size();
  for (std::size_t f = 0; f < Frames.List.size(); ++f) {
    const ArenaFrame& frame = Frames.List[f];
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
      // Each list needs exactly one entry a squad. A frame with no "Health" reads without
      // complaint as an empty list and is caught here.
      if (size != squads) return fmt::format("Frames[{}].{} holds {} entries for {} squads", f, member, size, squads);
    }
    for (std::size_t h = 0; h < frame.Health.size(); ++h) {
      if (!std::isfinite(frame.Health[h])) return fmt::format("Frames[{}].Health[{}] is not finite", f, h);
    }
  }
  return std::nullopt;
}

// On a fault the member `receipt` stays empty, so holding a receipt means that it passed Fault.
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

// Both sides are written out in full for each comparison. Two empty receipts both write null and
// so are equal.
bool CheckedDssaReceipt::operator==(const CheckedDssaReceipt& other) const {
  return WriteJson(Engine::Json::Profile::Server) == other.WriteJson(Engine::Json::Profile::Server);
}

bool CheckedDssaReceipt::ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  // Cleared first, so that no way out of this read leaves the previous receipt in place.
  receipt.reset();
  DssaBattleReceipt read;
  // The receipt gets a context of its own, which keeps its issues out of the caller's, limited to
  // the bytes the caller has left.
  Engine::Json::ReadContext own;
  own.LimitBuiltBytes(context.BuiltBytesLeft());
  const bool fits = Engine::Json::FromJson(json, read, own);
  // What was built is charged to the caller even if the receipt is then dropped: with 1000 bytes
  // left and 400 used, 600 remain. A refused charge is the one case that returns false.
  if (!context.Build(own.BuiltBytes())) return false;
  if (!fits || own.HasIssues()) {
    // Only the first issue is logged, to keep to one line. A read that fails without naming an
    // issue gets a general message instead.
    const Engine::Json::ReadIssue issue =
        own.HasIssues() ? own.Issues().front() : Engine::Json::ReadIssue{"", "expected an object"};
    Engine::Log::Warning(fmt::format("[Dssa] The battle receipt is not kept: {}{}{}.", issue.Path,
                                     issue.Path.empty() ? "" : ": ", issue.Message));
    // A dropped receipt still counts as read; false would fail the record that holds it.
    return true;
  }
  *this = CheckedDssaReceipt(std::move(read));
  // True does not mean that a receipt is held, since the constructor may have found a fault and
  // left it empty.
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
  // Frames is a DssaFrameList, so its JSON goes through that type's own ReadJson and WriteJson
  // rather than a field table.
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
