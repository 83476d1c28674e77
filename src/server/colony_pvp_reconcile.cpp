/*
 * Merges three colony documents: the baseline both sides started from, the phone's local one and
 * the server's. TryMerge takes working copies, starts the result from the local document and lets
 * MergeSections apply each section the server changed, by that section's own rule. The stock is
 * merged next and the convoy reserve is checked last, on the finished result. Each step returns a
 * Refusal, empty when all is well; the first one with a text ends the merge and becomes the error.
 */
#include "server/colony_pvp_reconcile.h"

#include <array>
#include <optional>
#include <string>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/text/decimal.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

// The sections a server change may touch. A change to any other one refuses the merge, apart from
// Arena and Quests, which MergeSections passes over before it looks here.
constexpr std::array<std::string_view, 18> Changed = {
    "Convoy",    "Fleet",    "Garrison", "Defense",        "Resources", "ProductionBuffer",
    "Flux",      "Diamond",  "Shield",   "Recovery",       "Mail",      "PlunderLedger",
    "Buildings", "Research", "Captains", "UnitProduction", "Dssa",      "Arsenal"};

bool IsChanged(std::string_view name) {
  for (std::string_view field : Changed)
    if (field == name) return true;
  return false;
}

// A JSON number as the server's decimal: integers exactly, floats through the double the server
// reads them as; none beyond the decimal range.
std::optional<Engine::Decimal> DecimalOf(const Value& number) {
  if (number.IsInteger()) {
    // Integers that do not fit 64 bits go through their text instead, so no digit is lost on the
    // way; a failed parse gives none.
    if (const std::optional<int64_t> whole = number.TryGetInt64(); whole && !number.IsBigInteger())
      return Engine::Decimal(*whole);
    const Engine::DecimalResult parsed = Engine::Decimal::Parse(number.NumberText());
    if (!parsed.ok) return std::nullopt;
    return parsed.value;
  }
  const std::optional<double> real = number.TryGetDouble();
  if (!real) return std::nullopt;
  return Engine::Decimal::FromDouble(*real);
}

// Compares by meaning, not by spelling: 1 equals 1.0 and the order of an object's members does not
// matter, but the order of an array's elements does.
bool SameValue(const Value& a, const Value& b) {
  if (a.IsNumber() && b.IsNumber()) {
    if (a == b) return true;
    const std::optional<Engine::Decimal> left = DecimalOf(a);
    const std::optional<Engine::Decimal> right = DecimalOf(b);
    // Two numbers without a decimal form are not taken as equal; they could match only by the
    // exact comparison above.
    return left && right && *left == *right;
  }
  if (const Object* left = a.TryGetObject()) {
    const Object* right = b.TryGetObject();
    // With equal sizes it is enough to look up the left side's names. Without this test an extra
    // member on the right would go unnoticed.
    if (right == nullptr || left->Size() != right->Size()) return false;
    for (const Engine::Json::Member& member : *left) {
      const Value* other = right->Find(member.Name);
      if (other == nullptr || !SameValue(member.Value, *other)) return false;
    }
    return true;
  }
  if (const Array* left = a.TryGetArray()) {
    const Array* right = b.TryGetArray();
    if (right == nullptr || left->size() != right->size()) return false;
    for (std::size_t at = 0; at < left->size(); ++at)
      if (!SameValue((*left)[at], (*right)[at])) return false;
    return true;
  }
  return a == b;
}

// The working copy the rules read: the document written and read back, so that every number
// has the form the server's text gives it. None when it is not an object.
std::optional<Object> WorkingCopy(const Value* document) {
  if (document == nullptr || !document->IsObject()) return std::nullopt;
  Engine::Json::ParseOptions options;
  // Raised to the parser's limit. A document nested deeper than that gives no copy, and TryMerge
  // then answers with MissingDocumentText.
  options.MaxDepth = Engine::Json::ParseOptions::MaxDepthLimit;
  // The document is in memory already; its copy needs no bound of its own.
  options.MaxBuiltBytes = SIZE_MAX;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(Engine::Json::WriteCompact(*document), options);
  if (!parsed.ok || !parsed.Value.IsObject()) return std::nullopt;
  return std::move(parsed.Value.AsObject());
}

ColonyPvpReconcile::Refusal Replace(std::string_view name, const Object& b, const Object& l, const Object& s,
                                    Object& r) {
  // The server's value is taken only if the phone left the section as in the baseline. With
  // baseline 1, local 1 and server 2 the result is 2; with local 3 it is a conflict.
  if (auto refused = ColonyPvpReconcile::Require(ColonyPvpReconcile::Same(l.Find(name), b.Find(name)), name))
    return refused;
  ColonyPvpReconcile::Put(r, name, s.Find(name));
  return std::nullopt;
}

