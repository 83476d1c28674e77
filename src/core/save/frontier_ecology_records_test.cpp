/*
 * Checks that the frontier ecology and harvest records survive a trip through the server's JSON
 * form. Ecology, Ledger and View build filled samples; ExpectRoundTrip writes a record, reads it
 * into a fresh one and compares both the records and their texts. The second test pins literal
 * JSON, which catches what a round trip can't: a renamed or reordered member would still read back
 * equal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/save/frontier_ecology_state.h"
#include "core/save/harvest_ledger.h"
#include "core/save/save_record_test_support.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Decimal;
using Testing::ServerText;

// Parses from text, not from a double, because the number of decimals matters here: 0.50 must be
// written as 0.50, not 0.5.
Decimal Dec(const char* text) { return Decimal::Parse(text).value; }

FrontierEcologyState Ecology() {
  FrontierEcologyState state;
  // Equals 2^32 + 5, so a reader that cut it to 32 bits would return 5 and fail the comparison.
  state.Serial = 4'294'967'301;
  state.SettledAt = 1'700'000'100;
  state.DistributionVersion = 3;
  FrontierSpawn field;
  field.Id = "frontier-resource-7";
  field.Kind = "resource";
  field.Resource = "Ionex";
  field.Occupant = "fleet-1";
  field.Sector = 19;
  field.Level = 4;
  field.X = 440.5;
  field.Y = 300.5;
  field.BornAt = 1'700'000'000;
  field.ExpiresAt = 1'700'043'200;
  // Agrees with the job below: 12,000 left plus its 900 of cargo make the capacity of 12,900.
  field.Remaining = 12'000;
  field.Capacity = 12'900;
  // Sets the members the first spawn leaves at their defaults and leaves Resource and Occupant
  // empty, so each optional is tested both set and null.
  FrontierSpawn found;
  found.Id = "frontier-colossal-8";
  found.Kind = "colossal";
  found.ReadyAt = 9;
  found.EmptySince = 2;
  found.InCombat = true;
  found.Spent = true;
  found.ResourceEncounter208 = true;
  found.SearchOwner208 = "player-2";
  found.SearchIdleAt208 = 1'700'000'600;
  state.Spawns = {field, found};
  FrontierGatherJob job;
  job.Fleet = "fleet-1";
  job.Spawn = field.Id;
  job.Resource = "Ionex";
  job.LastAt = 1'700'000'100;
  job.Cargo = 900;
  job.Capacity = 5'000;
  job.PerSecond = Dec("0.50");
  job.Fraction = Dec("0.250");
  job.Returning = true;
  state.Gathering = {job};
  return state;
}

HarvestLedger Ledger() {
  HarvestLedger ledger;
  HarvestField field;
  field.Id = "harvest-1";
  field.Alliance = "alpha";
  field.Resource = "Water";
  // The non-ASCII letters check that the text encoding survives the trip too.
  field.CloseReason = "Hasat sahasının 24 saatlik süresi doldu.";
  field.Sector = 3;
  field.X = 430;
  field.Y = 60;
  field.Level = 5;
  field.CreatedAt = 10;
  // CreatedAt plus 24 hours in seconds: 10 + 86,400.
  field.ExpiresAt = 86'410;
  field.SettledAt = 500;
  field.Price = 18;
  field.Sequence = 2;
  field.Closed = true;
  field.Shares["p1"] = HarvestShare{12, 4, 5'000, 70};
  HarvestVisit visit;
  visit.Fleet = "f1";
  visit.Owner = "p1";
  visit.Phase = HarvestVisit::Returning;
  visit.Reason = "home";
  visit.ArrivedAt = 20;
  visit.Sequence = 2;
  visit.EndedAt = 90;
  visit.Capacity = 100;
  visit.Cargo = 70;
  visit.PerSecond = Dec("1.00");
  visit.Fraction = Dec("0.50");
  // The second visit is a default one, so a waiting visit with a null reason sits beside a
  // returning one in the same list.
  field.Visits = {visit, HarvestVisit{}};
  ledger.Fields = {field};
  ledger.AllianceNextAt = {{"alpha", 200'000}};
  ledger.PersonalNextAt = {{"p1", 100'000}};
  return ledger;
}

HarvestView View() {
  HarvestView view;
  view.Field = HarvestMarker{"harvest-1", "alpha", "Water", 3, 430, 60, 5, 30, 2, 86'410, true};
  view.Share = HarvestShare{12, 4, 5'000, 70};
  view.Quote = HarvestQuote{"token-1", "Metal", 6, 9, 200, 190, 14, 21, 4'500};
  view.NextAt = 7;
  view.PersonalNextAt = 8;
  view.MaxVictory = 9;
  view.QueuePosition = 3;
  view.Reason = "Bu sahada zaten bir filon var.";
  return view;
}

// Written in the server profile and read back, every record is unchanged to the digit.
template <typename T>
void ExpectRoundTrip(const T& record) {
  const std::string text = ServerText(record);
  T read;
  const auto result = Engine::Json::FromJsonText(text, read);
  // A fatal failure leaves this helper alone, so the loop that calls it still goes on to the next
  // record.
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.Issues.empty());
  EXPECT_EQ(read, record);
  // Compares the text again because it also shows the scale of decimals, which equality of values
  // need not.
  EXPECT_EQ(ServerText(read), text);
}

TEST(FrontierEcologyRecordsTest, EveryRecordReadsBackUnchanged) {
  const struct Case {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"ecology", [] { ExpectRoundTrip(Ecology()); }}, {"new ecology", [] { ExpectRoundTrip(FrontierEcologyState{}); }},
      {"ledger", [] { ExpectRoundTrip(Ledger()); }},   {"new ledger", [] { ExpectRoundTrip(HarvestLedger{}); }},
      {"view", [] { ExpectRoundTrip(View()); }},       {"empty view", [] { ExpectRoundTrip(HarvestView{}); }},
  };
  for (const Case& c : cases) {
    // Adds the record's name to failures raised inside the helper, whose own lines are the same
    // for the six cases.
    SCOPED_TRACE(c.name);
    c.check();
  }
}

TEST(FrontierEcologyRecordsTest, ServerTextNamesEveryMemberAndKeepsDecimalScales) {
  const FrontierEcologyState state = Ecology();
  // Members at their defaults are written too: ReadyAt as 0 and the empty SearchOwner208 as null.
  EXPECT_EQ(ServerText(state.Spawns[0]),
            R"({"Id":"frontier-resource-7","Kind":"resource","Resource":"Ionex","Occupant":"fleet-1","Sector":19,)"
            R"("Level":4,"X":440.5,"Y":300.5,"BornAt":1700000000,"ExpiresAt":1700043200,"ReadyAt":0,"EmptySince":0,)"
            R"("Remaining":12000,"Capacity":12900,"InCombat":false,"Spent":false,"ResourceEncounter208":false,)"
            R"("SearchOwner208":null,"SearchIdleAt208":0})");
  EXPECT_EQ(ServerText(state.Gathering[0]),
            R"({"Fleet":"fleet-1","Spawn":"frontier-resource-7","Resource":"Ionex","LastAt":1700000100,"Cargo":900,)"
            R"("Capacity":5000,"PerSecond":0.50,"Fraction":0.250,"Returning":true,"Delivered":false})");
  EXPECT_EQ(ServerText(FrontierEcologyState{}),
            R"({"Seed":1049,"Serial":0,"SettledAt":0,"DistributionVersion":0,"Spawns":[],"Gathering":[]})");
  // The phase goes out as a word, and a default decimal as a plain 0.
  EXPECT_EQ(ServerText(HarvestVisit{}),
            R"({"Fleet":"","Owner":"","Phase":"waiting","Reason":null,"ArrivedAt":0,"Sequence":0,"EndedAt":0,)"
            R"("Capacity":0,"Cargo":0,"PerSecond":0,"Fraction":0})");
  EXPECT_EQ(ServerText(HarvestView{}),
            R"({"Field":null,"Share":null,"Quote":null,"NextAt":0,"PersonalNextAt":0,"MaxVictory":0,)"
            R"("QueuePosition":0,"Reason":null})");

  // Read back, the decimals keep their written digits.
  FrontierGatherJob job;
  // The text gives two of the ten members; a partial object still reads as ok.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"PerSecond":0.50,"Fraction":1.000})", job).ok);
  EXPECT_EQ(job.PerSecond.ToString(), "0.50");
  EXPECT_EQ(job.Fraction.ToString(), "1.000");
  HarvestVisit visit;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Fraction":0.50})", visit).ok);
  EXPECT_EQ(visit.Fraction.ToString(), "0.50");
}

}  // namespace
}  // namespace QuarnHalvane::Core
