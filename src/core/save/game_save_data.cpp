/*
 * Turns the save document into JSON or text and back. Writing goes through the field table at the
 * end, then adds the unknown top-level members that an earlier read carried over. ToJson and
 * LendToJson add them to a value tree while WriteSaveText streams them, and both paths share one
 * filter for name clashes. Reading fills the known sections first, then sorts the remaining
 * members into kept and dropped under a byte budget. ParseOptions gives the parser the same name
 * test and budget, so members past the limit can be left out before they are built.
 */
#include "core/save/game_save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

// Unknown members dropped one by one are named up to this many times, then summed up once: a
// file of millions of small ones would otherwise flood the log.
constexpr std::size_t NamedDrops = 8;

// Folds A to Z and leaves other bytes alone, so UTF-8 sequences pass through whole and the result
// does not depend on the locale. 'Q' is 81, and 81 - 65 + 97 gives 113, which is 'q'.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The extra members written after the known ones of those names, in their order. A known name
// cannot be an extra; never let one shadow a section, nor an extra another that differs only in
// case. Names are looked up in a set: a save may carry many thousands.
std::vector<const Engine::Json::Member*> ExtrasBeside(const Engine::Json::Object& extras,
                                                      const std::vector<std::string_view>& written) {
  std::unordered_set<std::string> names;
  for (std::string_view name : written) names.insert(AsciiLower(name));
  // These pointers lead into `extras`, so they hold only while that object is unchanged.
  std::vector<const Engine::Json::Member*> kept;
  for (const Engine::Json::Member& extra : extras) {
    // insert reports false for a name already in the set, which covers both the written names and
    // the extras taken so far. Given extras Later and later, the first is kept and the second
    // skipped.
    if (names.insert(AsciiLower(extra.Name)).second) kept.push_back(&extra);
  }
  return kept;
}

}  // namespace

Engine::Json::Value GameSaveData::ToJson(Engine::Json::Profile profile) const {
  Engine::Json::Value json = Engine::Json::ToJson(*this, profile);
  AddExtraMembers(json.AsObject());
  return json;
}

// The extras are copied, not lent, since AddExtraMembers is const. ExtraMembers stays filled
// during the loan, and ReturnLentJson has only the table's sections to put back.
Engine::Json::Value GameSaveData::LendToJson(Engine::Json::Profile profile) {
  Engine::Json::Value json = Engine::Json::LendToJson(*this, profile);
  AddExtraMembers(json.AsObject());
  return json;
}

void GameSaveData::ReturnLentJson(Engine::Json::Value& json) { Engine::Json::ReturnLentJson(json, *this); }

void GameSaveData::AddExtraMembers(Engine::Json::Object& object) const {
  if (ExtraMembers.Empty()) return;
  std::vector<std::string_view> written;
  for (const Engine::Json::Member& member : object) written.push_back(member.Name);
  // ExtrasBeside runs to its end before the first Set. That order matters because `written` views
  // names stored in `object`, and adding members may move them; the returned pointers lead into
  // ExtraMembers instead.
  for (const Engine::Json::Member* extra : ExtrasBeside(ExtraMembers, written)) object.Set(extra->Name, extra->Value);
}

void GameSaveData::WriteSaveText(std::string& out) const {
  Engine::Json::Detail::IndentedStream stream(out);
  stream.BeginObject();
  std::vector<std::string_view> written;
  // The names are collected only when there are extras to compare them with.
  Engine::Json::WriteMembersIndented(*this, Engine::Json::Profile::Save, stream,
                                     ExtraMembers.Empty() ? nullptr : &written);
  // Same filter and order as in AddExtraMembers. A change to how extras are placed has to be made
  // in both, or the streamed text no longer matches ToJsonText.
  if (!ExtraMembers.Empty()) {
    for (const Engine::Json::Member* extra : ExtrasBeside(ExtraMembers, written)) {
      stream.Name(extra->Name);
      stream.Put(extra->Value);
    }
  }
  stream.EndObject();
  stream.Finish();
}

std::string GameSaveData::ToJsonText(Engine::Json::Profile profile) const {
  const Engine::Json::Value json = ToJson(profile);
  // The indented form belongs to the Save profile alone; other profiles give compact text.
  return profile == Engine::Json::Profile::Save ? Engine::Json::WriteIndented(json) : Engine::Json::WriteCompact(json);
}

Engine::Json::ParseOptions GameSaveData::ParseOptions() {
  Engine::Json::ParseOptions options;
  // ReadFrom uses the same Has test to tell known members from extras. If the two differed, the
  // parse could leave out a section that the read expects.
  options.MayDrop = [](std::string_view name) { return !JsonFields(Engine::Json::Tag<GameSaveData>{}).Has(name); };
  options.KeptMembersBytes = MaxExtraMembersBytes;
  // A save the read limit lets through must load in a bounded amount of memory, whatever its
  // shape and wherever its bulk sits.
  options.MaxBuiltBytes = Engine::Json::ParseOptions::BuiltBytesFor(Engine::FileSystem::MaxReadBytes());
  return options;
}

bool GameSaveData::ReadFrom(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  // An empty result stands for a parse that left nothing out, so both public forms share one body.
  static const Engine::Json::ParseResult nothingDropped;
  return ReadFrom(json, context, nothingDropped);
}

bool GameSaveData::ReadFrom(const Engine::Json::ParseResult& parsed, Engine::Json::ReadContext& context) {
  return ReadFrom(parsed.Value, context, parsed);
}

