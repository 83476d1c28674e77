/*
 * Turns save records and server replies into comparable JSON documents and prepares the three-way
 * merge of baseline, local and server. TryReadResponse admits a reply as a document. TryMerge
 * first refuses local travel the server does not hold, then works on null-free copies and makes
 * them agree wherever one side decides: server-owned fields, settlement cursors, flux around
 * matching dispatches, and sections only the server changed. Whatever still differs goes to
 * ColonyPvpReconcile::TryMerge, which gives the merge or the error. The order of these steps
 * matters, since each one rewrites copies that the next compares.
 */
#include "server/colony_economy_snapshot.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"
#include "server/resource_reward_projection_208.h"
#include "server/salvage_client_207.h"
#include "server/settlement_client_207.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

// TryMerge copies these from the server into the other two documents, or removes them there when
// the server has none, so no local change to them survives. The array size must follow the list: a
// size too large would add empty names.
constexpr std::array<std::string_view, 20> ServerFields = {"ResourceModelVersion",
                                                           "ResourceRewards208",
                                                           "Resources",
                                                           "ProductionBuffer",
                                                           "Buildings",
                                                           "Research",
                                                           "Arsenal",
                                                           "DefenseRepair",
                                                           "Defense",
                                                           "Population",
                                                           "EnergyAllocation",
                                                           "PrologueSupport",
                                                           "Modifiers",
                                                           "LastProductionTimestamp",
                                                           "LastSaveTimestamp",
                                                           "LastSeenTimestamp",
                                                           "ColonyPvpEconomy",
                                                           "Progression",
                                                           "Diamond",
                                                           "UnitProduction"};

// Replaced from the server like the fields above, but Shipment207 and Salvage207 are also covered
// by projection checks that run before the replacement.
constexpr std::array<std::string_view, 3> ServerProjections = {"Ark207", "Shipment207", "Salvage207"};

// Besides the twenty and the projections: sections the PvP reconciliation or the link gate
// decide, and the two the session never takes from a merge.
constexpr std::array<std::string_view, 14> OtherExempt = {
    "ColonyLink", "Fleet", "Captains", "Garrison", "Shield",      "Recovery", "PlunderLedger",
    "Mail",       "Flux",  "Convoy",   "Dssa",     "Exploration", "Arena",    "Quests"};

// Sections with a SettledTo cursor that can move without any other change; TryMerge compares them
// with the cursor set aside.
constexpr std::array<std::string_view, 4> CursorSections = {"Alliance", "Assaults", "Logistics", "Colonisation"};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  for (std::string_view known : names)
    if (known == name) return true;
  return false;
}

// True for empty text as well, since the search then finds nothing. Only ASCII whitespace counts.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// The document written and read back, so numbers have the kinds the server's text gives them.
std::optional<Value> Reparsed(const Value& document) {
  Engine::Json::ParseOptions options;
  options.MaxDepth = Engine::Json::ParseOptions::MaxDepthLimit;
  // Already in memory: its copy needs no bound of its own.
  options.MaxBuiltBytes = SIZE_MAX;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(Engine::Json::WriteCompact(document), options);
  // The callers differ on failure: ServerDocument falls back to the document as written, TryMerge
  // refuses.
  if (!parsed.ok) return std::nullopt;
  return std::move(parsed.Value);
}

// Removes null members at every depth. Null array elements stay, because dropping them would shift
// positions: [null,{"a":null}] becomes [null,{}].
void StripNulls(Value& value) {
  if (Object* object = value.TryGetObject()) {
    // Names are gathered first and removed after the walk, since removing a member during it would
    // shift the indices.
    std::vector<std::string> nulls;
    for (std::size_t at = 0; at < object->Size(); ++at) {
      Value& member = object->ValueAt(at);
      if (member.IsNull())
        nulls.push_back(object->MemberAt(at).Name);
      else
        StripNulls(member);
    }
    for (const std::string& name : nulls) object->Remove(name);
  } else if (Array* array = value.TryGetArray()) {
    for (Value& element : *array) StripNulls(element);
  }
}

bool SameOptional(const std::optional<Value>& a, const std::optional<Value>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || *a == *b;
}

// Stricter than Equivalent: an absent member and one holding JSON null count as different here.
bool SameMember(const Value* a, const Value* b) {
  if ((a == nullptr) != (b == nullptr)) return false;
  return a == nullptr || *a == *b;
}

// Sets a deep copy of `value` under the name, or JSON null without one.
void PutOrNull(Object& target, std::string_view name, const Value* value) {
  target.Set(std::string(name), value ? *value : Value());
}

