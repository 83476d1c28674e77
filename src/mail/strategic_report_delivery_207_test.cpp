/*
 * Checks projection, delivery and lookup of strategic report mail against hand-built states and
 * replies. The helpers build a valid starting case from the inside out: Side feeds Receipt,
 * Receipt feeds CastleExpedition, and Reply wraps the expeditions in a world settled late enough
 * to show them. The table tests build that case afresh for each row, alter it through the row's
 * change function and compare the refusal, count or field that follows. Delivery tests then look
 * at both the mailbox and AppliedBattleReports, since the two must agree.
 */
#include "mail/strategic_report_delivery_207.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_record.h"
#include "frontier/frontier_layout.h"
#include "mail/mailbox_service.h"

namespace QuarnHalvane::Mail {
namespace {

using Core::ColonyBattleReceipt;
using Core::ColonyExpedition;
using Core::ColonyLinkReply;
using Core::ColonyLinkSave;
using Core::MailMessageSaveData;
using Core::StrategicReportSource207;
using D = StrategicReportDelivery207;
using Refusal = StrategicReportRefusalError;

// The binding that State, Expedition and Reply share. A case becomes foreign by replacing one of
// these values, for example with acc-2 or prof-2.
constexpr const char* Account = "acc-1";
constexpr const char* Profile = "prof-1";

// Takes the id from the live layout, so the tests depend on the kinds that exist and not on
// particular site ids.
std::string SiteOfKind(std::string_view kind) {
  for (const Frontier::FrontierSite& site : Frontier::FrontierLayout::Shared().Sites())
    if (site.Kind == kind) return site.Id;
  // ADD_FAILURE marks the test as failed but does not end it, so the function still has to return
  // something.
  ADD_FAILURE() << "no site of kind " << kind;
  return {};
}

// Builds a side with a single group. StartCount is the sum of the three outcomes, so 3 intact, 1
// damaged and 2 permanent losses start as 6.
Combat::CombatReportSide Side(std::string player, int intact, int damaged, int permanent) {
  Combat::CombatReportSide side;
  side.PlayerId = std::move(player);
  side.Outcome = Combat::CombatOutcome::Victory;
  Combat::CombatReportGroup group;
  group.UnitId = "Unit_Raider";
  group.Tier = 2;
  group.StartCount = intact + damaged + permanent;
  group.Intact = intact;
  group.Damaged = damaged;
  group.Permanent = permanent;
  side.Groups.push_back(group);
  return side;
}

// Sides[0] is the player's side and Sides[1] the opponent's; the cases below rely on that order.
// Only the first carries the carrier's id, so the player's side is unambiguous.
ColonyBattleReceipt Receipt(std::string reportId, int64_t timestamp, std::string carrier) {
  ColonyBattleReceipt receipt;
  receipt.Report.ReportId = std::move(reportId);
  receipt.Report.Timestamp = timestamp;
  receipt.Report.Sides.push_back(Side(carrier, 3, 1, 2));
  receipt.Report.Sides.push_back(Side("guard", 0, 0, 5));
  receipt.Debris = Core::DebrisOutcome{40, 0, 7, true};
  // Lies below the 2000 that Reply settles at, so a receipt is shown unless a case lowers
  // SettledAt.
  receipt.AvailableAt = 1000;
  return receipt;
}

// Has no strategic battles yet, and Project skips it in that form. CastleExpedition adds the
// receipts.
ColonyExpedition Expedition(std::string mission, std::string operation, std::string target) {
  ColonyExpedition expedition;
  expedition.Owner = Account;
  expedition.Profile = Profile;
  expedition.Order.Id = mission;
  expedition.Order.Operation = std::move(operation);
  expedition.Order.Target = std::move(target);
  expedition.Order.FluxCost = 25;
  expedition.Carrier.emplace();
  // The carrier's id joins account and mission, giving acc-1:m1 for mission m1. It differs between
  // missions, and a receipt's player side has to repeat it exactly.
  expedition.Carrier->Id = std::string(Account) + ":" + mission;
  expedition.TargetX = 12;
  expedition.TargetY = 34;
  return expedition;
}

// Reports get consecutive timestamps in list order: r1 and r2 with the default start get 500 and
// 501. The carrier's id goes into every receipt, so the side check passes.
ColonyExpedition CastleExpedition(std::string mission, std::vector<std::string> reports, int64_t timestamp = 500) {
  ColonyExpedition expedition = Expedition(mission, "sector-attack", SiteOfKind("castle"));
  for (std::string& report : reports)
    expedition.StrategicBattles.push_back(Receipt(std::move(report), timestamp++, *expedition.Carrier->Id));
  return expedition;
}

// The tests count on New() to supply an AppliedBattleReports set that exists and is empty; without
// a set Apply refuses with MailNotReady.
ColonyLinkSave State() {
  ColonyLinkSave state = ColonyLinkSave::New();
  state.Profile = Profile;
  state.Account = Account;
  return state;
}

ColonyLinkReply Reply(std::vector<ColonyExpedition> expeditions) {
  ColonyLinkReply reply;
  reply.Account = Account;
  reply.World.SettledAt = 2000;
  reply.Expeditions = std::move(expeditions);
  return reply;
}

// Gives the refusal text, or null when the projection succeeds. Only the refusal type is caught,
// so another exception would escape and fail the test.
std::optional<std::string> ProjectRefusal(const ColonyLinkSave& state, const ColonyLinkReply& reply) {
  try {
    D::Project(&state, &reply, Account);
  } catch (const Refusal& refusal) {
    return refusal.Message();
  }
  return std::nullopt;
}

// Runs all four entry points that take a state and a reply, except Apply, through the same broken
// bindings. Context, TryResolve and ForRally return the text, while Project throws it.
TEST(StrategicReportDelivery207Test, BindingRefusesEveryOperation) {
  struct Case {
    const char* name;
    std::function<void(ColonyLinkSave&, ColonyLinkReply&)> change;
    std::string account = Account;
    bool noState = false;
    bool noReply = false;
  };
  // In the blank account case state, reply and argument agree on a single space, so only the
  // Present check can refuse it. The ACC-1 case shows that accounts are compared with case.
  const std::vector<Case> cases = {
      {"another reply account", [](ColonyLinkSave&, ColonyLinkReply& r) { r.Account = "acc-2"; }},
      {"another state account", [](ColonyLinkSave& s, ColonyLinkReply&) { s.Account = "acc-2"; }},
      {"state without account", [](ColonyLinkSave& s, ColonyLinkReply&) { s.Account.reset(); }},
      {"blank profile", [](ColonyLinkSave& s, ColonyLinkReply&) { s.Profile = " \t"; }},
      {"empty profile", [](ColonyLinkSave& s, ColonyLinkReply&) { s.Profile.clear(); }},
      {"case differs", [](ColonyLinkSave& s, ColonyLinkReply&) { s.Account = "ACC-1"; }},
      {"blank account", [](ColonyLinkSave& s, ColonyLinkReply& r) { s.Account = r.Account = " "; }, " "},
      {"no state", [](ColonyLinkSave&, ColonyLinkReply&) {}, Account, true},
      {"no reply", [](ColonyLinkSave&, ColonyLinkReply&) {}, Account, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColonyLinkSave state = State();
    ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
    c.change(state, reply);
    const ColonyLinkSave* s = c.noState ? nullptr : &state;
    const ColonyLinkReply* r = c.noReply ? nullptr : &reply;
    EXPECT_EQ(D::Context(s, r, c.account), Refusal::Binding);
    try {
      D::Project(s, r, c.account);
      // Reached only when Project fails to throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "projected";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.Message(), Refusal::Binding);
    }
    MailboxService mail;
    // The target t is no real site, which does not matter here: the binding is checked before the
    // source is looked at.
    const StrategicReportSource207 source{Account, Profile, "m1", "t", "r1", std::nullopt};
    EXPECT_EQ(D::TryResolve(&mail, s, r, c.account, &source).Error, Refusal::Binding);
    EXPECT_EQ(D::ForRally(&mail, s, r, c.account, "m1", "t").Error, Refusal::Binding);
  }
  // The counterpart to the refusals: an intact binding gives null, and a reply without expeditions
  // is no obstacle to it.
  const ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({});
  EXPECT_EQ(D::Context(&state, &reply, Account), std::nullopt);
}

// Every case starts from one valid expedition, so the refusal also shows that no partial list
// comes back.
TEST(StrategicReportDelivery207Test, ProjectionRefusesWhatIsNotThePlayersOwn) {
  struct Case {
    const char* name;
    std::function<void(ColonyLinkReply&)> change;
    const char* refusal;
  };
  // Both lambdas return references into the reply, so assigning through them changes the case
  // itself.
  const auto first = [](ColonyLinkReply& r) -> ColonyExpedition& { return r.Expeditions[0]; };
  const auto report = [](ColonyLinkReply& r) -> Combat::CombatReport& {
    return r.Expeditions[0].StrategicBattles[0].Report;
  };
  const std::vector<Case> cases = {
      {"another owner among own",
       [](ColonyLinkReply& r) {
         // The foreign expedition stands behind a valid one, so the mail already built for m1 has
         // to be given up.
         ColonyExpedition other = CastleExpedition("m9", {"r9"});
         other.Owner = "acc-2";
         r.Expeditions.push_back(other);
       },
       Refusal::ForeignOwner},
      {"another profile among own",
       [](ColonyLinkReply& r) {
         // Placed in front this time, so the refusal does not depend on where the foreign
         // expedition stands.
         ColonyExpedition other = CastleExpedition("m9", {"r9"});
         other.Profile = "prof-2";
         r.Expeditions.insert(r.Expeditions.begin(), other);
       },
       Refusal::ForeignOwner},
      {"another profile that failed", [&](ColonyLinkReply& r) { first(r).Profile = "x", first(r).Error = "e"; },
       Refusal::ForeignOwner},
      {"blank report id", [&](ColonyLinkReply& r) { report(r).ReportId = " "; }, Refusal::MissingIdentity},
      {"blank mission", [&](ColonyLinkReply& r) { first(r).Order.Id.clear(); }, Refusal::MissingIdentity},
      {"blank target", [&](ColonyLinkReply& r) { first(r).Order.Target.clear(); }, Refusal::MissingIdentity},
      {"blank operation", [&](ColonyLinkReply& r) { first(r).Order.Operation.clear(); }, Refusal::MissingIdentity},
      {"joined rally unnamed", [&](ColonyLinkReply& r) { first(r).Order.Operation = "rally-join"; },
       Refusal::MissingIdentity},
      {"no carrier", [&](ColonyLinkReply& r) { first(r).Carrier.reset(); }, Refusal::MissingIdentity},
      {"carrier without id", [&](ColonyLinkReply& r) { first(r).Carrier->Id.reset(); }, Refusal::MissingIdentity},
      {"carrier's id twice", [&](ColonyLinkReply& r) { report(r).Sides[1].PlayerId = report(r).Sides[0].PlayerId; },
       Refusal::UnverifiedSide},
      {"carrier's id absent", [&](ColonyLinkReply& r) { report(r).Sides[0].PlayerId = "acc-1:other"; },
       Refusal::UnverifiedSide},
      {"no sides", [&](ColonyLinkReply& r) { report(r).Sides.clear(); }, Refusal::UnverifiedSide},
      {"one report twice, different",
       [&](ColonyLinkReply& r) {
         // The copy keeps its source but has 41 metal instead of 40, so only the content
         // comparison can tell the two apart. In the next case r1 comes from m1 and m2, and the
         // source already differs.
         ColonyBattleReceipt again = r.Expeditions[0].StrategicBattles[0];
         again.Debris.Metal += 1;
         r.Expeditions[0].StrategicBattles.push_back(again);
       },
       Refusal::ConflictingIdentity},
      {"one report in two missions",
       [&](ColonyLinkReply& r) { r.Expeditions.push_back(CastleExpedition("m2", {"r1"})); },
       Refusal::ConflictingIdentity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColonyLinkSave state = State();
    ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
    c.change(reply);
    EXPECT_EQ(ProjectRefusal(state, reply), c.refusal);
  }
}

// What is skipped here lowers the number of mails without a refusal, unlike the cases of the
// previous test.
TEST(StrategicReportDelivery207Test, ProjectionSkipsWhatIsNotYetOrNeverShown) {
  struct Case {
    const char* name;
    std::function<void(ColonyLinkReply&)> change;
    size_t mails;
  };
  // The receipt is available at 1000, so settling at 999 hides it and settling at exactly 1000
  // shows it. An error counts by being present, so an empty text skips the expedition as well.
  const std::vector<Case> cases = {
      {"as sent", [](ColonyLinkReply&) {}, 1},
      {"available after settled", [](ColonyLinkReply& r) { r.World.SettledAt = 999; }, 0},
      {"available when settled", [](ColonyLinkReply& r) { r.World.SettledAt = 1000; }, 1},
      {"an error", [](ColonyLinkReply& r) { r.Expeditions[0].Error = "Refused"; }, 0},
      {"an empty error", [](ColonyLinkReply& r) { r.Expeditions[0].Error = ""; }, 0},
      {"one report twice, identical",
       [](ColonyLinkReply& r) { r.Expeditions[0].StrategicBattles.push_back(r.Expeditions[0].StrategicBattles[0]); },
       1},
      // Another account's trip without strategic battles carries nothing to refuse.
      {"foreign trip without battles",
       [](ColonyLinkReply& r) {
         // Expedition adds no receipts, and Project passes over such an entry before it compares
         // owners.
         ColonyExpedition other = Expedition("m9", "hunt", "spawn");
         other.Owner = "acc-2";
         r.Expeditions.push_back(other);
       },
       1},
      {"two reports", [](ColonyLinkReply& r) { r.Expeditions.push_back(CastleExpedition("m2", {"r2"})); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColonyLinkSave state = State();
    ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
    c.change(reply);
    EXPECT_EQ(D::Project(&state, &reply, Account).size(), c.mails);
  }
}

TEST(StrategicReportDelivery207Test, MailCarriesTheBattleSourceAndSite) {
  const ColonyLinkSave state = State();
  ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
  const std::vector<MailMessageSaveData> mails = D::Project(&state, &reply, Account);
  // Stops the test here on a wrong count, because the next line reads the first element.
  ASSERT_EQ(mails.size(), 1u);
  const MailMessageSaveData& mail = mails[0];
  EXPECT_EQ(mail.Kind, Core::MailKind::BattleReport);
  EXPECT_FALSE(mail.IsRead);
  EXPECT_EQ(mail.Timestamp, 500);
  ASSERT_TRUE(mail.Battle);
  const Core::BattleReportSaveData& battle = *mail.Battle;
  EXPECT_EQ(battle.StrategicTarget, "Kale");
  // Cell (12, 34) packs to 34012: the row times 1000 plus the column.
  EXPECT_EQ(battle.Packed, 12 + 34 * 1000);
  EXPECT_EQ(battle.FluxSpent, 25);
  // The player's group has 3 intact and 1 damaged, and a sum above 0 means that the fleet returns.
  EXPECT_TRUE(battle.FleetReturning);
  // BuildMail files the report with an empty cargo, so a strategic battle shows no reward.
  EXPECT_EQ(battle.RewardTotal(), 0);
  EXPECT_EQ(battle.DebrisMetal, 40);
  EXPECT_EQ(battle.DebrisCrystal, 7);
  EXPECT_TRUE(battle.DebrisSpawned);
  // The side with the carrier's id fills PlayerGroups and the other one CreatureGroups. Losses of
  // 2 and 5 tell them apart, so swapped sides would show.
  ASSERT_EQ(battle.PlayerGroups.size(), 1u);
  EXPECT_EQ(battle.PlayerGroups[0].Permanent, 2);
  ASSERT_EQ(battle.CreatureGroups.size(), 1u);
  EXPECT_EQ(battle.CreatureGroups[0].Permanent, 5);
  // Rally is absent because the operation is sector-attack, which neither opens nor joins a rally.
  const StrategicReportSource207 expected{Account, Profile, "m1", SiteOfKind("castle"), "r1", std::nullopt};
  EXPECT_EQ(mail.StrategicSource207, expected);
}

// Changes the order, the losses or the target cell and checks the four values BuildMail derives
// from them.
TEST(StrategicReportDelivery207Test, SiteRallyReturningAndCellFollowTheOrder) {
  struct Case {
    const char* name;
    std::function<void(ColonyExpedition&)> change;
    std::string label;
    std::optional<std::string> rally;
    // The defaults fit the unchanged expedition, so a row gives these two values only when its
    // change affects them.
    bool returning = true;
    int32_t packed = 12 + 34 * 1000;
  };
  // An opened rally takes the mission id m1 and a joined one the order's rally-7. A target column
  // of 1000 must give -1: plain arithmetic would make 35000 of it, which is cell (0, 35).
  const std::vector<Case> cases = {
      {"signal", [](ColonyExpedition& e) { e.Order.Target = SiteOfKind("signal"); }, "Sinyal Kulesi", std::nullopt},
      {"centre", [](ColonyExpedition& e) { e.Order.Target = SiteOfKind("centre"); }, "Merkez Kale", std::nullopt},
      {"unknown site", [](ColonyExpedition& e) { e.Order.Target = "nowhere"; }, "Sektör kontrolü", std::nullopt},
      {"rally opened", [](ColonyExpedition& e) { e.Order.Operation = "rally-open"; }, "Kale", "m1"},
      {"rally joined",
       [](ColonyExpedition& e) {
         e.Order.Operation = "rally-join";
         e.Order.Rally = "rally-7";
       },
       "Kale", "rally-7"},
      {"other operation keeps a rally id out", [](ColonyExpedition& e) { e.Order.Rally = "rally-7"; }, "Kale",
       std::nullopt},
      {"all lost",
       [](ColonyExpedition& e) {
         // Clears both counts, since a single damaged unit would still bring the fleet home.
         for (auto& group : e.StrategicBattles[0].Report.Sides[0].Groups) group.Intact = group.Damaged = 0;
       },
       "Kale", std::nullopt, false},
      {"no groups", [](ColonyExpedition& e) { e.StrategicBattles[0].Report.Sides[0].Groups.clear(); }, "Kale",
       std::nullopt, false},
      {"cell outside the world", [](ColonyExpedition& e) { e.TargetX = 1000; }, "Kale", std::nullopt, true, -1},
      {"negative cell", [](ColonyExpedition& e) { e.TargetY = -1; }, "Kale", std::nullopt, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColonyLinkSave state = State();
    ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
    c.change(reply.Expeditions[0]);
    const std::vector<MailMessageSaveData> mails = D::Project(&state, &reply, Account);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Battle->StrategicTarget, c.label);
    EXPECT_EQ(mails[0].StrategicSource207->Rally, c.rally);
    EXPECT_EQ(mails[0].Battle->FleetReturning, c.returning);
    EXPECT_EQ(mails[0].Battle->Packed, c.packed);
  }
}

// Covers the two comparisons that delivery and lookup rest on: the source, field by field, and the
// message without its mailbox state.
TEST(StrategicReportDelivery207Test, SameAndSameContentCompareExactly) {
  const StrategicReportSource207 a{Account, Profile, "m1", "t", "r1", std::nullopt};
  StrategicReportSource207 b = a;
  EXPECT_TRUE(D::Same(a, b));
  EXPECT_FALSE(D::Same(a, std::nullopt));
  // Two absent sources are not the same, although comparing the optionals directly would say so.
  EXPECT_FALSE(D::Same(std::nullopt, std::nullopt));
  b.Rally = "";
  EXPECT_FALSE(D::Same(a, b));  // absent equals only absent
  b = a;
  // Ids are compared with case, so M1 and m1 are different missions.
  b.Mission = "M1";
  EXPECT_FALSE(D::Same(a, b));

  MailMessageSaveData x;
  x.Battle.emplace();
  MailMessageSaveData y = x;
  // Id and IsRead are what may differ between a projection and the mail held for it, so the two
  // still count as equal. One more flux spent breaks the equality.
  y.Id = 7;
  y.IsRead = true;
  EXPECT_TRUE(D::SameContent(x, y));
  y.Battle->FluxSpent = 1;
  EXPECT_FALSE(D::SameContent(x, y));
  const Engine::Json::Value content = D::Content(x);
  EXPECT_FALSE(content.AsObject().Contains("Id"));
  EXPECT_FALSE(content.AsObject().Contains("IsRead"));
  // A member that was never set keeps its key in the object, so presence and absence are compared
  // too.
  EXPECT_TRUE(content.AsObject().Contains("Missing"));
}

// The first run files and records both reports; the second finds both ids recorded, changes
// nothing and returns false.
TEST(StrategicReportDelivery207Test, ApplyFilesEachReportOnce) {
  MailboxService mail;
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1", "r2"})});
  EXPECT_TRUE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_EQ(mail.Count(), 2);
  EXPECT_EQ(mail.UnreadCount(), 2);
  EXPECT_TRUE(state.AppliedBattleReports->Contains("r1"));
  EXPECT_TRUE(state.AppliedBattleReports->Contains("r2"));
  EXPECT_FALSE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_EQ(mail.Count(), 2);

  // Delivered once: a deleted mail does not come back.
  mail.Delete(mail.Messages()[0].Id);
  EXPECT_FALSE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_EQ(mail.Count(), 1);
}

// Covers a mailbox that is ahead of the link state: the mail exists but its id was never recorded.
TEST(StrategicReportDelivery207Test, ApplyRecordsAMailAlreadyHeldWithoutFilingIt) {
  MailboxService mail;
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
  // Files the mail directly, bypassing Apply, so the state knows nothing of it.
  mail.FileStrategicProjection207(D::Project(&state, &reply, Account)[0]);
  // The result is true because an id was newly recorded, even though the mailbox still holds one
  // mail.
  EXPECT_TRUE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_EQ(mail.Count(), 1);
  EXPECT_TRUE(state.AppliedBattleReports->Contains("r1"));
}

// Each case puts a mail for r2 into the mailbox that disagrees with the reply or is there twice.
TEST(StrategicReportDelivery207Test, ApplyRefusesWholeDeliveryOnAConflict) {
  struct Case {
    const char* name;
    std::function<void(MailboxService&, const MailMessageSaveData&)> held;
  };
  // Lambdas that alter the mail take it by value, so they change a copy of their own before filing
  // it.
  const std::vector<Case> cases = {
      {"changed battle field",
       [](MailboxService& m, MailMessageSaveData held) {
         held.Battle->FluxSpent += 1;
         m.FileStrategicProjection207(held);
       }},
      {"changed source",
       [](MailboxService& m, MailMessageSaveData held) {
         // The report id is still r2, so the mail is found by it and then fails on the mission.
         held.StrategicSource207->Mission = "m0";
         m.FileStrategicProjection207(held);
       }},
      {"no battle record",
       [](MailboxService& m, MailMessageSaveData held) {
         held.Battle.reset();
         m.FileStrategicProjection207(held);
       }},
      {"two mails of the report",
       [](MailboxService& m, const MailMessageSaveData& held) {
         m.FileStrategicProjection207(held);
         m.FileStrategicProjection207(held);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mail;
    ColonyLinkSave state = State();
    // r1 is new and clean: the conflict of r2 must still keep it out.
    const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1", "r2"})});
    // Index 1 is r2, since Project keeps the order of the reply.
    c.held(mail, D::Project(&state, &reply, Account)[1]);
    // A capture of the whole mailbox shows more than a count would: neither a filed r1 nor a
    // changed r2 could go unnoticed.
    const Core::MailboxSaveData before = mail.Capture();
    try {
      D::Apply(&mail, &state, &reply, Account);
      ADD_FAILURE() << "applied";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.Message(), Refusal::MailboxConflict);
    }
    EXPECT_EQ(mail.Capture(), before);
    EXPECT_TRUE(state.AppliedBattleReports->empty());
  }
}

// Apply needs a mailbox, a state and a set to record in. Each row lacks one of them, and all three
// give the same refusal.
TEST(StrategicReportDelivery207Test, ApplyNeedsAMailboxAndARecord) {
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
  MailboxService mail;
  ColonyLinkSave state = State();
  ColonyLinkSave unready = State();
  unready.AppliedBattleReports.reset();
  const std::vector<std::pair<MailboxService*, ColonyLinkSave*>> cases = {
      {nullptr, &state}, {&mail, nullptr}, {&mail, &unready}};
  for (const auto& [m, s] : cases) {
    try {
      D::Apply(m, s, &reply, Account);
      ADD_FAILURE() << "applied";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.Message(), Refusal::MailNotReady);
    }
  }
  EXPECT_EQ(mail.Count(), 0);
  // A projection refusal passes through unchanged and records nothing.
  ColonyLinkReply foreign = reply;
  foreign.Expeditions[0].Owner = "acc-2";
  // The inner handler checks the text and throws again, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          D::Apply(&mail, &state, &foreign, Account);
        } catch (const Refusal& refusal) {
          EXPECT_EQ(refusal.Message(), Refusal::ForeignOwner);
          throw;
        }
      },
      Refusal);
  EXPECT_TRUE(state.AppliedBattleReports->empty());
}

// The mailbox is filled with 200 unread mails stamped 10000 to 10199, while the report is stamped
// 500 and so is the oldest of all.
TEST(StrategicReportDelivery207Test, ReportPrunedByItsOwnFilingIsOfferedAgain) {
  MailboxService mail;
  for (int32_t i = 0; i < 200; ++i) {
    MailMessageSaveData newer;
    newer.Kind = Core::MailKind::System;
    newer.Timestamp = 10'000 + i;
    mail.Add(newer);
  }
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"old"})});
  // False, because the report was filed and dropped at once. Its id must stay unrecorded, or later
  // replies would skip it for good.
  EXPECT_FALSE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_FALSE(state.AppliedBattleReports->Contains("old"));
  EXPECT_EQ(mail.Count(), 200);

  // Once there is room, the same report arrives.
  mail.MarkRead(mail.Messages()[0].Id);
  // With one mail read, the mailbox keeps the report although its timestamp is still the lowest,
  // and only now is its id recorded.
  EXPECT_TRUE(D::Apply(&mail, &state, &reply, Account));
  EXPECT_TRUE(state.AppliedBattleReports->Contains("old"));
  const StrategicReportSource207 source = *D::Project(&state, &reply, Account)[0].StrategicSource207;
  EXPECT_NE(D::TryResolve(&mail, &state, &reply, Account, &source).Message, nullptr);
}

