/*
 * Reads, repairs and writes the saved quest progress in two stages. DropUnreadableKeys works on
 * the raw JSON and removes map keys and list elements that could not become integers, so one bad
 * entry does not cost the section; Repair then corrects values in the typed record. Both report
 * what they change through ReportRepair. The committee ledger has its own reader and writer, which
 * keep the JSON as it was read so that members unknown here survive a save. The field tables at
 * the end tie the records to their JSON names.
 */
#include "core/save/quest_progress_save.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Value;

// The whole text must be one number that fits Int. from_chars takes a leading minus but no plus
// sign or space, so "-5" passes while "", "+5", " 5" and "12x" fail. For int32_t, "3000000000"
// fails as out of range.
template <typename Int>
bool IsIntegerKey(std::string_view text) {
  Int number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// A null pointer or a value that is not an object is left alone, so callers can pass the result of
// MemberOf unchecked.
template <typename Int>
void DropNonIntegerKeys(Value* map, std::string_view where) {
  Engine::Json::Object* object = map ? map->TryGetObject() : nullptr;
  if (object == nullptr) return;
  // The names are copied first because removing members while iterating over the object would
  // disturb the loop, and a reference to a removed member's name would dangle.
  std::vector<std::string> dropped;
  for (const Engine::Json::Member& member : *object) {
    if (!IsIntegerKey<Int>(member.Name)) dropped.push_back(member.Name);
  }
  for (const std::string& name : dropped) {
    Engine::ReportRepair(
        fmt::format("[QuestProgressSave] {} holds the key '{}', which is no number; it is dropped.", where, name));
    object->Remove(name);
  }
}

// Does for lists of int32_t what DropNonIntegerKeys does for maps, with the same tolerance for a
// missing or differently typed value.
void DropNonIntegerElements(Value* list, std::string_view where) {
  Engine::Json::Array* array = list ? list->TryGetArray() : nullptr;
  if (array == nullptr) return;
  std::erase_if(*array, [where](const Value& element) {
    // A text, a fraction or an integer beyond int64_t leaves this empty, and the element is
    // dropped.
    const std::optional<int64_t> number = element.IsInteger() ? element.TryGetInt64() : std::nullopt;
    // The list is read into 32-bit numbers, so 3000000000 is dropped here although it is a valid
    // integer.
    if (number && *number >= std::numeric_limits<int32_t>::min() && *number <= std::numeric_limits<int32_t>::max())
      return false;
    Engine::ReportRepair(
        fmt::format("[QuestProgressSave] {} holds an element that is no number; it is dropped.", where));
    return true;
  });
}

// Null in gives null out, so lookups can be nested without a check at each level. Letter case is
// ignored, as the typed read does.
Value* MemberOf(Value* object, std::string_view name) {
  Engine::Json::Object* members = object ? object->TryGetObject() : nullptr;
  return members ? members->FindIgnoreCase(name) : nullptr;
}

// Counts below 0 and minutes below 1 hold nothing a player could use.
void RepairStock(std::map<int32_t, int32_t>& stock, std::string_view where) {
  // The key is the length in minutes and the value the count. An entry of 5 minutes × 0 stays; 0
  // minutes × 3 and 5 minutes × -1 are dropped.
  std::erase_if(stock, [where](const auto& entry) {
    if (entry.first >= 1 && entry.second >= 0) return false;
    Engine::ReportRepair(fmt::format("[QuestProgressSave] {} holds {} minutes × {}; the entry is dropped.", where,
                                     entry.first, entry.second));
    return true;
  });
}

}  // namespace