// Reduces a section to what counts as content: SettledTo, nulls and empty arrays are dropped at
// the top level, and a section with nothing left equals an absent one. {"SettledTo":5,"Runs":[]}
// gives nullopt, so a moved cursor or a list that was emptied and left empty is no difference.
std::optional<Value> ContentOf(const Value* section) {
  if (section == nullptr) return std::nullopt;
  const Object* object = section->TryGetObject();
  if (object == nullptr) return *section;
  Object content;
  for (const Engine::Json::Member& member : *object) {
    if (member.Name == "SettledTo" || member.Value.IsNull()) continue;
    if (const Array* array = member.Value.TryGetArray(); array && array->empty()) continue;
    content.Set(member.Name, member.Value);
  }
  if (content.Empty()) return std::nullopt;
  return Value(std::move(content));
}

bool EquivalentOptional(const std::optional<Value>& a, const std::optional<Value>& b) {
  return ColonyEconomySnapshot::Equivalent(a ? &*a : nullptr, b ? &*b : nullptr);
}

const Array* SlotsOf(const Value* document) {
  return ArrayOf(MemberOf(ObjectMember(ObjectOf(document), "Fleet"), "Slots"));
}

// Matches by the stored SlotIndex, not by array position. With duplicates the first entry wins,
// whereas MatchingNormalDispatch refuses them.
const Value* FirstSlot(const Array* slots, const Value& index) {
  if (slots == nullptr) return nullptr;
  for (const Value& slot : *slots) {
    const Value* at = MemberOf(slot.TryGetObject(), "SlotIndex");
    if (at != nullptr && *at == index) return &slot;
  }
  return nullptr;
}

// A Travel object is enough whatever the state says; without one, an integer State of 2, 3 or 4
// decides. An absent slot does not travel.
bool Travelling(const Value* slot) {
  const Object* object = ObjectOf(slot);
  if (object == nullptr) return false;
  if (ObjectMember(object, "Travel") != nullptr) return true;
  const Value* state = object->Find("State");
  if (state == nullptr || !state->IsInteger()) return false;
  const std::optional<int64_t> value = state->TryGetInt64();
  return value && (*value == 2 || *value == 3 || *value == 4);
}

// Unlike ContentOf this keeps empty arrays and nulls, so only the cursor is ignored. Two sections
// that are no objects both give nullopt and compare as equal.
std::optional<Value> WithoutCursor(const Value* section) {
  const Object* object = ObjectOf(section);
  if (object == nullptr) return std::nullopt;
  Object copy = *object;
  copy.Remove("SettledTo");
  return Value(std::move(copy));
}

// Step 4 of the merge: older captain entries lack the growth fields the newer carry; a default
// is filled in only when no entry holds the field as something else.
void FillCaptainFields(Object& b, Object& l, Object& s) {
  // Pointers into all three documents. They stay valid because the loops below add members to the
  // captains but never resize the Owned arrays.
  std::vector<Object*> entries;
  for (Object* document : {&b, &l, &s}) {
    Object* captains = ObjectOf(document->Find("Captains"));
    Array* owned = captains ? ArrayOf(captains->Find("Owned")) : nullptr;
    if (owned == nullptr) continue;
    for (Value& entry : *owned)
      if (Object* captain = entry.TryGetObject()) entries.push_back(captain);
  }
  struct Field {
    std::string_view name;
    bool boolean;
  };
  constexpr Field fields[] = {
      {"Experience", false}, {"BottleExperience208", false}, {"RankSteps", false}, {"Enlightened", true}};
  for (const Field& field : fields) {
    // Judged over the captains of all three documents together: if the checkpoint holds
    // Enlightened as 1, a server captain without the field stays without it, and the difference
    // remains visible to the reconciliation.
    bool mixed = false;
    for (const Object* captain : entries) {
      const Value* held = captain->Find(field.name);
      if (held != nullptr && (field.boolean ? !held->IsBool() : !held->IsInteger())) mixed = true;
    }
    if (mixed) continue;
    for (Object* captain : entries)
      if (!captain->Contains(field.name))
        captain->Set(std::string(field.name), field.boolean ? Value(false) : Value(int64_t{0}));
  }
}

bool NonEmptyString(const Value* value) {
  const std::string* text = value ? value->TryGetString() : nullptr;
  return text != nullptr && !text->empty();
}

}  // namespace

std::span<const std::string_view> ColonyEconomySnapshot::Fields() { return ServerFields; }

std::span<const std::string_view> ColonyEconomySnapshot::Projections() { return ServerProjections; }

