/*
 * Turns a saved "Dssa" section into a usable DssaProgressState, whatever the section holds.
 * ReadSection starts from a fresh state, lets the field table fill in the members that fit, and
 * passes each issue the context gathered on as a repair.
 */
#include "core/save/dssa_progress_state.h"

#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

namespace {

// The top is the largest finite double, so in effect only negative and infinite amounts fall
// outside.
constexpr Engine::Json::Range<double> Accrual{0, std::numeric_limits<double>::max()};

}  // namespace

DssaProgressState DssaProgressState::ReadSection(const Engine::Json::Value& section) {
  // The defaults must be in place before anything is read, since both early returns and every
  // member that does not fit rely on them.
  DssaProgressState state = Fresh();
  if (section.IsNull()) return state;
  if (!section.IsObject()) {
    Engine::ReportRepair(fmt::format("[SaveService] Dssa holds a JSON {}, not an object; the ladder starts fresh.",
                                     Engine::Json::ValueKindName(section.Kind())));
    return state;
  }
  Engine::Json::ReadContext context;
  context.ReportRepairsAs("SaveService");
  // The result is not looked at, because a partial read is still of use: if AccruedMetal does not
  // fit, it stays 0 with one repair, and the other members keep their saved values.
  Engine::Json::FromJson(section, state, context);
  for (const Engine::Json::ReadIssue& issue : context.Issues())
    Engine::ReportRepair(fmt::format("[SaveService] Dssa.{}: {}; its default is kept.", issue.Path, issue.Message));
  return state;
}

const Engine::Json::RecordFields<DssaProgressState>& JsonFields(Engine::Json::Tag<DssaProgressState>) {
  using D = DssaProgressState;
  // Stages run from 0 to 750 and accrued time from 0 to 28800 seconds, which is eight hours. Both
  // limits come from the struct's constants, so a change there moves the accepted range too.
  static const auto fields =
      Engine::Json::RecordFields<D>("DssaProgressState")
          .Field("HighestClearedStage", &D::HighestClearedStage, Engine::Json::Range<int32_t>{0, D::MaxStage})
          .Field("XpBottleVersion208", &D::XpBottleVersion208)
          .Field("XpBottleActivatedAt208", &D::XpBottleActivatedAt208)
          .Field("LegacyXpDebt208", &D::LegacyXpDebt208)
          .Field("XpBottleRemainder208", &D::XpBottleRemainder208)
          .Field("MaterialRateVersion", &D::MaterialRateVersion)
          .Field("MaterialActivatedAt", &D::MaterialActivatedAt)
          .Field("AccruedSeconds", &D::AccruedSeconds, Engine::Json::Range<double>{0, D::MaxAccrualSeconds})
          .Field("AccruedXpMaterial", &D::AccruedXpMaterial, Accrual)
          .Field("AccruedMetal", &D::AccruedMetal, Accrual)
          .Field("AccruedCrystal", &D::AccruedCrystal, Accrual)
          .Field("LastSettlementUnixSeconds", &D::LastSettlementUnixSeconds)
          .Field("HasSettled", &D::HasSettled)
          .Field("LastSuccessfulClaimUnixSeconds", &D::LastSuccessfulClaimUnixSeconds)
          .Field("HasClaimed", &D::HasClaimed);
  return fields;
}

}  // namespace QuarnHalvane::Core
