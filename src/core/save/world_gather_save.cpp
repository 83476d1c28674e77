/*
 * Reads and writes the gathering section by hand instead of through a field table, because it
 * loads as a whole or not at all and carries members it does not know. ReadJson fills a local copy
 * list by list through ReadList and replaces the object at the end; a failure in either list
 * leaves the section empty with one report. WriteJson puts the two lists first and the unknown
 * members after them. The entries themselves use the field tables at the end.
 */
#include "core/save/world_gather_save.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

namespace {

using Engine::Json::Value;

// Folds ASCII letters only, independent of locale: "nodes" equals "Nodes", and other bytes must
// match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool Known(std::string_view name) { return SameName(name, "Nodes") || SameName(name, "Missions"); }

void StartEmpty(const std::string& why) {
  Engine::ReportRepair(
      fmt::format("[GameSession] WorldGathering: {}; gathering starts with no nodes or missions.", why));
}

// One list of the section; false with the reason when it does not read whole.
template <typename T>
bool ReadList(const Engine::Json::Object& section, std::string_view name, std::vector<T>& list,
              Engine::Json::ReadContext& outer, std::string& why) {
  const Value* json = section.FindIgnoreCase(name);
  // A missing or null list counts as read and leaves the target empty.
  if (json == nullptr || json->IsNull()) return true;
  Engine::Json::ReadContext context;
  // A context of its own keeps this list's issues apart from the caller's. The size budget is
  // still shared: the remainder is handed in here and the use is charged back below, even when the
  // read fails.
  context.LimitBuiltBytes(outer.BuiltBytesLeft());
  context.ReportRepairsAs("GameSession");
  std::vector<T> read;
  const bool fits = Engine::Json::FromJson(*json, read, context);
  outer.Build(context.BuiltBytes());
  if (!fits || context.HasIssues()) {
    const Engine::Json::ReadIssue issue =
        context.HasIssues() ? context.Issues().front() : Engine::Json::ReadIssue{"", "not a list"};
    // A path starting with an index joins directly, as in "Nodes[2].Id", while one starting with a
    // name gets a dot.
    const bool dot = !issue.Path.empty() && issue.Path.front() != '[';
    why = fmt::format("{}{}{}: {}", name, dot ? "." : "", issue.Path, issue.Message);
    return false;
  }
  list = std::move(read);
  return true;
}

}  // namespace

Value WorldGatherSave::WriteJson(Engine::Json::Profile profile) const {
  Engine::Json::Object object;
  object.Set("Nodes", Engine::Json::ToJson(Nodes, profile));
  object.Set("Missions", Engine::Json::ToJson(Missions, profile));
  // Skips names already written, ignoring case, so an unknown member can neither replace a list
  // nor appear twice.
  for (const Engine::Json::Member& member : Unknown)
    if (!Known(member.Name) && object.FindIgnoreCase(member.Name) == nullptr) object.Set(member.Name, member.Value);
  return Value(std::move(object));
}

bool WorldGatherSave::ReadJson(const Value& json, Engine::Json::ReadContext& context) {
  WorldGatherSave read;
  const Engine::Json::Object* section = json.TryGetObject();
  if (section == nullptr) {
    StartEmpty("the section is not an object");
    *this = std::move(read);
    return true;
  }
  std::string why;
  // Stops at the first list that fails, so `why` holds a single reason.
  if (!ReadList(*section, "Nodes", read.Nodes, context, why) ||
      !ReadList(*section, "Missions", read.Missions, context, why)) {
    StartEmpty(why);
    *this = WorldGatherSave();
    // Damaged content is a repair and still returns true; false is left for input over the size
    // limit. `read` may already hold the nodes, hence the fresh object above.
    return !context.TooLarge();
  }
  for (const Engine::Json::Member& member : *section)
    if (!Known(member.Name)) read.Unknown.Set(member.Name, member.Value);
  *this = std::move(read);
  return !context.TooLarge();
}

const Engine::Json::RecordFields<WorldNodeState>& JsonFields(Engine::Json::Tag<WorldNodeState>) {
  using D = WorldNodeState;
  // Remaining and ReadyAt are bounded on reading; Id is taken as it stands.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Remaining", &D::Remaining, SaveBounds::Count)
                                 .Field("ReadyAt", &D::ReadyAt, SaveBounds::Seconds);
  return fields;
}

const Engine::Json::RecordFields<WorldGatherMission>& JsonFields(Engine::Json::Tag<WorldGatherMission>) {
  using D = WorldGatherMission;
  // The times may lie far ahead (a slow rate saturates FinishesAt), so they are not held to the
  // reading clock's reach.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Node", &D::Node)
                                 .Field("Slot", &D::Slot)
                                 .Field("Amount", &D::Amount)
                                 .Field("Rate", &D::Rate)
                                 .Field("StartsAt", &D::StartsAt)
                                 .Field("FinishesAt", &D::FinishesAt)
                                 .Field("Loaded", &D::Loaded)
                                 .Field("Recalled", &D::Recalled);
  return fields;
}

}  // namespace QuarnHalvane::Core