bool ColonyEconomySnapshot::Exempt(std::string_view section) {
  return Contains(ServerFields, section) || Contains(ServerProjections, section) || Contains(OtherExempt, section);
}

Value ColonyEconomySnapshot::ServerDocument(const Core::GameSaveData& record) {
  const Value written = Engine::Json::ToJson(record, Engine::Json::Profile::Server);
  std::optional<Value> read = Reparsed(written);
  return read ? std::move(*read) : written;
}

// Nullopt for an absent version, for 79.0, which is no integer, and for integers kept as big
// integers. The apply tests expect such a world to count as an older model.
std::optional<int64_t> ColonyEconomySnapshot::ResourceModelVersion(const Value& world) {
  const Value* version = world.Find("ResourceModelVersion");
  if (version == nullptr || !version->IsInteger() || version->IsBigInteger()) return std::nullopt;
  return version->TryGetInt64();
}

// The checks run from cheap to costly and the first failure sets the error. World is cleared at
// the start and filled only at the end, so it is empty after every refusal.
bool ColonyEconomySnapshot::TryReadResponse(int32_t protocol, std::string_view json, std::string_view replyOwner,
                                            std::string_view owner, std::optional<Value>& world, std::string& error) {
  world.reset();
  error.clear();
  if (protocol != 1) {
    error = UnsupportedProtocolText;
    return false;
  }
  // Ids are compared exactly, without trimming. The blank tests are needed because two blank ids
  // would otherwise match each other.
  if (Blank(owner) || Blank(replyOwner) || owner != replyOwner) {
    error = IdentityText;
    return false;
  }
  if (Blank(json)) {
    error = MissingWorldText;
    return false;
  }
  // Only the depth is raised here. MaxBuiltBytes keeps its default, unlike in Reparsed, because
  // this text comes from outside the process.
  Engine::Json::ParseOptions options;
  options.MaxDepth = Engine::Json::ParseOptions::MaxDepthLimit;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(json, options);
  if (!parsed.ok || !parsed.Value.IsObject()) {
    error = UnreadableText;
    return false;
  }
  std::optional<std::string> refused = SettlementClient207::CapacityError(parsed.Value.Find("Shipment207"));
  if (!refused) refused = ResourceRewardProjection208::Error(&parsed.Value);
  if (refused) {
    error = std::move(*refused);
    return false;
  }
  world = std::move(parsed.Value);
  return true;
}

// Works on a deep copy, so the caller's document keeps its nulls. An absent value and JSON null
// both give nullopt.
std::optional<Value> ColonyEconomySnapshot::WithoutNulls(const Value* value) {
  if (value == nullptr || value->IsNull()) return std::nullopt;
  Value copy = *value;
  StripNulls(copy);
  return copy;
}

// Absent and null members are the same here: {"a":1,"b":null} equals {"a":1}. An object that
// becomes empty still differs from an absent one.
bool ColonyEconomySnapshot::Equivalent(const Value* left, const Value* right) {
  return SameOptional(WithoutNulls(left), WithoutNulls(right));
}

// Returns an error when the phone changed one of the three sections or a travelling slot since the
// baseline and the server does not hold the same result. Without a server document any such change
// is refused.
std::optional<std::string> ColonyEconomySnapshot::LegacyHullTransitionError(const Value* before, const Value* current,
                                                                            const Value* server) {
  const Object* b = ObjectOf(before);
  const Object* c = ObjectOf(current);
  const Object* s = ObjectOf(server);
  for (std::string_view name : {"Colonisation", "Logistics", "Assaults"}) {
    const std::optional<Value> currentContent = ContentOf(MemberOf(c, name));
    if (EquivalentOptional(ContentOf(MemberOf(b, name)), currentContent)) continue;
    if (s != nullptr && EquivalentOptional(currentContent, ContentOf(MemberOf(s, name)))) continue;
    return std::string(LegacyTravelText);
  }
  const Array* beforeSlots = SlotsOf(before);
  const Array* currentSlots = SlotsOf(current);
  const Array* serverSlots = SlotsOf(server);
  // The union of slot indices from baseline and local, each once. A slot known only to the server
  // is not examined, since the phone cannot have changed it.
  std::vector<Value> indices;
  for (const Array* slots : {beforeSlots, currentSlots}) {
    if (slots == nullptr) continue;
    for (const Value& slot : *slots) {
      const Value* index = MemberOf(slot.TryGetObject(), "SlotIndex");
      if (index == nullptr) continue;
      bool seen = false;
      for (const Value& known : indices) seen = seen || known == *index;
      if (!seen) indices.push_back(*index);
    }
  }
  for (const Value& index : indices) {
    const Value* old = FirstSlot(beforeSlots, index);
    const Value* now = FirstSlot(currentSlots, index);
    // Both sides are asked, so a fleet that set out and one that came home both count. Slot 2 idle
    // in the baseline, travelling locally and idle on the server passes neither comparison below
    // and is refused.
    if (!Travelling(old) && !Travelling(now)) continue;
    if (Equivalent(old, now)) continue;
    if (s != nullptr && Equivalent(now, FirstSlot(serverSlots, index))) continue;
    return std::string(LegacyTravelText);
  }
  return std::nullopt;
}