// Changes the section in place and has to run before it is read into the typed record, since the
// keys are converted to integers there. Without a Journal there is nothing to do.
void QuestProgressSave::DropUnreadableKeys(Value& section) {
  Value* journal = MemberOf(&section, "Journal");
  if (journal == nullptr) return;
  DropNonIntegerKeys<int32_t>(MemberOf(journal, "Speedups"), "Journal.Speedups");
  DropNonIntegerElements(MemberOf(journal, "Milestones"), "Journal.Milestones");
  if (Engine::Json::Object* typed = [&] {
        Value* member = MemberOf(journal, "TypedSpeedups");
        return member ? member->TryGetObject() : nullptr;
      }()) {
    // The outer keys are kinds, which are texts and need no check. Only the inner maps shrink, so
    // the size and the indexes of this loop stay valid.
    for (std::size_t i = 0; i < typed->Size(); ++i) {
      DropNonIntegerKeys<int32_t>(&typed->ValueAt(i), fmt::format("Journal.TypedSpeedups.{}", typed->MemberAt(i).Name));
    }
  }
  Value* daysMember = MemberOf(journal, "Days");
  // Day keys are 64-bit, unlike the other integer keys here. Bad days go first, so the loop below
  // does not spend reports on the contents of a day that is dropped anyway.
  DropNonIntegerKeys<int64_t>(daysMember, "Journal.Days");
  if (Engine::Json::Object* days = daysMember ? daysMember->TryGetObject() : nullptr) {
    for (std::size_t i = 0; i < days->Size(); ++i) {
      const std::string where = fmt::format("Journal.Days.{}", days->MemberAt(i).Name);
      DropNonIntegerKeys<int32_t>(MemberOf(&days->ValueAt(i), "MailedChestRewards"), where + ".MailedChestRewards");
      DropNonIntegerElements(MemberOf(&days->ValueAt(i), "Claimed"), where + ".Claimed");
    }
  }
}

// Expects the typed record, after reading. A second run finds nothing more to change in the
// journal, because each repair removes its own condition.
void QuestProgressSave::Repair() {
  RepairStock(Journal.Speedups, "Journal.Speedups");
  for (auto& [kind, stock] : Journal.TypedSpeedups) RepairStock(stock, "Journal.TypedSpeedups." + kind);
  if (Journal.FluxTubes < 0) {
    Engine::ReportRepair(fmt::format("[QuestProgressSave] Journal.FluxTubes is {}; read as 0.", Journal.FluxTubes));
    Journal.FluxTubes = 0;
  }
  for (auto& [key, day] : Journal.Days) {
    // The map key is the one lookups use, so it wins over the copy inside the day: an entry under
    // 20450 whose Day is 0 gets Day 20450.
    if (day.Day == key) continue;
    Engine::ReportRepair(
        fmt::format("[QuestProgressSave] Journal.Days.{} names the day {}; it takes its key.", key, day.Day));
    day.Day = key;
  }
  if (Committee.Ledger) Committee.Ledger->Repair();
}

// Without a ledger it writes null. An unchanged ledger goes back exactly as read, one with no JSON
// behind it is written from its fields, and a changed one is merged into the object as read.
Value QuestCommitteeSave::WriteJson(Engine::Json::Profile profile) const {
  if (!Ledger) return Value();
  const Engine::Json::Object* read = asRead.TryGetObject();
  // ledgerAsRead is empty after a read that made repairs, which forces the merge below even if the
  // ledger has not changed since.
  if (read != nullptr && ledgerAsRead && *ledgerAsRead == *Ledger) return asRead;
  Value typed = Engine::Json::ToJson(*Ledger, profile);
  if (read == nullptr) return typed;
  // The ledger's fields where the object as read held them, the members unknown here between
  // them as they were, then the fields it did not hold.
  const auto& fields = JsonFields(Engine::Json::Tag<CommitteeSave>{});
  const Engine::Json::Object& written = *typed.TryGetObject();
  Engine::Json::Object merged;
  // If {"a":1,"x":9,"b":2} was read, x is unknown and b is now 3, the result is
  // {"a":1,"x":9,"b":3}. A known field that the writer now leaves out matches neither branch and
  // disappears, so its old value does not return.
  for (const Engine::Json::Member& member : *read) {
    if (!fields.Has(member.Name)) {
      merged.Set(member.Name, member.Value);
    } else if (const Value* field = written.FindIgnoreCase(member.Name)) {
      merged.Set(member.Name, *field);
    }
  }
  for (const Engine::Json::Member& member : written) {
    // The lookup ignores case, as above, so a field read under another spelling is not added a
    // second time.
    if (read->FindIgnoreCase(member.Name) == nullptr) merged.Set(member.Name, member.Value);
  }
  return Value(std::move(merged));
}

