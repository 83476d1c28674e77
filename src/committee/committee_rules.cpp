/*
 * Turns the rules JSON into a CommitteeRules value, or into one refusal that names the offending
 * member. ReadText and LoadFile parse the text and pass the document to Read, which runs ReadRules
 * and turns a thrown Refused into the returned text. The small readers check one value each and
 * carry its path along for the message. Reading stops at the first refusal, so the order of the
 * reads decides which of several faults is reported.
 */
#include "committee/committee_rules.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Committee {
namespace {

namespace Json = Engine::Json;

// Carries the first refusal out of the nested reads; never leaves Read.
struct Refused {
  std::string text;
};

// Being noreturn, it lets the callers below dereference a pointer or optional straight after their
// check.
[[noreturn]] void Refuse(const std::string& path, std::string_view what) {
  throw Refused{fmt::format("[CommitteeRules] {}: {}", path, what)};
}

// An explicit null counts as missing. The reference points into the document, which must outlive
// its use.
const Json::Value& Required(const Json::Object& object, const std::string& path, std::string_view name) {
  const Json::Value* value = object.Find(name);
  if (!value || value->IsNull()) Refuse(path + "." + std::string(name), "required");
  return *value;
}

const Json::Object& AsObject(const Json::Value& value, const std::string& path) {
  const Json::Object* object = value.TryGetObject();
  if (!object) Refuse(path, "an object needed");
  return *object;
}

const Json::Array& AsArray(const Json::Value& value, const std::string& path) {
  const Json::Array* array = value.TryGetArray();
  if (!array) Refuse(path, "an array needed");
  return *array;
}

// The exact count is what lets callers index the array up to their fixed size without a further
// bounds check.
const Json::Array& Entries(const Json::Value& value, const std::string& path, std::size_t needed) {
  const Json::Array& array = AsArray(value, path);
  if (array.size() != needed) Refuse(path, fmt::format("{} entries needed, {} found", needed, array.size()));
  return array;
}

const std::string& AsString(const Json::Value& value, const std::string& path) {
  const std::string* text = value.TryGetString();
  if (!text) Refuse(path, "a string needed");
  return *text;
}

// The bounds are tested on the 64-bit value, before the cast, so a large number is refused and not
// wrapped. Zero is allowed.
int32_t AsAmount(const Json::Value& value, const std::string& path) {
  if (!value.IsInteger()) Refuse(path, "a whole number needed");
  const std::optional<int64_t> amount = value.TryGetInt64();
  if (!amount || *amount < 0 || *amount > CommitteeRules::MaxAmount)
    Refuse(path, fmt::format("a whole number from 0 to {} needed", CommitteeRules::MaxAmount));
  return static_cast<int32_t>(*amount);
}

Engine::Decimal AsDecimal(const Json::Value& value, const std::string& path) {
  if (!value.IsNumber()) Refuse(path, "a number needed");
  // Parsing the number's own text avoids a detour through double, so 2.5 or 0.1 doesn't pick up a
  // binary rounding error.
  const Engine::DecimalResult parsed = Engine::Decimal::Parse(value.NumberText());
  if (!parsed.ok || parsed.value.IsNegative() || parsed.value > Engine::Decimal(CommitteeRules::MaxAmount))
    Refuse(path, fmt::format("a number from 0 to {} needed", CommitteeRules::MaxAmount));
  return parsed.value;
}

double AsFinite(const Json::Value& value, const std::string& path) {
  const std::optional<double> number = value.IsNumber() ? value.TryGetDouble() : std::nullopt;
  if (!number || !std::isfinite(*number)) Refuse(path, "a finite number needed");
  return *number;
}

std::array<double, 4> FourNumbers(const Json::Value& value, const std::string& path) {
  const Json::Array& array = Entries(value, path, 4);
  std::array<double, 4> numbers{};
  for (std::size_t i = 0; i < 4; ++i) numbers[i] = AsFinite(array[i], fmt::format("{}[{}]", path, i));
  return numbers;
}

// JSON member names are strings, so the level is parsed from the key. Comparing end with the end
// of the name refuses trailing characters such as "5x"; an empty name or a leading space fails in
// from_chars itself.
int32_t LevelName(std::string_view name, const std::string& path) {
  int32_t level = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
  if (error != std::errc() || end != name.data() + name.size() || level < 1 || level > 30)
    Refuse(path + "." + std::string(name), "a level from 1 to 30 needed");
  return level;
}

template <std::size_t N>
void ReadChests(const Json::Object& owner, const std::string& path, std::array<CommitteeChest, N>& chests,
                bool paysVelixAndKeys) {
  // The path doubles as the lookup key: substr(6) drops "rules.", so "rules.daily" finds "daily".
  // A path passed in must therefore start with that prefix.
  const Json::Object& object = AsObject(Required(owner, "rules", path.substr(6)), path);
  // The text stores chests as parallel columns, one array per field, while the rules hold one
  // struct per chest. The member pointer says which field a column fills: entry i of "medals"
  // becomes chests[i].Medals.
  const auto column = [&](std::string_view name, int32_t CommitteeChest::*member) {
    const std::string memberPath = path + "." + std::string(name);
    const Json::Array& array = Entries(Required(object, path, name), memberPath, N);
    for (std::size_t i = 0; i < N; ++i) chests[i].*member = AsAmount(array[i], fmt::format("{}[{}]", memberPath, i));
  };
  column("thresholds", &CommitteeChest::Threshold);
  column("eventTokens", &CommitteeChest::EventTokens);
  column("medals", &CommitteeChest::Medals);
  column("bags", &CommitteeChest::Bags);
  // Without the flag these two columns aren't looked up, and the fields keep their default of 0.
  if (paysVelixAndKeys) {
    column("velix", &CommitteeChest::Velix);
    column("diamondKeys", &CommitteeChest::DiamondKeys);
  }
}

CommitteeRules ReadRules(const Json::Value& document) {
  CommitteeRules rules;
  const Json::Object& root = AsObject(document, "(text)");
  const Json::Object& body = AsObject(Required(root, "(text)", "rules"), "rules");

  const Json::Array& pointRules = AsArray(Required(body, "rules", "pointRules"), "rules.pointRules");
  for (std::size_t i = 0; i < pointRules.size(); ++i) {
    const std::string path = fmt::format("rules.pointRules[{}]", i);
    const Json::Object& entry = AsObject(pointRules[i], path);
    CommitteePointRule rule;
    rule.Event = AsString(Required(entry, path, "event"), path + ".event");
    if (rule.Event.empty()) Refuse(path + ".event", "a fact kind needed");
    const std::string& day = AsString(Required(entry, path, "day"), path + ".day");
    const std::optional<int32_t> weekday = CommitteeRules::ParseWeekday(day);
    if (!weekday) Refuse(path + ".day", fmt::format("\"{}\" names no weekday", day));
    rule.Weekday = *weekday;
    rule.UnitCap = AsDecimal(Required(entry, path, "unitCap"), path + ".unitCap");
    rule.PointsPerUnit = AsDecimal(Required(entry, path, "pointsPerUnit"), path + ".pointsPerUnit");
    // The shared cap is optional and null means none. Rules giving the same "sharedCap" get the
    // same counter name, and so do rules for one event on different days when they share none.
    const Json::Value* shared = entry.Find("sharedCap");
    rule.CapCounter = "cap:" + ((shared && !shared->IsNull()) ? AsString(*shared, path + ".sharedCap") : rule.Event);
    rules.PointRules.push_back(std::move(rule));
  }

  ReadChests(body, "rules.daily", rules.Daily, false);
  ReadChests(body, "rules.weekly", rules.Weekly, true);

  const Json::Array& shop = AsArray(Required(body, "rules", "shop"), "rules.shop");
  for (std::size_t i = 0; i < shop.size(); ++i) {
    const std::string path = fmt::format("rules.shop[{}]", i);
    const Json::Object& entry = AsObject(shop[i], path);
    CommitteeShopItem item;
    item.Id = AsString(Required(entry, path, "id"), path + ".id");
    item.Price = AsAmount(Required(entry, path, "price"), path + ".price");
    item.WeeklyLimit = AsAmount(Required(entry, path, "weeklyLimit"), path + ".weeklyLimit");
    rules.Shop.push_back(std::move(item));
  }

  const Json::Object& pricing = AsObject(Required(root, "(text)", "pricing"), "pricing");
  // Anchors and normalization may be absent or null, which leaves their maps empty; base, growth
  // and roofStep are required.
  if (const Json::Value* anchors = pricing.Find("anchors"); anchors && !anchors->IsNull()) {
    for (const auto& member : AsObject(*anchors, "pricing.anchors")) {
      // The level is checked before its value is read, so a bad key is the fault reported even
      // when the value is wrong too.
      const int32_t level = LevelName(member.Name, "pricing.anchors");
      rules.Pricing.Anchors[level] = FourNumbers(member.Value, "pricing.anchors." + member.Name);
    }
  }
  rules.Pricing.Base = FourNumbers(Required(pricing, "pricing", "base"), "pricing.base");
  rules.Pricing.Growth = AsFinite(Required(pricing, "pricing", "growth"), "pricing.growth");
  rules.Pricing.RoofStep = AsFinite(Required(pricing, "pricing", "roofStep"), "pricing.roofStep");
  if (const Json::Value* normalization = pricing.Find("normalization"); normalization && !normalization->IsNull()) {
    for (const auto& member : AsObject(*normalization, "pricing.normalization")) {
      const int32_t level = LevelName(member.Name, "pricing.normalization");
      rules.Pricing.Normalization[level] = AsFinite(member.Value, "pricing.normalization." + member.Name);
    }
  }
  return rules;
}

}  // namespace