// Every case begins with a delivered r1 and then changes the mailbox, the state, the reply or the
// source.
TEST(StrategicReportDelivery207Test, TryResolveFindsOnlyTheOneVerifiedMail) {
  struct Case {
    const char* name;
    std::function<void(MailboxService&, ColonyLinkSave&, ColonyLinkReply&, StrategicReportSource207&)> change;
    // Null means that the mail is expected to be found.
    std::optional<std::string> error;
  };
  using M = MailboxService;
  using S = ColonyLinkSave;
  using R = ColonyLinkReply;
  using Src = StrategicReportSource207;
  // The rows follow the order of the checks. An incomplete or foreign source fails first, a source
  // that the reply does not yield gives NotReady, and a missing, doubled, changed or unrecorded
  // mail gives NoMailLink. With 1 metal instead of 40 in the reply, the stored mail no longer
  // equals the fresh projection.
  const std::vector<Case> cases = {
      {"delivered", [](M&, S&, R&, Src&) {}, std::nullopt},
      {"source without report", [](M&, S&, R&, Src& s) { s.Report.reset(); }, D::NoVerifiedSource},
      {"source without mission", [](M&, S&, R&, Src& s) { s.Mission.reset(); }, D::NoVerifiedSource},
      {"source without target", [](M&, S&, R&, Src& s) { s.Target.reset(); }, D::NoVerifiedSource},
      {"source of another account", [](M&, S&, R&, Src& s) { s.Account = "acc-2"; }, D::NoVerifiedSource},
      {"source of another profile", [](M&, S&, R&, Src& s) { s.Profile = "prof-2"; }, D::NoVerifiedSource},
      {"not in the reply", [](M&, S&, R& r, Src&) { r.Expeditions.clear(); }, D::NotReady},
      {"not settled yet", [](M&, S&, R& r, Src&) { r.World.SettledAt = 0; }, D::NotReady},
      {"another mission", [](M&, S&, R&, Src& s) { s.Mission = "m2"; }, D::NotReady},
      {"projection refused", [](M&, S&, R& r, Src&) { r.Expeditions[0].Carrier.reset(); }, Refusal::MissingIdentity},
      {"deleted", [](M& m, S&, R&, Src&) { m.Delete(m.Messages()[0].Id); }, D::NoMailLink},
      {"not recorded", [](M&, S& s, R&, Src&) { s.AppliedBattleReports->Erase("r1"); }, D::NoMailLink},
      {"no record set", [](M&, S& s, R&, Src&) { s.AppliedBattleReports.reset(); }, D::NoMailLink},
      {"reply changed the battle", [](M&, S&, R& r, Src&) { r.Expeditions[0].StrategicBattles[0].Debris.Metal = 1; },
       D::NoMailLink},
      {"a second mail of the report", [](M& m, S&, R&, Src&) { m.FileStrategicProjection207(m.Messages()[0]); },
       D::NoMailLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mail;
    ColonyLinkSave state = State();
    ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
    ASSERT_TRUE(D::Apply(&mail, &state, &reply, Account));
    // Copied before the change runs, because one case deletes the very message it comes from.
    StrategicReportSource207 source = *mail.Messages()[0].StrategicSource207;
    c.change(mail, state, reply, source);
    const D::Resolution resolved = D::TryResolve(&mail, &state, &reply, Account, &source);
    EXPECT_EQ(resolved.Error, c.error);
    if (!c.error) {
      ASSERT_NE(resolved.Message, nullptr);
      // The address is compared: the result has to be the mailbox's own message, not a projected
      // copy that happens to be equal.
      EXPECT_EQ(resolved.Message, &mail.Messages()[0]);
    } else {
      EXPECT_EQ(resolved.Message, nullptr);
    }
  }
  MailboxService mail;
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"r1"})});
  // Nothing has been delivered at this point. A null source fails before the mailbox matters, and
  // a null mailbox is treated as one without a match.
  EXPECT_EQ(D::TryResolve(&mail, &state, &reply, Account, nullptr).Error, D::NoVerifiedSource);
  const StrategicReportSource207 source = *D::Project(&state, &reply, Account)[0].StrategicSource207;
  EXPECT_EQ(D::TryResolve(nullptr, &state, &reply, Account, &source).Error, D::NoMailLink);
}