// Fills a local ledger first and assigns the members only at the end, so a failed read leaves the
// previous state as it was.
bool QuestCommitteeSave::ReadJson(const Value& json, Engine::Json::ReadContext& context) {
  const Engine::Json::Object* object = json.TryGetObject();
  if (object == nullptr) {
    context.Report("expected an object for the committee ledger");
    return false;
  }
  CommitteeSave ledger;
  const std::size_t before = context.BuiltBytes();
  // Must exist before ReadFrom, since it counts the repairs reported during its lifetime.
  Engine::RepairTally repairs;
  JsonFields(Engine::Json::Tag<CommitteeSave>{}).ReadFrom(*object, ledger, context);
  // The ledger is held twice: as it is and as it was read. A ledger its read repaired is not
  // the text read, which must not be written back in its place.
  if (!context.Build(context.BuiltBytes() - before)) return false;
  if (repairs.Count() == 0)
    ledgerAsRead = ledger;
  else
    ledgerAsRead.reset();
  Ledger = std::move(ledger);
  asRead = json;
  return true;
}

// Assigning a fresh object also forgets the JSON as read, so an old ledger cannot come back on the
// next write.
void QuestCommitteeSave::ClearJson() { *this = QuestCommitteeSave(); }

const Engine::Json::RecordFields<QuestEvent>& JsonFields(Engine::Json::Tag<QuestEvent>) {
  using D = QuestEvent;
  static const auto fields = Engine::Json::RecordFields<D>().Field("Day", &D::Day).Field("Kind", &D::Kind);
  return fields;
}

const Engine::Json::RecordFields<QuestDay>& JsonFields(Engine::Json::Tag<QuestDay>) {
  using D = QuestDay;
  // Budget alone carries a bound from SaveBounds; the other fields are listed without one.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Day", &D::Day)
                                 .Field("CommandLevel", &D::CommandLevel)
                                 .Field("Budget", &D::Budget, SaveBounds::WholeAmount)
                                 .Field("Unlocked", &D::Unlocked)
                                 .Field("AllBuildingsMax", &D::AllBuildingsMax)
                                 .Field("AllResearchMax", &D::AllResearchMax)
                                 .Field("MailFiled", &D::MailFiled)
                                 .Field("MailedChestRewards", &D::MailedChestRewards)
                                 .Field("Counters", &D::Counters)
                                 .Field("Claimed", &D::Claimed);
  return fields;
}

const Engine::Json::RecordFields<QuestJournal>& JsonFields(Engine::Json::Tag<QuestJournal>) {
  using D = QuestJournal;
  // The names, including those with numbers in them, are the stored format. DropUnreadableKeys
  // spells Speedups, TypedSpeedups, Milestones and Days again as texts, so a rename has to be made
  // in both places.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Initialized", &D::Initialized)
                                 .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
                                 .Field("Horizon", &D::Horizon)
                                 .Field("LastCommandLevel", &D::LastCommandLevel)
                                 .Field("Totals", &D::Totals)
                                 .Field("Maxima", &D::Maxima)
                                 .Field("Days", &D::Days)
                                 .Field("Receipts", &D::Receipts)
                                 .Field("WorkCursors", &D::WorkCursors)
                                 .Field("GrowthCompleted", &D::GrowthCompleted)
                                 .Field("GrowthClaimed", &D::GrowthClaimed)
                                 .Field("GrowthRewards207", &D::GrowthRewards207)
                                 .Field("CaptainKeysClaimed208", &D::CaptainKeysClaimed208)
                                 .Field("Milestones", &D::Milestones)
                                 .Field("Packs", &D::Packs)
                                 .Field("Speedups", &D::Speedups)
                                 .Field("TypedSpeedups", &D::TypedSpeedups)
                                 .Field("FluxTubes", &D::FluxTubes, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<QuestProgressSave>& JsonFields(Engine::Json::Tag<QuestProgressSave>) {
  using D = QuestProgressSave;
  // Committee is listed like any other field, but its type reads and writes itself through
  // ReadJson and WriteJson.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Events", &D::Events)
                                 .Field("Journal", &D::Journal)
                                 .Field("Committee", &D::Committee);
  return fields;
}

}  // namespace QuarnHalvane::Core
