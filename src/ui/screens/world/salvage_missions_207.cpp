/*
 * Turns the server's salvage section into display rows, one for each mission of a given owner and
 * link profile, checking a member's type before its value is used. Read filters the list, composes
 * each row's text from PhaseText, CargoTotal and the local helpers, and sorts the result. A member
 * that is missing or of the wrong type becomes a dash or a fallback phrase in that row, and the
 * other rows are unaffected. No state is kept between calls.
 */
#include "ui/screens/world/salvage_missions_207.h"

#include <algorithm>
#include <cmath>

#include "engine/text/number_format.h"
#include "server/world_section_reads_207.h"

namespace QuarnHalvane::UI {

namespace {

using Engine::Json::Value;
using Reads = Server::WorldSectionReads207;

constexpr const char* Unknown = "—";

const char* L(bool english, const char* tr, const char* en) { return english ? en : tr; }

// False for a null member and for one that is not a string, so the result of Find can be passed in
// unchecked.
bool TextIs(const Value* member, std::string_view expected) {
  const std::string* text = member ? member->TryGetString() : nullptr;
  return text && *text == expected;
}

// The range is checked before `add` is applied and the sum is made in 64 bits, so INT32_MAX plus 1
// still formats. Slot 0 with `add` 1 reads "1"; a slot of 1.5 or "0" reads as the dash.
std::string IntegerText(const Value* member, int64_t add = 0) {
  const std::optional<int64_t> value = Reads::Integer(member);
  if (!value || *value > INT32_MAX || *value < INT32_MIN) return Unknown;
  return Engine::FormatNumber(*value + add, "N0");
}

// Begins with its own line break so the caller can append it without a condition; an absent or
// unrecognised outcome adds nothing, not even an empty line.
std::string OutcomeLine(const Value& mission, bool english) {
  const Value* outcome = mission.Find("Outcome");
  if (TextIs(outcome, "TargetMissing"))
    return std::string("\n") + L(english, "Hedef bulunamadı. Flux iadesi: ", "Target missing. Flux refunded: ") +
           IntegerText(mission.Find("FluxRefund"));
  if (TextIs(outcome, "Recalled")) return std::string("\n") + L(english, "Geri çağrıldı.", "Recalled.");
  return {};
}

}  // namespace

std::string SalvageMissions207::PhaseText(const Value* phase, bool english) {
  if (TextIs(phase, "outbound")) return L(english, "Hedefe gidiyor", "Outbound");
  if (TextIs(phase, "returning")) return L(english, "Dönüşte", "Returning");
  if (TextIs(phase, "unloading")) return L(english, "Depoda yer bekliyor", "Waiting for storage");
  if (TextIs(phase, "complete")) return L(english, "Sefer tamamlandı", "Mission completed");
  return L(english, "Durum doğrulanamadı", "Status unverified");
}

std::string SalvageMissions207::CargoTotal(const Value* cargo) {
  if (!cargo || !cargo->IsObject()) return Unknown;
  double total = 0;
  for (const char* name : {"Metal", "Ionex", "Crystal", "Water"}) {
    const Value* amount = cargo->Find(name);
    // An absent or null amount counts as zero, so an empty record totals 0, while a single amount
    // of the wrong type makes the whole total unknown.
    if (!amount || amount->IsNull()) continue;
    if (!amount->IsNumber()) return Unknown;
    const double value = amount->AsDouble();
    if (!std::isfinite(value)) return Unknown;
    total += value;
  }
  return Engine::FormatNumber(total, "N0");
}

std::vector<SalvageMissions207::Row> SalvageMissions207::Read(const Value& section, std::string_view owner,
                                                              std::string_view profile, bool english) {
  std::vector<Row> rows;
  const Value* missions = section.IsObject() ? section.Find("Missions") : nullptr;
  const Engine::Json::Array* list = missions ? missions->TryGetArray() : nullptr;
  if (!list || owner.empty() || profile.empty()) return rows;
  for (const Value& mission : *list) {
    if (!mission.IsObject() || !TextIs(mission.Find("Owner"), owner) || !TextIs(mission.Find("Profile"), profile))
      continue;
    Row row;
    // A mission whose id is neither text nor an integer is still listed, with a null Id and an
    // empty IdText.
    if (const Value* id = mission.Find("Id"); id && (id->TryGetString() || Reads::Integer(id))) {
      row.Id = *id;
      row.IdText = id->TryGetString() ? *id->TryGetString() : std::to_string(*Reads::Integer(id));
    }
    row.Outbound = TextIs(mission.Find("Phase"), "outbound");
    // A start that is missing or not an integer becomes 0, which places the mission behind those
    // with a positive start.
    row.StartedAt = Reads::Integer(mission.Find("StartedAt")).value_or(0);
    row.Text = std::string(L(english, "Filo ", "Fleet ")) + IntegerText(mission.Find("Slot"), 1) + " · " +
               PhaseText(mission.Find("Phase"), english) + "\n" + L(english, "Teslim: ", "Delivered: ") +
               CargoTotal(mission.Find("Delivered")) + " · " + L(english, "Gemide: ", "Aboard: ") +
               CargoTotal(mission.Find("Remaining")) + OutcomeLine(mission, english);
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.StartedAt > b.StartedAt; });
  return rows;
}

}  // namespace QuarnHalvane::UI
