/*
 * Feeds whole server replies to ColonyWorldLink and checks what reaches the session around it:
 * fleet slots, ships at home, storage, Flux, Velix, mail and the number of saves. A test builds a
 * colony with orders already out, forms a reply around returns of those orders, passes it to Apply
 * and compares the session and the link state with what should follow. Refusals are checked by
 * their exact Turkish text and by the state staying as it was. Many tests apply the same reply a
 * second time, because the sync may bring it again and nothing may then be credited, filed or
 * saved twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"
#include "engine/log/log.h"
#include "frontier/creature_hunt_dispatch.h"
#include "mail/strategic_report_delivery_207.h"

namespace QuarnHalvane::ColonyLink {
namespace {

using Testing::Account;
using Testing::GatherOrder;
using Testing::HuntOrder;
using Testing::LinkedColony;
using Testing::Profile;
using Testing::ReplyWith;
using Testing::ReturnOf;

// Turns a refusal into its text so that it can be compared directly; an empty result means the
// reply was applied. Only ColonyLinkRefusal is caught, so any other exception, such as a save
// error, still leaves the helper and fails the test.
std::string RefusalOf(ColonyWorldLink& link, const Core::ColonyLinkReply& reply,
                      std::optional<std::string_view> claim = std::nullopt) {
  try {
    link.Apply(&reply, claim);
  } catch (const ColonyLinkRefusal& refusal) {
    return refusal.what();
  }
  return "";
}

// Setup gets both the colony and the reply because some cases spoil what the link holds (a slot, a
// pending order, the save block) and others what the server sent.
struct RefusalCase {
  const char* Name;
  std::function<void(LinkedColony&, Core::ColonyLinkReply&)> Setup;
  std::string Text;
};

// A hunt (slot 1) and a gather (slot 2) are out; the reply brings a valid gather return first and
// the hunt's return second, which each case spoils. Nothing may change, the gather included.
TEST(ColonyLinkApply, AReplyFailingAnyCheckChangesNothing) {
  const std::string huntText = Frontier::CreatureHuntDispatch::ReturnText;
  const std::vector<RefusalCase> cases = {
      {"saving blocked", [](LinkedColony& c, Core::ColonyLinkReply&) { c.session.saveBlocked = true; },
       "Kayıt yazılamıyor; teslimat kaydı korunuyor."},
      {"another account", [](LinkedColony&, Core::ColonyLinkReply& r) { r.Account = "acct-2"; },
       "Bu koloni başka bir dünya hesabına bağlı."},
      {"unknown Flux version",
       [](LinkedColony& c, Core::ColonyLinkReply&) {
         // State() is read-only, so the case edits a copy and hands it back through Adopt. Index 0
         // is the hunt, the first order given to the colony.
         auto state = c.link->State();
         (*state.Pending)[0].FluxProtocol207 = 3;
         c.link->Adopt(state);
       },
       "Bekleyen sefer Flux sürümü desteklenmiyor; kayıt korundu."},
      {"Flux protocol not announced",
       [](LinkedColony& c, Core::ColonyLinkReply& r) {
         auto state = c.link->State();
         (*state.Pending)[0].FluxProtocol207 = 1;
         // Version 1 is one the link knows, unlike the 3 of the case before. The refusal comes
         // from the mismatch: the order is bound to version 1 while the reply announces 0.
         c.link->Adopt(state);
         r.FluxProtocol207 = 0;
       },
       "Sunucu sefer Flux protokolünü desteklemiyor; bekleyen işlem korundu."},
      {"reward count 0",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         // The counts 0 here and 1'000'001 in the next case probe the two ends of the accepted
         // range.
         r.Rewards.push_back({"r1", "Metal", 0, 0, true});
       },
       "Ödül kaydı geçersiz."},
      {"reward count past a million",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         r.Rewards.push_back({"r1", "Metal", 1'000'001, 0, true});
       },
       "Ödül kaydı geçersiz."},
      {"reward without item",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         r.Rewards.push_back({"r1", "", 1, 0, true});
       },
       "Ödül kaydı geçersiz."},
      {"unknown speed-up",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         // The name has the shape of a speed-up but two minutes is not one of the known lengths.
         // GeneralSpeedup5Minutes is credited further down, so a check of the prefix alone would
         // not do.
         r.Rewards.push_back({"r1", "GeneralSpeedup2Minutes", 1, 0, true});
       },
       "Hızlandırma türü geçersiz."},
      {"slot not out",
       [](LinkedColony& c, Core::ColonyLinkReply&) { c.session.slots[1].State = Core::FleetSlotState::Allocated; },
       "Filo kilidi tutarsız; teslimat bekletildi."},
      {"hunt 6 + 5 of 10",
       [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[1] = ReturnOf(HuntOrder(), 6, 5); }, huntText},
      {"no carrier", [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Carrier.reset(); },
       "Geçersiz dönüş yükü."},
      {"negative cargo",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         r.Expeditions[0].Carrier->Resources.insert_or_assign("Metal", -1.0);
       },
       "Geçersiz dönüş yükü."},
      {"cargo not a number",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         // Comparisons with NaN are false, so a test such as "amount < 0" lets it through; it
         // needs a check of its own.
         r.Expeditions[0].Carrier->Resources.insert_or_assign("Metal", std::numeric_limits<double>::quiet_NaN());
       },
       "Geçersiz dönüş yükü."},
      {"unknown resource",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         // An unknown id is refused when it comes as cargo, whereas one already in the saved
         // ledger is merely skipped by Unload.
         r.Expeditions[0].Carrier->Resources.insert_or_assign("Gold", 5.0);
       },
       "Geçersiz dönüş yükü."},
      {"gather past its capacity",
       [](LinkedColony&, Core::ColonyLinkReply& r) {
         // The limit is on the sum: 600 + 401 = 1001. A gather bringing 600 of one resource is
         // accepted in a later test, so neither amount is too large by itself.
         r.Expeditions[0].Carrier->Resources = {{"Metal", 600.0}, {"Ionex", 401.0}};
       },
       "Geçersiz dönüş yükü."},
      {"gather 6 + 5 of 10",
       [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[0] = ReturnOf(GatherOrder(), 6, 5); },
       "Geçersiz filo dönüş sayısı."},
      {"creature above level 30", [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[1].CreatureLevel = 31; },
       "Dönüş savaş raporu geçersiz."},
      {"creature without variant",
       [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[1].CreatureVariant = 0; },
       "Dönüş savaş raporu geçersiz."},
      {"creature outside the world", [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[1].TargetX = 1000; },
       "Dönüş savaş raporu geçersiz."},
      {"battle without the carrier's side",
       [](LinkedColony&, Core::ColonyLinkReply& r) { r.Expeditions[1].Battle->Sides[0].PlayerId = "someone"; },
       "Dönüş savaş raporu geçersiz."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new colony for each case, so that what one Setup spoils cannot reach the next.
    LinkedColony colony({HuntOrder(), GatherOrder()});
    Core::ColonyExpedition hunt = ReturnOf(HuntOrder(), 6, 4);
    Testing::FoughtCreature(hunt);
    // The gather sits at index 0 and the hunt at index 1, the positions the Setup functions write
    // to. Before Setup both are valid: 10 + 0 and 6 + 4 make up the 10 ships sent.
    Core::ColonyLinkReply reply = ReplyWith({ReturnOf(GatherOrder(), 10, 0, {{"Metal", 300.0}}), hunt});
    c.Setup(colony, reply);
    // Taken after Setup, so that the case's own edits to the state do not count as changes made by
    // Apply.
    const std::string before = colony.Saved();
    const auto slots = colony.session.slots;
    EXPECT_EQ(RefusalOf(*colony.link, reply), c.Text);
    EXPECT_EQ(colony.Saved(), before);
    EXPECT_EQ(colony.session.slots[1].State, slots[1].State);
    EXPECT_EQ(colony.session.slots[2].State, slots[2].State);
    EXPECT_TRUE(colony.session.home.empty());
    EXPECT_EQ(colony.session.mail.Count(), 0);
    EXPECT_EQ(colony.session.saves, 0);
    // A good reply sets Hunt to 1, so 0 shows that not even the announced protocols were taken
    // from the refused one.
    EXPECT_EQ(colony.link->Protocols().Hunt, 0);
  }
}

// The sync routine retries a refused reply often: the log names each text and order once, and
// never the account or its token.
TEST(ColonyLinkApply, ARefusalIsLoggedOncePerTextAndOrder) {
  Engine::LogCapture log;
  LinkedColony colony({HuntOrder(), GatherOrder()});
  const Core::ColonyLinkReply bad = ReplyWith({ReturnOf(GatherOrder(), 6, 5)});
  EXPECT_EQ(RefusalOf(*colony.link, bad), "Geçersiz filo dönüş sayısı.");
  EXPECT_EQ(RefusalOf(*colony.link, bad), "Geçersiz filo dönüş sayısı.");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Geçersiz filo dönüş sayısı."), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "gather-1"), 1);
  const Core::ColonyLinkReply other = ReplyWith({ReturnOf(HuntOrder(), 6, 5)});
  EXPECT_EQ(RefusalOf(*colony.link, other), Frontier::CreatureHuntDispatch::ReturnText);
  // Two keys, two warnings: the gather's text with gather-1, and the hunt's text with hunt-1. The
  // repeated gather refusal added nothing because its pair was already in loggedRefusals.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
  EXPECT_FALSE(log.Contains(Account));
  EXPECT_FALSE(log.Contains("bearer-1"));
}

// The wedged link: a bad creature used to throw after ships were added. Now it is refused
// whole, and the server's corrected reply then applies.
TEST(ColonyLinkApply, ABadCreatureIsRefusedAndTheCorrectedReplyApplies) {
  LinkedColony colony({HuntOrder()});
  Core::ColonyExpedition hunt = ReturnOf(HuntOrder(), 6, 4);
  Testing::FoughtCreature(hunt);
  // The variant is the one thing wrong with this return; its ship count, 6 + 4 of 10, is valid.
  // The refusal must therefore come from the battle check, before any ship is moved.
  hunt.CreatureVariant = 0;
  const Core::ColonyLinkReply bad = ReplyWith({hunt});
  EXPECT_EQ(RefusalOf(*colony.link, bad), "Dönüş savaş raporu geçersiz.");
  EXPECT_EQ(colony.session.slots[1].State, Core::FleetSlotState::SharedWorld);
  EXPECT_TRUE(colony.session.home.empty());

  // Only the variant is corrected. That the same return now applies shows that the order stayed
  // pending and its slot stayed locked through the refusal.
  hunt.CreatureVariant = 2;
  const Core::ColonyLinkReply good = ReplyWith({hunt});
  colony.link->Apply(&good, std::nullopt);
  EXPECT_EQ(colony.session.home["Unit_Raider@1"].HealthyCount, 6);
  EXPECT_EQ(colony.session.slots[1].State, Core::FleetSlotState::Empty);
  EXPECT_EQ(colony.session.mail.Count(), 1);
}

TEST(ColonyLinkApply, TheFirstReplyBindsTheAccountAndTheProtocols) {
  // The false leaves the colony without a bound account, so the reply's account is adopted rather
  // than compared.
  LinkedColony colony({}, false);
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.GatherReturnProtocol208 = 1;
  reply.TerritoryProtocol207 = 1;
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.link->State().Account, Account);
  EXPECT_EQ(colony.link->Protocols().Hunt, 1);
  EXPECT_EQ(colony.link->Protocols().Territory, 1);
  // Hunt and RallyFlux are not set in this test; their values are those ReplyWith puts into a
  // reply.
  EXPECT_EQ(colony.link->Protocols().RallyFlux, 2);
  EXPECT_EQ(colony.link->GatherReturn().Protocol, 1);
  // The bearer is kept next to the protocol because the announcement holds just for the identity
  // that was signed in when it came.
  EXPECT_EQ(colony.link->GatherReturn().Bearer, "bearer-1");
  EXPECT_EQ(colony.session.saves, 1);

  // The same reply again binds nothing new and does not save.
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.saves, 1);

  // A gather-return protocol announced for another identity than the signed-in one is not taken.
  colony.session.identity.PlayerId = "acct-other";
  colony.link->Apply(&reply, std::nullopt);
  // The 1 held from the earlier replies is dropped as well, not left standing for the new
  // identity.
  EXPECT_EQ(colony.link->GatherReturn().Protocol, 0);

  // A null reply does nothing.
  colony.link->Apply(nullptr, std::nullopt);
  // The count covers the reply before it too: losing the gather-return binding is not a change
  // that gets saved.
  EXPECT_EQ(colony.session.saves, 1);
}

// The early binding: a strategic report the mail refuses leaves the account unbound.
TEST(ColonyLinkApply, ARefusedStrategicDeliveryLeavesTheAccountUnbound) {
  LinkedColony colony({}, false);
  Core::ColonyDispatch order = Testing::OrderOf("siege-1", "sector-attack", 3, "Unit_Raider", 5);
  Core::ColonyExpedition siege = ReturnOf(order, 5, 0);
  Core::ColonyBattleReceipt receipt;
  receipt.Report.ReportId = "strategic-1";
  siege.StrategicBattles.push_back(receipt);
  const Core::ColonyLinkReply reply = ReplyWith({siege});
  // Signed in as someone else: the personal report's binding cannot hold.
  colony.session.identity.PlayerId = "acct-other";
  // This refusal starts in the mail delivery, not in the reply's own checks, and still reaches the
  // caller as a ColonyLinkRefusal carrying the mail's text.
  EXPECT_EQ(RefusalOf(*colony.link, reply), Mail::StrategicReportRefusalError::Binding);
  // A binding left behind here would matter beyond this reply, since replies for any other account
  // are refused once one is bound.
  EXPECT_FALSE(colony.link->State().Account.has_value());
  EXPECT_EQ(colony.link->Protocols().Hunt, 0);
  EXPECT_EQ(colony.session.saves, 0);
}

// A siege whose strategic report arrives in the reply; the mailbox may already hold a mail that
// claims the same report.
TEST(ColonyLinkApply, AMailConflictLeavesTheAccountUnboundAndADeliveryBindsIt) {
  for (const bool conflicting : {true, false}) {
    SCOPED_TRACE(conflicting);
    LinkedColony colony({}, false);
    Core::ColonyDispatch order = Testing::OrderOf("siege-1", "sector-attack", 3, "Unit_Raider", 5);
    Core::ColonyExpedition siege = ReturnOf(order, 5, 0);
    Core::ColonyBattleReceipt receipt;
    receipt.Report.ReportId = "strategic-1";
    Combat::CombatReportSide mine;
    // The report names the carrier's id as one of its sides, so it belongs to this player and the
    // outcome depends on the mailbox alone.
    mine.PlayerId = *siege.Carrier->Id;
    receipt.Report.Sides = {mine};
    siege.StrategicBattles.push_back(receipt);
    if (conflicting) {
      Core::MailMessageSaveData held;
      held.StrategicSource207.emplace();
      // The matching report id is enough for a conflict; the held mail carries nothing else of the
      // report.
      held.StrategicSource207->Report = "strategic-1";
      colony.session.mail.Add(held);
    }
    const Core::ColonyLinkReply reply = ReplyWith({siege});
    if (conflicting) {
      EXPECT_EQ(RefusalOf(*colony.link, reply), Mail::StrategicReportRefusalError::MailboxConflict);
      EXPECT_FALSE(colony.link->State().Account.has_value());
      // An id recorded despite the refusal would mark the report as delivered, and a later reply
      // could no longer bring it into the mailbox.
      EXPECT_TRUE(colony.link->State().AppliedBattleReports->empty());
      EXPECT_EQ(colony.session.saves, 0);
    } else {
      colony.link->Apply(&reply, std::nullopt);
      EXPECT_EQ(colony.link->State().Account, Account);
      EXPECT_TRUE(colony.link->State().AppliedBattleReports->Contains("strategic-1"));
      EXPECT_EQ(colony.session.mail.Count(), 1);
      // The new account and the delivered report go out in one save.
      EXPECT_EQ(colony.session.saves, 1);
    }
  }
}

TEST(ColonyLinkApply, AHuntReturnBringsItsShipsHomeOnceAndFilesItsReport) {
  LinkedColony colony({HuntOrder()});
  Core::ColonyExpedition hunt = ReturnOf(HuntOrder(), 6, 4, {{"Metal", 120.7}, {"Ionex", 30.2}});
  Testing::FoughtCreature(hunt);
  // More than the 10 Flux the order cost, so the balance may grow by min(25, 10) = 10.
  hunt.FluxRefund = 25;
  // Read after the colony is built and before Apply, so the later comparison sees the refund
  // alone.
  const int32_t flux = colony.session.flux.Balance();
  const Core::ColonyLinkReply reply = ReplyWith({hunt});
  colony.link->Apply(&reply, std::nullopt);

  // A returning hunt is dissolved: its 6 healthy and 4 damaged ships join the pool at home, and
  // the slot loses its entries and its captain. A gather return keeps its ships in the slot
  // instead.
  EXPECT_EQ(colony.session.home["Unit_Raider@1"].HealthyCount, 6);
  EXPECT_EQ(colony.session.home["Unit_Raider@1"].DamagedCount, 4);
  const Core::FleetSlotSaveData& slot = colony.session.slots[1];
  EXPECT_EQ(slot.State, Core::FleetSlotState::Empty);
  EXPECT_TRUE(slot.Entries.empty());
  EXPECT_FALSE(slot.AssignedCaptainId.has_value());
  // The refund is bounded by what the order cost.
  EXPECT_EQ(colony.session.flux.Balance(), flux + 10);
  // Moving the order from Pending to Applied is what makes a repeat harmless: the same return then
  // meets no pending order and is passed over.
  EXPECT_TRUE(colony.link->State().Applied->Contains("hunt-1"));
  EXPECT_TRUE(colony.link->State().Pending->empty());
  EXPECT_EQ(colony.session.questReturns, std::vector<std::string>{"hunt-1"});
  // The cargo went through the ledger into storage.
  EXPECT_DOUBLE_EQ(colony.session.stored["Metal"], 120.7);
  EXPECT_TRUE(colony.link->State().Unloaded->empty());

  ASSERT_EQ(colony.session.mail.Count(), 1);
  const Core::MailMessageSaveData& report = colony.session.mail.Messages()[0];
  ASSERT_TRUE(report.Battle.has_value());
  EXPECT_EQ(report.Battle->CreatureLevel, 5);
  // The return names a creature of level 5, so the battle is filed as a creature's and the
  // strategic target stays unset.
  EXPECT_FALSE(report.Battle->StrategicTarget.has_value());
  EXPECT_EQ(colony.session.saves, 1);

  // Applying the same reply again changes and saves nothing.
  const std::string after = colony.Saved();
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.Saved(), after);
  EXPECT_EQ(colony.session.home["Unit_Raider@1"].HealthyCount, 6);
  EXPECT_EQ(colony.session.mail.Count(), 1);
  EXPECT_EQ(colony.session.questReturns.size(), 1u);
  EXPECT_EQ(colony.session.saves, 1);
}

// Each applied return leaves the pending list; the ones after it must still meet their own order.
TEST(ColonyLinkApply, SeveralReturnsOfOneReplyEachMeetTheirOwnOrder) {
  Core::ColonyDispatch second = HuntOrder(0, "hunt-2");
  // HuntOrder uses slot 1 by default; the second hunt needs a slot of its own to be out at the
  // same time.
  second.Slot = 3;
  LinkedColony colony({HuntOrder(), GatherOrder(), second});
  const Core::ColonyLinkReply reply =
      ReplyWith({ReturnOf(HuntOrder(), 6, 4), ReturnOf(GatherOrder(), 10, 0), ReturnOf(second, 2, 0)});
  // Once hunt-1 leaves the pending list, gather-1 moves to index 0 and hunt-2 to index 1. An index
  // taken before the first removal would then pick another order.
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.slots[1].State, Core::FleetSlotState::Empty);
  EXPECT_EQ(colony.session.slots[2].State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(colony.session.slots[3].State, Core::FleetSlotState::Empty);
  // The two hunts add up, 6 + 2 = 8 healthy raiders, while the 4 damaged ones are counted apart.
  // The gather adds nothing here because its 10 ships stay in slot 2.
  EXPECT_EQ(colony.session.home["Unit_Raider@1"].HealthyCount, 8);
  EXPECT_TRUE(colony.link->State().Pending->empty());
  EXPECT_EQ(colony.link->State().Applied->size(), 3u);
}

TEST(ColonyLinkApply, AReportWithoutACreatureNamesItsTargetsLabelAndSquare) {
  // A hunt of the first protocol has no validator; its target is no frontier site.
  Core::ColonyDispatch order = HuntOrder();
  order.HuntProtocol207 = 0;
  LinkedColony colony({order});
  Core::ColonyExpedition back = ReturnOf(order, 5, 0);
  Testing::FoughtCreature(back);
  // Level 0 means that no creature is named, which sends the battle down the strategic-target
  // path.
  back.CreatureLevel = 0;
  const Core::ColonyLinkReply reply = ReplyWith({back});
  colony.link->Apply(&reply, std::nullopt);
  ASSERT_EQ(colony.session.mail.Count(), 1);
  const Core::BattleReportSaveData& report = *colony.session.mail.Messages()[0].Battle;
  EXPECT_EQ(report.StrategicTarget, "Sektör kontrolü");
  // The square is packed as x + y * 1000, here 120 + 340 * 1000 = 340120. This stays unambiguous
  // as long as x is below 1000, and a creature's TargetX of 1000 is refused for lying outside the
  // world.
  EXPECT_EQ(report.Packed, 120 + 340 * 1000);
}

TEST(ColonyLinkApply, AGatherReturnKeepsItsHaulersAndWaitsForStorageRoom) {
  LinkedColony colony({GatherOrder()});
  colony.session.room = 250;
  const Core::ColonyLinkReply reply = ReplyWith({ReturnOf(GatherOrder(), 10, 0, {{"Metal", 600.0}})});
  colony.link->Apply(&reply, std::nullopt);
  const Core::FleetSlotSaveData& slot = colony.session.slots[2];
  EXPECT_EQ(slot.State, Core::FleetSlotState::Allocated);
  ASSERT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(slot.Entries[0].HealthyCount, 10);
  EXPECT_TRUE(colony.session.home.empty());
  EXPECT_DOUBLE_EQ(colony.session.stored["Metal"], 250);
  // Of the 600 Metal, 250 fit into storage and 600 - 250 = 350 wait in the ledger. The return is
  // complete all the same; full storage does not hold up the order.
  EXPECT_DOUBLE_EQ(*colony.link->State().Unloaded->Find("Metal"), 350);

  // Nothing fits: the ledger stays and nothing moved.
  EXPECT_FALSE(colony.link->Unload());
  // Room grows tick by tick: each tick takes what fits.
  colony.session.room = 400;
  // The room is a ceiling on the stored amount, not free space: with 250 already in, 400 - 250 =
  // 150 move and 350 - 150 = 200 keep waiting.
  EXPECT_TRUE(colony.link->Unload());
  EXPECT_DOUBLE_EQ(*colony.link->State().Unloaded->Find("Metal"), 200);
  colony.session.room = 1000;
  EXPECT_TRUE(colony.link->Unload());
  // An emptied entry is removed rather than left at 0.
  EXPECT_EQ(colony.link->State().Unloaded->Find("Metal"), nullptr);
}

TEST(ColonyLinkApply, UnloadWaitsForTheServerAndSkipsUnknownIds) {
  Core::ColonyLinkSave saved = Core::ColonyLinkSave::New();
  saved.Unloaded->insert_or_assign("Gold", 5.0);
  saved.Unloaded->insert_or_assign("Metal", 50.0);
  Testing::FakeLinkSession session;
  // The link is built straight on a session here so that it starts from a save whose ledger is
  // already filled.
  ColonyWorldLink link(session, saved);
  session.serverBusy = true;
  EXPECT_FALSE(link.Unload());
  session.serverBusy = false;
  session.serverEconomy = true;
  // While the server owns the economy the ledger is left alone, so that the local storage does not
  // take in cargo on its own.
  EXPECT_FALSE(link.Unload());
  EXPECT_DOUBLE_EQ(*link.State().Unloaded->Find("Metal"), 50);
  session.serverEconomy = false;
  // Gold comes before Metal, so the unknown id must be stepped over rather than end the loop. True
  // is returned because Metal moved, even though an entry remains.
  EXPECT_TRUE(link.Unload());
  EXPECT_DOUBLE_EQ(session.stored["Metal"], 50);
  EXPECT_EQ(session.stored.count("Gold"), 0u);
  // The unknown id is kept, not dropped, so its amount is not lost from the save.
  EXPECT_DOUBLE_EQ(*link.State().Unloaded->Find("Gold"), 5);
}

TEST(ColonyLinkApply, CargoWaitsWithTheServerWhileItOwnsTheEconomy) {
  LinkedColony colony({GatherOrder()});
  colony.session.serverEconomy = true;
  const Core::ColonyLinkReply reply = ReplyWith({ReturnOf(GatherOrder(), 10, 0, {{"Metal", 600.0}})});
  colony.link->Apply(&reply, std::nullopt);
  // The order is finished and recorded, but its 600 Metal does not enter the ledger. There it
  // would be poured into storage once the economy turned local, on top of what the server holds.
  EXPECT_TRUE(colony.link->State().Unloaded->empty());
  EXPECT_TRUE(colony.link->State().Applied->Contains("gather-1"));
}

TEST(ColonyLinkApply, ARefusedHuntRefundsOnlyWhatTheColonyPaid) {
  struct Case {
    int32_t FluxProtocol;
    int32_t Refund;
  };
  // With Flux protocol 0 the colony itself paid the 10 Flux and gets them back; with protocol 1 it
  // did not pay, so a refund would create Flux from nothing.
  for (const Case c : {Case{0, 10}, Case{1, 0}}) {
    SCOPED_TRACE(c.FluxProtocol);
    LinkedColony colony({HuntOrder(c.FluxProtocol)});
    Core::ColonyExpedition refused = ReturnOf(HuntOrder(c.FluxProtocol), 0, 0);
    refused.Error = "Hedef yok.";
    // The battle is attached on purpose: the return's error must decide, so neither a report nor a
    // quest return may come of it.
    Testing::FoughtCreature(refused);
    const int32_t flux = colony.session.flux.Balance();
    const Core::ColonyLinkReply reply = ReplyWith({refused});
    colony.link->Apply(&reply, std::nullopt);
    EXPECT_EQ(colony.session.flux.Balance(), flux + c.Refund);
    EXPECT_EQ(colony.session.mail.Count(), 0);
    EXPECT_TRUE(colony.session.questReturns.empty());
    EXPECT_EQ(colony.session.slots[1].State, Core::FleetSlotState::Allocated);
    // The reply brings 0 ships back, yet the slot holds all 10: a refused order releases the
    // reserved fleet as it was instead of counting losses.
    EXPECT_EQ(colony.session.slots[1].Entries[0].HealthyCount, 10);
    // A refused order counts as applied too, so repeating the reply cannot refund it again.
    EXPECT_TRUE(colony.link->State().Applied->Contains("hunt-1"));
  }
}

TEST(ColonyLinkApply, ReturnsForAnotherProfileOrWithoutAPendingOrderAreIgnored) {
  LinkedColony colony({HuntOrder()});
  // The two returns fail on different conditions: this one has the id of a pending order but
  // another profile, the next one an order id that is not pending. Both are passed over without a
  // refusal.
  Core::ColonyExpedition foreign = ReturnOf(HuntOrder(), 6, 0);
  foreign.Profile = "another-profile";
  Core::ColonyExpedition unknown = ReturnOf(HuntOrder(0, "hunt-9"), 6, 0);
  unknown.Order.Slot = 4;
  const Core::ColonyLinkReply reply = ReplyWith({foreign, unknown});
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.slots[1].State, Core::FleetSlotState::SharedWorld);
  EXPECT_TRUE(colony.session.home.empty());
  EXPECT_EQ(colony.link->State().Pending->size(), 1u);
}

TEST(ColonyLinkApply, AnsweredRecallsLeaveTheQueueAndARefusalRefundsVelix) {
  LinkedColony colony({HuntOrder(), GatherOrder()});
  ASSERT_EQ(colony.link->Recall("hunt-1"), std::nullopt);
  ASSERT_EQ(colony.link->Recall("gather-1"), std::nullopt);
  // Two recalls at RecallPrice use up the starting balance: 100 - 2 * 50 = 0.
  EXPECT_EQ(colony.session.wallet.Balance(), 0);
  const auto& recalls = *colony.link->State().Recalls;
  Core::ColonyExpedition hunt = ReturnOf(HuntOrder(), 0, 0);
  // An incomplete expedition is not a return, so its order is not settled; the reply just answers
  // the recall.
  hunt.Complete = false;
  // A text as the answer means that the recall was refused and its price is owed back; no value,
  // as for the gather below, means that it was accepted. The ids are read before Apply takes the
  // recalls out of the queue.
  hunt.Recalls.insert_or_assign(recalls[0].Id, std::optional<std::string>("Geri çağırılamaz."));
  Core::ColonyExpedition gather = ReturnOf(GatherOrder(), 0, 0);
  gather.Complete = false;
  gather.Recalls.insert_or_assign(recalls[1].Id, std::nullopt);
  const Core::ColonyLinkReply reply = ReplyWith({hunt, gather});
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_TRUE(colony.link->State().Recalls->empty());
  EXPECT_EQ(colony.session.wallet.Balance(), 50);
  colony.link->Apply(&reply, std::nullopt);
  // The refund hangs on the queued recall. With the queue empty, the same refusal finds nothing to
  // refund.
  EXPECT_EQ(colony.session.wallet.Balance(), 50);
}

TEST(ColonyLinkApply, ClaimedRewardsAreCreditedOnceByTheTable) {
  LinkedColony colony;
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.Rewards = {
      {"r-metal", "Metal", 40, 0, true},
      {"r-velix", "Diamond", 7, 0, true},
      {"r-book", "PurpleCaptainPassiveSkillBook", 2, 0, true},
      {"r-paper", "CaptainExperiencePaper", 3, 0, true},
      {"r-speed", "GeneralSpeedup5Minutes", 3, 0, true},
      {"r-item", "AllianceBanner", 4, 0, true},
      {"r-open", "Metal", 999, 0, false},
  };
  // Queued so that the reply can be seen to clear the claim once its reward is credited.
  ASSERT_EQ(colony.link->ClaimReward("r-book"), std::nullopt);
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_DOUBLE_EQ(colony.session.stored["Metal"], 40);
  // Diamond is credited as Velix: 100 + 7 = 107.
  EXPECT_EQ(colony.session.wallet.Balance(), 107);
  EXPECT_EQ(colony.session.captains.SkillBooks["PurpleCaptainPassiveSkillBook"], 2);
  // Papers are turned into tactical reports at 1000 each, so 3 become 3000.
  EXPECT_EQ(colony.session.captains.TacticalReports, 3000);
  // Speed-ups are counted by their length in minutes: GeneralSpeedup5Minutes goes under key 5.
  EXPECT_EQ(colony.session.speedups[5], 3);
  // An item without a credit rule of its own is kept by name in the saved link state, so it is not
  // lost.
  EXPECT_EQ(*colony.link->State().StoredItems->Find("AllianceBanner"), 4);
  // The last field of r-open is false, so it is neither credited nor recorded. Recording it now
  // would block the credit when it later arrives as claimed.
  EXPECT_FALSE(colony.link->State().AppliedRewards->Contains("r-open"));
  EXPECT_TRUE(colony.link->State().RewardClaims->empty());

  const int saves = colony.session.saves;
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.wallet.Balance(), 107);
  EXPECT_EQ(colony.session.captains.TacticalReports, 3000);
  EXPECT_EQ(colony.session.saves, saves);
}

TEST(ColonyLinkApply, WhileTheServerOwnsTheEconomyRewardsAreOnlyRecorded) {
  LinkedColony colony;
  colony.session.serverEconomy = true;
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.Rewards = {{"r-velix", "Diamond", 7, 0, true}, {"r-item", "AllianceBanner", 4, 0, true}};
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.wallet.Balance(), 100);
  EXPECT_TRUE(colony.link->State().StoredItems->empty());
  // The id is recorded although nothing was credited. This record is what stops the same reward
  // after the switch to a local economy.
  EXPECT_TRUE(colony.link->State().AppliedRewards->Contains("r-velix"));
  // Credited never later, when the economy turns local.
  colony.session.serverEconomy = false;
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.wallet.Balance(), 100);
}

// The replayed ClaimError: only the claim the request carried is dropped, once.
TEST(ColonyLinkApply, AClaimErrorDropsTheClaimItsRequestCarriedOnly) {
  LinkedColony colony;
  ASSERT_EQ(colony.link->ClaimReward("a"), std::nullopt);
  ASSERT_EQ(colony.link->ClaimReward("b"), std::nullopt);
  // Claiming an id that is already queued succeeds without adding a second entry.
  ASSERT_EQ(colony.link->ClaimReward("a"), std::nullopt);
  EXPECT_EQ(*colony.link->State().RewardClaims, (std::vector<std::string>{"a", "b"}));
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.ClaimError = "Ödül süresi doldu.";
  colony.link->Apply(&reply, "a");
  EXPECT_EQ(*colony.link->State().RewardClaims, std::vector<std::string>{"b"});
  const int saves = colony.session.saves;
  // The claim is looked up by its id, not by position: "a" is gone, and "b", now first in the
  // queue, must not be dropped in its place.
  colony.link->Apply(&reply, "a");
  EXPECT_EQ(*colony.link->State().RewardClaims, std::vector<std::string>{"b"});
  EXPECT_EQ(colony.session.saves, saves);
  // A reply to a request without a claim drops none.
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(*colony.link->State().RewardClaims, std::vector<std::string>{"b"});
}

TEST(ColonyLinkApply, ClaimingARewardIsRefusedOrUndoneWhenItCannotBeSaved) {
  LinkedColony colony;
  colony.session.serverBusy = true;
  EXPECT_EQ(colony.link->ClaimReward("a"), "Hesap işlemi bitince yeniden dene.");
  colony.session.serverBusy = false;
  colony.session.saveBlocked = true;
  EXPECT_EQ(colony.link->ClaimReward("a"), "Kayıt yazılamıyor; ödül sunucuda korunuyor.");
  colony.session.saveBlocked = false;
  // The first two attempts are turned away before the queue is touched. Here the claim is queued
  // and the save then throws, so the entry has to be taken back before the error is passed on.
  colony.session.onSave = [] { throw std::runtime_error("disk full"); };
  EXPECT_THROW(colony.link->ClaimReward("a"), std::runtime_error);
  EXPECT_TRUE(colony.link->State().RewardClaims->empty());
}

TEST(ColonyLinkApply, MembershipFollowsTheBoundAccountOnly) {
  LinkedColony colony;
  Core::WorldChatReply record;
  record.PlayerId = "acct-other";
  record.AllianceId = "ally-1";
  record.AllianceName = "Kuzey";
  record.Rank = 3;
  // A chat record of someone else is ignored without a refusal, and so is a null one; both report
  // no change.
  EXPECT_FALSE(colony.link->ApplyMembership(&record));
  EXPECT_FALSE(colony.session.alliance.IsMember());
  EXPECT_FALSE(colony.link->ApplyMembership(nullptr));

  record.PlayerId = Account;
  EXPECT_TRUE(colony.link->ApplyMembership(&record));
  EXPECT_EQ(colony.session.alliance.Membership().AllianceId(), "ally-1");
  EXPECT_EQ(colony.session.alliance.Membership().Rank(), Core::AllianceRank::R3);
  EXPECT_EQ(colony.session.alliance.LocalDisplayName, "Kuzey");
  // The same record again reports false, so a caller does not save for a membership it already
  // holds.
  EXPECT_FALSE(colony.link->ApplyMembership(&record));

  // A record without an alliance id means that the player is in none. The membership and the
  // display name are both cleared, and a repeat reports no change.
  record.AllianceId.reset();
  record.AllianceName.reset();
  record.Rank = 0;
  EXPECT_TRUE(colony.link->ApplyMembership(&record));
  EXPECT_FALSE(colony.session.alliance.IsMember());
  EXPECT_FALSE(colony.session.alliance.LocalDisplayName.has_value());
  EXPECT_FALSE(colony.link->ApplyMembership(&record));
}

TEST(ColonyLinkApply, TheReplysMembershipIsAdoptedAndSaved) {
  LinkedColony colony;
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.Membership.emplace();
  reply.Membership->PlayerId = Account;
  reply.Membership->AllianceId = "ally-1";
  reply.Membership->Rank = 5;
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_TRUE(colony.session.alliance.IsMember());
  // The colony was bound beforehand, so the membership is the one change in this reply and is
  // enough to cause a save.
  EXPECT_EQ(colony.session.saves, 1);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