TEST(StrategicReportDelivery207Test, ForRallyListsVerifiedMailsNewestFirst) {
  const std::string castle = SiteOfKind("castle");
  // Opening makes m1 the rally id, which the two joined expeditions below repeat in their orders.
  ColonyExpedition opened = CastleExpedition("m1", {"r1", "r2"}, 700);  // 700 and 701
  opened.Order.Operation = "rally-open";
  ColonyExpedition joined = CastleExpedition("m2", {"r3"}, 701);  // ties with r2
  joined.Order.Operation = "rally-join";
  joined.Order.Rally = "m1";
  // Belongs to the same rally but has another target, so it must not be listed although it is
  // newer.
  ColonyExpedition elsewhere = CastleExpedition("m3", {"r4"}, 900);
  elsewhere.Order.Operation = "rally-join";
  elsewhere.Order.Rally = "m1";
  elsewhere.Order.Target = SiteOfKind("signal");
  // Its mission id equals the rally id, but a sector-attack leaves Rally absent, so r5 must stay
  // out.
  ColonyExpedition plain = CastleExpedition("m1", {"r5"}, 950);  // same mission id, no rally
  plain.Order.Id = "m1";
  MailboxService mail;
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({opened, joined, elsewhere, plain});
  ASSERT_TRUE(D::Apply(&mail, &state, &reply, Account));

  const D::RallyListing listing = D::ForRally(&mail, &state, &reply, Account, "m1", castle);
  EXPECT_EQ(listing.Error, std::nullopt);
  std::vector<std::string> reports;
  for (const MailMessageSaveData* message : listing.Messages) reports.push_back(*message->StrategicSource207->Report);
  // r3 and r2 share timestamp 701, and r3 comes first because its mail id is higher. r1 follows
  // with 700.
  EXPECT_EQ(reports, (std::vector<std::string>{"r3", "r2", "r1"}));

  // A deleted one drops out; the others stay verified.
  mail.Delete(listing.Messages[0]->Id);
  EXPECT_EQ(D::ForRally(&mail, &state, &reply, Account, "m1", castle).Messages.size(), 2u);

  EXPECT_EQ(D::ForRally(&mail, &state, &reply, Account, " ", castle).Error, D::RallyTargetMissing);
  EXPECT_EQ(D::ForRally(&mail, &state, &reply, Account, "m1", "").Error, D::RallyTargetMissing);
  // A rally without mail is reported as an error together with an empty list, so a caller need not
  // tell the two apart.
  const D::RallyListing none = D::ForRally(&mail, &state, &reply, Account, "m9", castle);
  EXPECT_TRUE(none.Messages.empty());
  EXPECT_EQ(none.Error, D::NoRallyReports);
  // Without a mailbox there is nothing to list, and the answer is the same as for an unknown
  // rally.
  EXPECT_EQ(D::ForRally(nullptr, &state, &reply, Account, "m1", castle).Error, D::NoRallyReports);
}

