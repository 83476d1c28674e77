/*
 * Loads the shop section of a save apart from the rest of the progression and repairs what it
 * holds. TakeFrom finds the member, reads it through the field tables at the end, reports the read
 * issues, empties the member and then runs ApplyLoadRules on the result. The reader deals with
 * values of the wrong type; the rules deal with ids and numbers that parsed but are out of range.
 * Both report through Warn.
 */
#include "core/save/velix_store_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/blank_text.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Core {
namespace {

void Warn(const std::string& message) { Engine::ReportRepair("[SaveService] " + message); }

// Names the map in the warning but leaves out the id, which may be blank or very long. It runs
// once per entry, so a bad id present in both Receipts and Packs gives two warnings.
bool IsUsableId(const std::string& id, std::string_view what) {
  if (VelixStoreState::IsTransactionId(id)) return true;
  Warn(fmt::format("Progression.VelixStore.{} holds an id that is blank or longer than {} characters; it is dropped.",
                   what, VelixStoreState::MaxTransactionIdLength));
  return false;
}

template <typename Map>
void DropUnusableIds(Map& map, std::string_view what) {
  std::erase_if(map, [what](const auto& entry) { return !IsUsableId(entry.first, what); });
}

}  // namespace

bool VelixStoreState::IsTransactionId(const std::string& id) {
  // Counted in UTF-16 units, as the game's other text limits are: "é" is one, a character beyond U+FFFF two.
  if (id.empty() || Engine::Utf8ToUtf16(id).size() > MaxTransactionIdLength) return false;
  // Spaces around a letter do not make an id blank, and they are not trimmed: they stay part of
  // the key.
  return !IsBlank(id);
}

void VelixStoreState::ApplyLoadRules() {
  // Ids go first, so the pack warnings below quote ids that passed the length check, and no repair
  // is spent on a pack about to be dropped.
  DropUnusableIds(Receipts, "Receipts");
  DropUnusableIds(Packs, "Packs");
  for (auto& [id, pack] : Packs) {
    if (pack.Count < 0) {
      Warn(fmt::format("Progression.VelixStore.Packs['{}'].Count was {}; it reads 0.", id, pack.Count));
      pack.Count = 0;
    }
    // 0 becomes 1, 31 becomes 30, and 10 stays without a warning. The level inside the pack's
    // Crate is not touched.
    const int32_t level = std::clamp(pack.CommandLevel, 1, 30);
    if (level != pack.CommandLevel) {
      Warn(fmt::format("Progression.VelixStore.Packs['{}'].CommandLevel was {}; it reads {}.", id, pack.CommandLevel,
                       level));
      pack.CommandLevel = level;
    }
    // Captured by name: clang before 16 cannot capture a structured binding.
    std::erase_if(pack.Resources, [&id = id](const auto& entry) {
      // Zero goes as well as negatives: amounts 0, -5 and 7 leave the 7 alone.
      if (entry.second > 0) return false;
      Warn(fmt::format("Progression.VelixStore.Packs['{}'].Resources['{}'] is {}; it is dropped.", id, entry.first,
                       entry.second));
      return true;
    });
  }
}

std::optional<VelixStoreState> VelixStoreState::TakeFrom(Engine::Json::Value& progression) {
  Engine::Json::Object* section = progression.TryGetObject();
  Engine::Json::Value* member = section ? section->FindIgnoreCase("VelixStore") : nullptr;
  // No member gives nullopt, while a member holding null gives a default state without a warning,
  // so a caller can tell the two apart.
  if (member == nullptr) return std::nullopt;
  VelixStoreState state;
  // The pointer leads into progression itself, so the read has to finish before the member is
  // overwritten below.
  if (!member->IsNull()) {
    Engine::Json::ReadContext context;
    Engine::Json::FromJson(*member, state, context);
    // A receipt amount that is a fraction or beyond the 64-bit range is one of these too: the
    // reader leaves such an entry out.
    for (const Engine::Json::ReadIssue& issue : context.Issues())
      Warn(fmt::format("Progression.VelixStore{}{}: {}; the saved value is not used.", issue.Path.empty() ? "" : ".",
                       issue.Path, issue.Message));
  }
  *member = Engine::Json::Object();
  state.ApplyLoadRules();
  return state;
}

const Engine::Json::RecordFields<VelixStorePack>& JsonFields(Engine::Json::Tag<VelixStorePack>) {
  using D = VelixStorePack;
  // These strings are the keys in the save: a changed one would leave the value in existing saves
  // unread.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Crate", &D::Crate)
                                 .Field("CommandLevel", &D::CommandLevel)
                                 .Field("Version", &D::Version)
                                 .Field("Count", &D::Count)
                                 .Field("Resources", &D::Resources);
  return fields;
}

const Engine::Json::RecordFields<VelixStoreReceipt>& JsonFields(Engine::Json::Tag<VelixStoreReceipt>) {
  using D = VelixStoreReceipt;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Intent", &D::Intent)
                                 .Field("Product", &D::Product)
                                 .Field("Item", &D::Item)
                                 .Field("Cost", &D::Cost)
                                 .Field("At", &D::At)
                                 .Field("Week", &D::Week)
                                 .Field("Count", &D::Count)
                                 .Field("CommandLevel", &D::CommandLevel);
  return fields;
}

const Engine::Json::RecordFields<VelixStoreState>& JsonFields(Engine::Json::Tag<VelixStoreState>) {
  using D = VelixStoreState;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Weeks", &D::Weeks)
                                 .Field("Packs", &D::Packs)
                                 .Field("Receipts", &D::Receipts);
  return fields;
}

}  // namespace QuarnHalvane::Core