// Convoy orders move Velix on the server while the phone spends and earns it, so the balance is
// merged as a sum of both changes.
ColonyPvpReconcile::Refusal MergeBalance(const Object& b, const Object& l, const Object& s, Object& r) {
  constexpr std::string_view label = "Kervan Velix bakiyesi";
  // The result is local + server - baseline: from 100, a phone at 80 and a server at 130 give 110,
  // which keeps the 20 spent and the 30 earned.
  int64_t lb = 0, sb = 0, bb = 0;
  const Value* sections[] = {l.Find("Diamond"), s.Find("Diamond"), b.Find("Diamond")};
  int64_t* balances[] = {&lb, &sb, &bb};
  // Sections and targets are paired by index, so both arrays must keep the same order. A missing
  // or null section counts as a balance of 0.
  for (int at = 0; at < 3; ++at) {
    const Value* section = sections[at];
    if (AbsentOrNull(section)) continue;
    const Object* object = section->TryGetObject();
    if (object == nullptr || !ReadInt64(object->Find("Balance"), *balances[at]))
      return ColonyPvpReconcile::ConflictText(label);
  }
  int64_t sum = 0, balance = 0;
  // Both steps are checked for overflow, the intermediate sum as well as the final balance.
  if (!CheckedAdd(lb, sb, sum) || !CheckedSub(sum, bb, balance)) return ColonyPvpReconcile::OverflowText;
  // Both sides may have spent the same money: from 100, a phone at 10 and a server at 20 give -70,
  // which is refused.
  if (auto refused = ColonyPvpReconcile::Require(balance >= 0, label)) return refused;
  Value* diamond = r.Find("Diamond");
  if (diamond == nullptr || !diamond->IsObject()) diamond = &r.Set("Diamond", Value(Object()));
  // Sets this one member, so whatever else the local Diamond section holds stays.
  diamond->AsObject().Set("Balance", Value(balance));
  return std::nullopt;
}

ColonyPvpReconcile::Refusal MergeSections(const Object& b, const Object& l, const Object& s, Object& r) {
  // Names found only in the local document are not visited; they stay because the result began as
  // its copy.
  for (std::string_view name : UnionNames(b, s)) {
    if (name == "Arena" || name == "Quests") continue;
    // What the server left alone keeps the phone's version, whatever the phone did to it.
    if (ColonyPvpReconcile::Same(b.Find(name), s.Find(name))) continue;
    if (!IsChanged(name)) return ColonyPvpReconcile::OutsidePvpPrefix + std::string(name);
    ColonyPvpReconcile::Refusal refused;
    if (name == "Resources" || name == "ProductionBuffer") {
      continue;  // merged as numbers once every section is through
    } else if (name == "Fleet") {
      refused = ColonyPvpReconcile::MergeFleet(b, l, s, r);
    } else if (name == "Mail") {
      refused = ColonyPvpReconcile::MergeMail(b, l, s, r);
    } else if (name == "Flux") {
      refused = ColonyPvpReconcile::MergeFlux(b, l, s, r);
    } else if (name == "Convoy") {
      refused = ColonyPvpReconcile::MergeConvoy(b, l, s, r);
    } else if (name == "Diamond") {
      // While the convoy section is unchanged, a new balance follows the plain rule and conflicts
      // with any local change. Once convoys have moved, both changes are added up.
      refused = ColonyPvpReconcile::Same(b.Find("Convoy"), s.Find("Convoy")) ? Replace(name, b, l, s, r)
                                                                             : MergeBalance(b, l, s, r);
    } else if (name == "Buildings" || name == "Research" || name == "UnitProduction" || name == "Arsenal") {
      refused = ColonyPvpReconcile::MergeHelpDeadlines(name, b, l, s, r);
    } else {
      refused = Replace(name, b, l, s, r);
    }
    // Sections merged before this point remain in the result, so after a refusal the caller must
    // discard it, as TryMerge does.
    if (refused) return refused;
  }
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> ColonyPvpReconcile::ChangedFields() { return Changed; }

bool ColonyPvpReconcile::Same(const Value* a, const Value* b) {
  // Two absent values are the same, but an absent one differs from a JSON null that is present.
  if (a == nullptr || b == nullptr) return a == b;
  return SameValue(*a, *b);
}

ColonyPvpReconcile::Refusal ColonyPvpReconcile::Require(bool condition, std::string_view field) {
  if (condition) return std::nullopt;
  return ConflictText(field);
}

std::string ColonyPvpReconcile::ConflictText(std::string_view field) {
  std::string text = ConflictPrefix;
  text += field;
  text += ConflictSuffix;
  return text;
}

void ColonyPvpReconcile::Put(Object& target, std::string_view key, const Value* value) {
  // A section the server no longer has is removed from the result too, rather than left at its
  // local value.
  if (value == nullptr) {
    target.Remove(key);
  } else {
    target.Set(std::string(key), *value);
  }
}

bool ColonyPvpReconcile::TryMerge(const Value* baseline, const Value* local, const Value* server,
                                  std::optional<Value>& merged, std::string& error,
                                  const std::vector<Core::ArenaPvpReturn>* returns) {
  // Both outputs are cleared first, so after a false return merged is empty and error holds the
  // reason.
  merged.reset();
  error.clear();
  std::optional<Object> b = WorkingCopy(baseline);
  std::optional<Object> l = WorkingCopy(local);
  std::optional<Object> s = WorkingCopy(server);
  if (!b || !l || !s) {
    error = MissingDocumentText;
    return false;
  }
  Object r = *l;
  Refusal refused = MergeSections(*b, *l, *s, r);
  // Comes after the sections, which leave Resources and ProductionBuffer to it. The reserve check
  // that follows needs the merged amounts, so this order must stay.
  if (!refused) refused = MergeStock(*b, *l, *s, r, returns);
  if (!refused) refused = CheckConvoyReserve(r);
  if (refused) {
    error = std::move(*refused);
    return false;
  }
  merged = Value(std::move(r));
  return true;
}

}  // namespace QuarnHalvane::Server