// The two-byte case passes only if whole code points are decoded, since neither byte alone is
// ASCII white space.
TEST(StrategicReportDelivery207Test, PresentRejectsOnlyBlankText) {
  EXPECT_FALSE(D::Present(std::optional<std::string>()));
  EXPECT_FALSE(D::Present(""));
  EXPECT_FALSE(D::Present(" \t\n"));
  EXPECT_FALSE(D::Present("\xC2\xA0"));  // no-break space
  EXPECT_TRUE(D::Present(" a "));
  EXPECT_TRUE(D::Present("\xFF"));  // a damaged byte is not white space
}

// The scenario of a colony-link reply: two castle battles become two mails that survive a save.
TEST(StrategicReportDelivery207Test, TwoCastleReportsSurviveASaveAndResolve) {
  MailboxService mail;
  ColonyLinkSave state = State();
  const ColonyLinkReply reply = Reply({CastleExpedition("m1", {"castle-a"}), CastleExpedition("m2", {"castle-b"})});
  ASSERT_TRUE(D::Apply(&mail, &state, &reply, Account));
  ASSERT_EQ(mail.UnreadCount(), 2);

  // Mails and delivered ids live in two separate records. Both have to make the trip through JSON,
  // because resolving a report needs the mail and its recorded id.
  const std::string mailText = Engine::Json::ToJsonText(mail.Capture(), Engine::Json::Profile::Save);
  const std::string linkText = Engine::Json::ToJsonText(state, Engine::Json::Profile::Save);
  Core::MailboxSaveData mailData;
  ASSERT_TRUE(Engine::Json::FromJsonText(mailText, mailData).ok);
  ColonyLinkSave loaded;
  ASSERT_TRUE(Engine::Json::FromJsonText(linkText, loaded).ok);
  MailboxService reloaded;
  reloaded.LoadFrom(&mailData);
  ASSERT_EQ(reloaded.UnreadCount(), 2);
  ASSERT_TRUE(loaded.AppliedBattleReports);
  EXPECT_TRUE(loaded.AppliedBattleReports->Contains("castle-a"));
  EXPECT_TRUE(loaded.AppliedBattleReports->Contains("castle-b"));

  // The loaded set still stops a second delivery of the same reply.
  EXPECT_FALSE(D::Apply(&reloaded, &loaded, &reply, Account));
  EXPECT_EQ(reloaded.Count(), 2);

  // Resolving compares the loaded mail with a fresh projection, so a compared field lost or
  // altered by the save would show up here as NoMailLink.
  for (const MailMessageSaveData& message : reloaded.Messages()) {
    const D::Resolution resolved = D::TryResolve(&reloaded, &loaded, &reply, Account, &*message.StrategicSource207);
    EXPECT_EQ(resolved.Error, std::nullopt);
    EXPECT_EQ(resolved.Message, &message);
  }
  // A copy, because deleting the message would leave a reference to its source dangling.
  const StrategicReportSource207 first = *reloaded.Messages()[0].StrategicSource207;
  ASSERT_TRUE(reloaded.Delete(reloaded.Messages()[0].Id));
  // The id is still recorded and the reply still yields the report, but its mail is gone. The
  // lookup fails and does not offer the remaining report instead.
  const D::Resolution gone = D::TryResolve(&reloaded, &loaded, &reply, Account, &first);
  EXPECT_EQ(gone.Message, nullptr);
  EXPECT_EQ(gone.Error, D::NoMailLink);
}

}  // namespace
}  // namespace QuarnHalvane::Mail