bool GameSaveData::ReadFrom(const Engine::Json::Value& json, Engine::Json::ReadContext& context,
                            const Engine::Json::ParseResult& parsed) {
  const Engine::Json::Object* object = json.TryGetObject();
  // Checked before FromJson, so a document of the wrong type leaves the record as it was.
  if (object == nullptr) {
    context.Report("the save document is not an object");
    return false;
  }
  if (!Engine::Json::FromJson(json, *this, context)) return false;
  const auto& fields = JsonFields(Engine::Json::Tag<GameSaveData>{});
  // The field table does not cover ExtraMembers. Without this, reading into a used record would
  // keep the extras of the earlier document.
  ExtraMembers.Clear();
  std::size_t dropped = 0;
  std::size_t droppedBytes = 0;
  auto drop = [&](std::string_view name, std::size_t size) {
    // The count goes up for named and unnamed drops alike, but bytes are summed for the unnamed
    // ones only, since a named one states its size in its own message.
    if (dropped++ < NamedDrops)
      Engine::ReportRepair(
          fmt::format("[GameSaveData] Dropping the unknown member '{}' ({} bytes or more): unknown "
                      "members are carried up to {} bytes in all.",
                      name, size, MaxExtraMembersBytes));
    else
      droppedBytes += size;
  };
  // The parse measured these as the loop below does, and never built them.
  for (const Engine::Json::DroppedMember& member : parsed.DroppedMembers) drop(member.Name, member.Bytes);
  // The parse may count more drops than it lists, and the unlisted ones are added as totals. With
  // 100 counted and 60 listed, 40 join the count, and their bytes are the overall total less the
  // listed sum.
  if (parsed.DroppedMemberCount > parsed.DroppedMembers.size()) {
    std::size_t named = 0;
    for (const Engine::Json::DroppedMember& member : parsed.DroppedMembers) named += member.Bytes;
    dropped += parsed.DroppedMemberCount - parsed.DroppedMembers.size();
    droppedBytes += parsed.DroppedMemberBytes - named;
  }
  // Carried for a newer build, but never without bound: each round trip writes them back.
  std::size_t carried = 0;
  for (const Engine::Json::Member& member : *object) {
    if (fields.Has(member.Name)) continue;
    // Measures the value without its name: the string "kept" counts 6 bytes, quotes included.
    const std::size_t size = Engine::Json::ApproximateCompactSize(member.Value, MaxExtraMembersBytes);
    // A member that does not fit is skipped without ending the loop, so a smaller one after it can
    // still be kept.
    if (carried + size > MaxExtraMembersBytes) {
      drop(member.Name, size);
      continue;
    }
    carried += size;
    ExtraMembers.Set(member.Name, member.Value);
  }
  // With 29 dropped, 8 have been named above and this line reports the other 21.
  if (dropped > NamedDrops)
    Engine::ReportRepair(fmt::format("[GameSaveData] Dropped {} more unknown members ({} bytes or more in all).",
                                     dropped - NamedDrops, droppedBytes));
  return true;
}

const Engine::Json::RecordFields<GameSaveData>& JsonFields(Engine::Json::Tag<GameSaveData>) {
  using D = GameSaveData;
  // The order here is the order in the written document. ExtraMembers has no entry, which is why
  // the methods above add it by hand. Adding a name here also makes Has accept it, so a value that
  // used to be carried as an extra is then read into its member.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ResourceModelVersion", &D::ResourceModelVersion)
                                 .Field("Convoy", &D::Convoy)
                                 .Field("ColonyPvpEconomy", &D::ColonyPvpEconomy)
                                 .Field("ColonyLink", &D::ColonyLink)
                                 .Field("Ark207", &D::Ark207)
                                 .Field("Shipment207", &D::Shipment207)
                                 .Field("ResourceRewards208", &D::ResourceRewards208)
                                 .Field("Salvage207", &D::Salvage207)
                                 .Field("Arena", &D::Arena)
                                 .Field("Quests", &D::Quests)
                                 .Field("WorldGathering", &D::WorldGathering)
                                 .Field("SchemaVersion", &D::SchemaVersion)
                                 .Field("EnergyAllocation", &D::EnergyAllocation)
                                 .Field("Settlements", &D::Settlements)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Colonisation", &D::Colonisation)
                                 .Field("Logistics", &D::Logistics)
                                 .Field("Assaults", &D::Assaults)
                                 .Field("PrologueSupport", &D::PrologueSupport)
                                 .Field("LastSaveTimestamp", &D::LastSaveTimestamp)
                                 .Field("LastProductionTimestamp", &D::LastProductionTimestamp)
                                 .Field("LastSeenTimestamp", &D::LastSeenTimestamp)
                                 .Field("Resources", &D::Resources)
                                 .Field("ProductionBuffer", &D::ProductionBuffer)
                                 .Field("Buildings", &D::Buildings)
                                 .Field("Progression", &D::Progression)
                                 .Field("Population", &D::Population)
                                 .Field("Modifiers", &D::Modifiers)
                                 .Field("Research", &D::Research)
                                 .Field("Captains", &D::Captains)
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Exploration", &D::Exploration)
                                 .Field("WorldMap", &D::WorldMap)
                                 .Field("Dssa", &D::Dssa)
                                 .Field("UnitProduction", &D::UnitProduction)
                                 .Field("Debris", &D::Debris)
                                 .Field("Flux", &D::Flux)
                                 .Field("Mail", &D::Mail)
                                 .Field("Diamond", &D::Diamond)
                                 .Field("Garrison", &D::Garrison)
                                 .Field("Defense", &D::Defense)
                                 .Field("DefenseRepair", &D::DefenseRepair)
                                 .Field("Arsenal", &D::Arsenal)
                                 .Field("Shield", &D::Shield)
                                 .Field("Recovery", &D::Recovery)
                                 .Field("PlunderLedger", &D::PlunderLedger);
  return fields;
}

}  // namespace QuarnHalvane::Core
