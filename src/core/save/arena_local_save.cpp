/*
 * Reads and writes the arena section of a save, keeping damage in one member away from the others.
 * ReadJson fills a fresh record through ReadMember and ReadFormation, collects the members it does
 * not know, and replaces the current record only at the end. Damage is reported through Warn and
 * the read goes on; only an exhausted memory budget makes it fail. WriteJson and StreamJson are
 * two routes to the same content and have to change together.
 */
#include "core/save/arena_local_save.h"

#include <fmt/format.h>

#include <limits>
#include <string_view>
#include <utility>

#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

namespace {

using Engine::Json::Value;

// Has to list every member that ReadJson takes by name; one left out would be copied into Unknown
// as well.
constexpr std::string_view Names[] = {"Attack",           "Defense",           "HighestRobotTier",
                                      "ReducedAnimation", "HasRegisteredTeam", "Authority",
                                      "Rewards",          "Connection"};

// Ignores case for ASCII letters only, so "connection" is known. The lengths are compared first,
// which keeps the index within both names.
bool Known(std::string_view name) {
  for (std::string_view known : Names) {
    if (known.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      same = lower(known[i]) == lower(name[i]);
    }
    if (same) return true;
  }
  return false;
}

// An empty member drops the dot: "Arena: ..." for the section as a whole, "Arena.Rewards: ..." for
// one member.
void Warn(std::string_view member, const std::string& what) {
  Engine::ReportRepair(fmt::format("[GameSession] Arena{}{}: {}", member.empty() ? "" : ".", member, what));
}

// One member read on its own: what does not fit stays out of it, never out of the save. False
// only when the section would outgrow the memory the whole read may take.
template <typename T>
bool ReadMember(const Engine::Json::Object& section, std::string_view name, T& member,
                Engine::Json::ReadContext& outer) {
  // A missing member and a null one both keep the default, without a warning.
  const Value* json = section.FindIgnoreCase(name);
  if (json == nullptr || json->IsNull()) return true;
  // The member gets its own context so that its issues do not land in the outer one, where they
  // would count against the whole save. The limits are passed on, so it cannot build more than the
  // outer read has left.
  Engine::Json::ReadContext context;
  context.LimitBuiltBytes(outer.BuiltBytesLeft());
  context.LimitTimesTo(outer.TimeReach());
  context.ReportRepairsAs("GameSession");
  T read{};
  const bool fits = Engine::Json::FromJson(*json, read, context);
  // Charged before the result is looked at, so a member that is then thrown away still uses up
  // budget.
  if (!outer.Build(context.BuiltBytes())) return false;
  // What was read so far is dropped with the local, and the member keeps the default it came with.
  if (!fits) {
    Warn(name, fmt::format("{}; it takes its default.",
                           context.HasIssues() ? context.Issues().front().Message : "not of its kind"));
    return true;
  }
  // One warning covers all the issues: it gives their number and quotes only the first.
  if (context.HasIssues()) {
    const Engine::Json::ReadIssue& first = context.Issues().front();
    Warn(name, fmt::format("{} of what it holds did not fit and {} left out ({}{}{}).", context.Issues().size(),
                           context.Issues().size() == 1 ? "is" : "are", first.Path, first.Path.empty() ? "" : ": ",
                           first.Message));
  }
  member = std::move(read);
  return true;
}

bool ReadFormation(const Engine::Json::Object& section, std::string_view name,
                   ArenaLocalSave::FormationSlotList& formation, Engine::Json::ReadContext& outer) {
  ArenaLocalSave::FormationSlotList read(ArenaLocalSave::FormationSlots);
  const Value* json = section.FindIgnoreCase(name);
  if (json == nullptr || json->IsNull()) return true;
  const Engine::Json::Array* slots = json->TryGetArray();
  // For ["CAP_B01",7,null,null,null] the length fits and slot 0 is copied, then the 7 makes whole
  // false and ends the loop. The copied captain is thrown away below, so a formation is never half
  // read.
  bool whole = slots != nullptr && slots->size() == ArenaLocalSave::FormationSlots;
  if (whole) {
    for (std::size_t i = 0; i < ArenaLocalSave::FormationSlots && whole; ++i) {
      const Value& slot = (*slots)[i];
      if (slot.IsNull()) continue;
      const std::string* id = slot.TryGetString();
      whole = id != nullptr;
      if (whole) read[i] = *id;
    }
  }
  if (!outer.Build(ArenaLocalSave::FormationSlots * sizeof(std::optional<std::string>))) return false;
  if (!whole) {
    Warn(name, "not five captain ids or empty slots; the formation reads as five empty slots.");
    read = ArenaLocalSave::FormationSlotList(ArenaLocalSave::FormationSlots);
  }
  formation = std::move(read);
  return true;
}

}  // namespace