std::optional<int32_t> CommitteeRules::ParseWeekday(std::string_view text) {
  static constexpr std::array<std::string_view, 7> Names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                            "Friday", "Saturday", "Sunday"};
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (text == Names[i]) return static_cast<int32_t>(i);
  // Digits count from Sunday and the result from Monday, so the digit moves back one day; adding 6
  // rather than subtracting 1 keeps it from going negative. "0" becomes 6, "1" becomes 0 and "6"
  // becomes 5.
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '6') return (text[0] - '0' + 6) % 7;
  return std::nullopt;
}

CommitteeRulesRead CommitteeRules::ReadText(std::string_view text) {
  const Json::ParseResult parsed = Json::Parse(text);
  if (!parsed.ok) return {std::nullopt, "[CommitteeRules] (text): not a JSON text"};
  return Read(parsed.Value);
}

std::optional<CommitteeRules> CommitteeRules::LoadFile(const std::filesystem::path& dataFolder) {
  const Engine::FileReadResult text = Engine::Assets::ReadInside(dataFolder, ResourcePath);
  std::string reason;
  // The parse result is declared inside the else-if condition, so it is still in scope in the
  // final else, where its value is read.
  if (!text.ok) {
    reason = text.NotFound() ? "the file is missing" : text.error;
  } else if (const Json::ParseResult parsed = Json::Parse(text.bytes); !parsed.ok) {
    reason = "not valid JSON: " + parsed.error.Message;
  } else {
    CommitteeRulesRead read = Read(parsed.Value);
    // The move is spelled out because a member of a local isn't moved implicitly on return;
    // without it the whole rule set would be copied.
    if (read.Rules) return std::move(read.Rules);
    constexpr std::string_view Prefix = "[CommitteeRules] ";
    // Read's refusal already begins with the tag that the warning below adds, so it is cut off
    // here to appear once.
    reason = std::string_view(read.Refusal).starts_with(Prefix) ? read.Refusal.substr(Prefix.size()) : read.Refusal;
  }
  Engine::Log::Warning(fmt::format("[CommitteeRules] {}: {}; it is skipped.", ResourcePath, reason));
  return std::nullopt;
}

CommitteeRulesRead CommitteeRules::Read(const Json::Value& document) {
  // ReadRules fills a local object, so a refusal part-way through discards what was read and the
  // caller gets no half-filled rules.
  try {
    return {ReadRules(document), {}};
  } catch (const Refused& refused) {
    return {std::nullopt, refused.text};
  }
}

}  // namespace QuarnHalvane::Committee