// True only if both documents describe the same dispatches: equal Profile, Account and Pending, at
// least one gather or hunt order, and for each such order one equal, parked slot on both sides.
// TryMerge uses this to decide whether flux may be lined up.
bool ColonyEconomySnapshot::MatchingNormalDispatch(const Value* local, const Value* server) {
  const Object* localLink = ObjectMember(ObjectOf(local), "ColonyLink");
  const Object* serverLink = ObjectMember(ObjectOf(server), "ColonyLink");
  // Profile must hold text, because two absent profiles would pass the Equivalent test below.
  if (localLink == nullptr || serverLink == nullptr || !NonEmptyString(localLink->Find("Profile"))) return false;
  if (!Equivalent(localLink->Find("Profile"), serverLink->Find("Profile")) ||
      !Equivalent(localLink->Find("Account"), serverLink->Find("Account")))
    return false;
  const Array* pending = ArrayOf(localLink->Find("Pending"));
  if (pending == nullptr || !Equivalent(localLink->Find("Pending"), serverLink->Find("Pending"))) return false;
  std::vector<const Object*> normal;
  std::set<std::string> ids;
  for (const Value& entry : *pending) {
    const Object* order = entry.TryGetObject();
    const Value* operationValue = MemberOf(order, "Operation");
    const std::string* operation = operationValue ? operationValue->TryGetString() : nullptr;
    // Other operations are passed over, not refused; they neither help nor prevent a match.
    if (operation == nullptr || (*operation != "gather" && *operation != "hunt")) continue;
    const std::string* id = order->Find("Id") ? order->Find("Id")->TryGetString() : nullptr;
    // The insert fails on an id already seen, so duplicate orders end the match.
    if (id == nullptr || id->empty() || !ids.insert(*id).second) return false;
    normal.push_back(order);
  }
  if (normal.empty()) return false;
  const Array* localSlots = SlotsOf(local);
  const Array* serverSlots = SlotsOf(server);
  if (localSlots == nullptr || serverSlots == nullptr) return false;
  for (const Object* order : normal) {
    const Value* index = order->Find("Slot");
    if (index == nullptr) return false;
    // Null both for no slot and for more than one with this index, so an ambiguous fleet is never
    // matched.
    auto only = [index](const Array& slots) -> const Value* {
      const Value* found = nullptr;
      for (const Value& slot : slots) {
        const Value* at = MemberOf(slot.TryGetObject(), "SlotIndex");
        if (at == nullptr || !(*at == *index)) continue;
        if (found != nullptr) return nullptr;
        found = &slot;
      }
      return found;
    };
    const Value* localSlot = only(*localSlots);
    const Value* serverSlot = only(*serverSlots);
    if (localSlot == nullptr || serverSlot == nullptr) return false;
    const Object* slot = localSlot->TryGetObject();
    const Value* state = slot->Find("State");
    // State must be the integer 6 and the slot must have no Travel member at all. Checking the
    // local slot is enough, since the server's must be equivalent to it.
    if (state == nullptr || !state->IsInteger() || state->TryGetInt64() != int64_t{6} || slot->Contains("Travel"))
      return false;
    if (!Equivalent(localSlot, serverSlot)) return false;
  }
  return true;
}