Value ArenaLocalSave::WriteJson(Engine::Json::Profile profile) const {
  Engine::Json::Object object;
  object.Set("Attack", Engine::Json::ToJson(Attack, profile));
  object.Set("Defense", Engine::Json::ToJson(Defense, profile));
  object.Set("HighestRobotTier", Engine::Json::ToJson(HighestRobotTier, profile));
  object.Set("ReducedAnimation", Engine::Json::ToJson(ReducedAnimation, profile));
  object.Set("HasRegisteredTeam", Engine::Json::ToJson(HasRegisteredTeam, profile));
  object.Set("Authority", Engine::Json::ToJson(Authority, profile));
  object.Set("Rewards", Engine::Json::ToJson(Rewards, profile));
  object.Set("Connection", Engine::Json::ToJson(Connection, profile));
  // Unknown is a public field that code can fill too, so its names are checked again here. Of
  // "Later" and "later" only the first is written, and a stored "connection" cannot replace the
  // real member.
  for (const Engine::Json::Member& member : Unknown) {
    if (!Known(member.Name) && object.FindIgnoreCase(member.Name) == nullptr) object.Set(member.Name, member.Value);
  }
  return Value(std::move(object));
}

// Has to write the same members in the same order as WriteJson; a member added to one needs adding
// to the other.
void ArenaLocalSave::StreamJson(Engine::Json::Profile profile, Engine::Json::Detail::IndentedStream& out) const {
  const auto put = [&](std::string_view name, const Value& value) {
    out.Name(name);
    out.Put(value);
  };
  out.BeginObject();
  put("Attack", Engine::Json::ToJson(Attack, profile));
  put("Defense", Engine::Json::ToJson(Defense, profile));
  put("HighestRobotTier", Engine::Json::ToJson(HighestRobotTier, profile));
  put("ReducedAnimation", Engine::Json::ToJson(ReducedAnimation, profile));
  put("HasRegisteredTeam", Engine::Json::ToJson(HasRegisteredTeam, profile));
  put("Authority", Engine::Json::ToJson(Authority, profile));
  put("Rewards", Engine::Json::ToJson(Rewards, profile));
  // The connection writes itself into the stream, so no complete Value of it is built first.
  out.Name("Connection");
  Connection.StreamJson(profile, out);
  // The unknown members WriteJson keeps: a name already written, ignoring case, is left out.
  Engine::Json::Object kept;
  for (const Engine::Json::Member& member : Unknown) {
    if (Known(member.Name) || kept.FindIgnoreCase(member.Name) != nullptr) continue;
    // Only the name is looked up later, so a null stands in for the value and no document is
    // copied.
    kept.Set(member.Name, nullptr);
    put(member.Name, member.Value);
  }
  out.EndObject();
}

bool ArenaLocalSave::ReadJson(const Value& json, Engine::Json::ReadContext& context) {
  // Filled on the side, so a return of false leaves the current record as it was. A section
  // without a connection keeps the new one made here, with its new installation id.
  ArenaLocalSave read;
  const Engine::Json::Object* section = json.TryGetObject();
  if (section == nullptr) {
    Warn("", "the section is not an object; the arena starts from its defaults.");
    *this = std::move(read);
    return true;
  }
  // Stops at the first false, which means the budget is spent; a damaged member returns true and
  // the next one is read.
  if (!ReadFormation(*section, "Attack", read.Attack, context) ||
      !ReadFormation(*section, "Defense", read.Defense, context) ||
      !ReadMember(*section, "HighestRobotTier", read.HighestRobotTier, context) ||
      !ReadMember(*section, "ReducedAnimation", read.ReducedAnimation, context) ||
      !ReadMember(*section, "HasRegisteredTeam", read.HasRegisteredTeam, context) ||
      !ReadMember(*section, "Authority", read.Authority, context) ||
      !ReadMember(*section, "Rewards", read.Rewards, context) ||
      !ReadMember(*section, "Connection", read.Connection, context))
    return false;
  // A negative tier is a valid number and passes ReadMember, so it is caught here: -3 is reported
  // and becomes 0.
  if (read.HighestRobotTier < 0) {
    Warn("HighestRobotTier", fmt::format("{} is below 0; it reads as 0.", read.HighestRobotTier));
    read.HighestRobotTier = 0;
  }
  for (const Engine::Json::Member& member : *section) {
    if (!Known(member.Name)) read.Unknown.Set(member.Name, member.Value);
  }
  *this = std::move(read);
  return true;
}

}  // namespace QuarnHalvane::Core