bool ColonyEconomySnapshot::TryMerge(const Value* baseline, const Value* local, const Value* server,
                                     std::optional<Value>& merged, std::string& error,
                                     std::string_view authenticatedOwner) {
  merged.reset();
  error.clear();
  if (ObjectOf(baseline) == nullptr || ObjectOf(local) == nullptr || ObjectOf(server) == nullptr) {
    error = MissingDocumentText;
    return false;
  }
  // Must look at the documents as given: the cursor step below can copy a local section into the
  // baseline and server copies, after which a local change would no longer show.
  if (std::optional<std::string> legacy = LegacyHullTransitionError(baseline, local, server)) {
    error = std::move(*legacy);
    return false;
  }
  // Each side is copied, so the caller's documents stay untouched, and stripped of nulls, so that
  // SameMember does not see null against absent as a change.
  auto working = [](const Value* document) -> std::optional<Value> {
    std::optional<Value> copy = Reparsed(*document);
    if (copy) StripNulls(*copy);
    return copy;
  };
  std::optional<Value> bv = working(baseline), lv = working(local), sv = working(server);
  if (!bv || !lv || !sv) {
    error = MissingDocumentText;
    return false;
  }
  Object& b = bv->AsObject();
  Object& l = lv->AsObject();
  Object& s = sv->AsObject();

  // Before any comparison, or a field that only older captains lack would look like a change.
  FillCaptainFields(b, l, s);

  const std::optional<std::string_view> owner =
      authenticatedOwner.empty() ? std::nullopt : std::optional<std::string_view>(authenticatedOwner);
  // These checks compare the server with the baseline, so they must precede the loop below, which
  // overwrites the baseline's projections with the server's. The first refusal wins.
  std::optional<std::string> refused = ResourceRewardProjection208::Error(&*sv);
  if (!refused) refused = SettlementClient207::ValidateProjection(&*bv, &*sv, owner);
  if (!refused) refused = SalvageClient207::ValidateProjection(&*bv, &*sv, owner);
  if (refused) {
    error = std::move(*refused);
    return false;
  }

  for (std::span<const std::string_view> names : {Fields(), Projections()}) {
    for (std::string_view name : names) {
      if (const Value* taken = s.Find(name)) {
        b.Set(std::string(name), *taken);
        l.Set(std::string(name), *taken);
      } else {
        b.Remove(name);
        l.Remove(name);
      }
    }
  }

  // The server's Unloaded replaces the value in the other links that exist, with null if the
  // server has none. A document without a link is not given one.
  if (const Object* serverLink = ObjectMember(&s, "ColonyLink")) {
    const Value unloaded = serverLink->Find("Unloaded") ? *serverLink->Find("Unloaded") : Value();
    for (Object* document : {&b, &l})
      if (Object* link = ObjectOf(document->Find("ColonyLink"))) link->Set("Unloaded", unloaded);
  }

  for (std::string_view name : CursorSections) {
    const std::optional<Value> serverSection = WithoutCursor(s.Find(name));
    // Skips the section only if the server differs from both others, cursor aside. Otherwise the
    // local section goes into the baseline and server copies: cursors 100, 150 and 300 over equal
    // content all become the local 150.
    if (!SameOptional(WithoutCursor(b.Find(name)), serverSection) &&
        !SameOptional(WithoutCursor(l.Find(name)), serverSection))
      continue;
    const Value kept = l.Find(name) ? *l.Find(name) : Value();
    b.Set(std::string(name), kept);
    s.Set(std::string(name), kept);
  }

  if (MatchingNormalDispatch(&*lv, &*sv)) {
    // If the server's flux is judged the same as the baseline's, the local flux stands in all
    // three; failing that, if it is judged the same as the local one, the server's stands. If
    // neither holds, the difference is left for the reconciliation.
    if (ColonyPvpReconcile::SameFluxAfterSettlement(b.Find("Flux"), s.Find("Flux"), false)) {
      const Value* flux = l.Find("Flux");
      PutOrNull(b, "Flux", flux);
      PutOrNull(s, "Flux", flux);
    } else if (ColonyPvpReconcile::SameFluxAfterSettlement(l.Find("Flux"), s.Find("Flux"), true)) {
      const Value* flux = s.Find("Flux");
      PutOrNull(b, "Flux", flux);
      PutOrNull(l, "Flux", flux);
    }
  }

  // Names are copied out: setting a new member may move the objects' member blocks.
  std::vector<std::string> names;
  for (std::string_view name : UnionNames(b, s)) names.emplace_back(name);
  for (const std::string& name : names) {
    if (Contains(ServerFields, name) || name == "Arena" || name == "Quests") continue;
    const std::string& key = name;
    // Skips a section whose local value differs from both others. With WorldMap 7 in the baseline
    // and here but 9 on the server, 9 is taken; with 8 only here, it is left for the
    // reconciliation.
    if (!SameMember(l.Find(key), s.Find(key)) && !SameMember(l.Find(key), b.Find(key))) continue;
    // A section the server no longer has becomes null in the local and baseline copies.
    const Value taken = s.Find(key) ? *s.Find(key) : Value();
    l.Set(key, taken);
    b.Set(key, taken);
  }

  // Gets the prepared copies, not the arguments, so it sees only the differences that no step
  // above could settle.
  return ColonyPvpReconcile::TryMerge(&*bv, &*lv, &*sv, merged, error);
}

}  // namespace QuarnHalvane::Server
