/*
 * Pins down the order digest, the refund rule, the Flux receipt check and the return checks of the
 * hunt, harvest, rally and territory families. The table tests share one scheme: build a pending
 * order from FixedHunt, let Answer produce the expedition that fits it exactly, apply one named
 * change, and compare the refusal with the expected text or with none. Because Answer hashes the
 * order it is given, a change to the pending order needs a fresh Answer whenever the digest is not
 * what the case is about.
 */
#include "frontier/creature_hunt_dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"
#include "frontier/harvest_dispatch_207.h"
#include "frontier/rally_dispatch_207.h"
#include "frontier/territory_dispatch_207.h"

namespace QuarnHalvane::Frontier {
namespace {

// The reference time in seconds; receipts are taken at this moment or at a small offset from it.
constexpr int64_t Now = 1'700'000'000;
constexpr const char* Account = "acct-7";
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";
constexpr const char* OrderId = "0f8e3d2c1b0a49f8a7e6d5c4b3a29180";

// The baseline of all the tests here. Members not set keep their defaults, yet they still appear
// in the hashed text, so a changed default breaks the test vector as surely as a changed value
// below.
Core::ColonyDispatch FixedHunt() {
  Core::ColonyDispatch order;
  order.Id = OrderId;
  order.Slot = 2;
  order.Operation = "hunt";
  order.HuntProtocol207 = 1;
  order.FluxProtocol207 = 1;
  order.Target = "frontier-creature-41";
  order.Fleet.Entries = {{"Unit_Raider", 3, 120}};
  order.Speed = 12.5;
  order.FluxCost = 10;
  return order;
}

// The compact text of FixedHunt, as the world server must write it.
const std::string FixedHuntText =
    R"({"GatherReturnProtocol208":0,"Id":"0f8e3d2c1b0a49f8a7e6d5c4b3a29180","Slot":2,"Operation":"hunt",)"
    R"("HuntProtocol207":1,"FluxProtocol207":1,"Target":"frontier-creature-41","Fleet":{"Entries":[{"UnitId":)"
    R"("Unit_Raider","Tier":3,"Count":120}],"AssignedCaptainId":null,"IsEmpty":false},"Captains":{)"
    R"("GrowthVersion":0,"Hall":{"Keys":0,"PlatinumKeys":0,"DiamondKeys":0,"Draws":0,"DiamondDraws":0,)"
    R"("DiamondPity":0,"FocusCaptainId":null,"LastCaptainId":null,"LastWasRecruit":false,"LastSeals":0,)"
    R"("BetaPurchases":[]},"GrowthRevision":0,"SkillBooks":{},"GrowthReceipts":{},"Weapons":{"Owned":{},)"
    R"("Seals":{},"Receipts":{}},"DemirCommandCentreGranted":false,"AcquisitionReceipts":{},"Owned":[],)"
    R"("ActiveRoster":[],"Shards":[],"ExplorationRecords":0,"ExpeditionOrders":0,"TacticalReports":0},)"
    R"("Modifiers":[],"Speed":12.5,"Navigation":0.0,"GatherRate":0.0,"GatherBaseRate":0.0,"Capacity":0,)"
    R"("FluxCost":10,"Rally":null})";

// The text is asserted before the hash. If the serializer drifts, the test stops at a readable
// difference; if the text matches and the digest does not, the fault lies in the hashing or its
// upper-case output.
TEST(CreatureHuntDispatchTest, TheDigestOfAFixedOrderIsItsTestVector) {
  ASSERT_EQ(Engine::Json::ToJsonText(FixedHunt(), Engine::Json::Profile::Server), FixedHuntText);
  EXPECT_EQ(CreatureHuntDispatch::Digest(FixedHunt()),
            "5D04ED776A14825E833EBE4BEF8AC61D249DE83A4DC3722AA21ED55997188C26");
}

TEST(CreatureHuntDispatchTest, TheDigestSurvivesARoundTripAndFollowsEveryMemberAndTheirOrder) {
  Core::ColonyDispatch reread;
  // Asserted, because a half-read order would make the comparison of digests below meaningless.
  ASSERT_TRUE(Engine::Json::FromJsonText(FixedHuntText, reread).ok);
  EXPECT_EQ(CreatureHuntDispatch::Digest(reread), CreatureHuntDispatch::Digest(FixedHunt()));

  const std::string digest = CreatureHuntDispatch::Digest(FixedHunt());
  using D = Core::ColonyDispatch;
  // Each entry alters one member, nested ones included, to show that it reaches the hashed text. A
  // member added to ColonyDispatch needs an entry here, or nothing shows that the digest follows
  // it.
  const std::pair<const char*, std::function<void(D&)>> changes[] = {
      {"GatherReturnProtocol208", [](D& d) { d.GatherReturnProtocol208 = 1; }},
      {"Id", [](D& d) { d.Id[0] = '1'; }},
      {"Slot", [](D& d) { d.Slot = 3; }},
      {"Operation", [](D& d) { d.Operation = "rally-join"; }},
      {"HuntProtocol207", [](D& d) { d.HuntProtocol207 = 0; }},
      {"FluxProtocol207", [](D& d) { d.FluxProtocol207 = 0; }},
      {"Target", [](D& d) { d.Target += "x"; }},
      {"Fleet", [](D& d) { d.Fleet.Entries[0].Count = 119; }},
      {"Fleet captain", [](D& d) { d.Fleet.AssignedCaptainId = "CAP_B01"; }},
      {"Captains", [](D& d) { d.Captains.TacticalReports = 1; }},
      {"Modifiers", [](D& d) { d.Modifiers.emplace_back(); }},
      {"Speed", [](D& d) { d.Speed = 12.25; }},
      {"Navigation", [](D& d) { d.Navigation = 0.1; }},
      {"GatherRate", [](D& d) { d.GatherRate = 1; }},
      {"GatherBaseRate", [](D& d) { d.GatherBaseRate = 1; }},
      {"Capacity", [](D& d) { d.Capacity = 1; }},
      {"FluxCost", [](D& d) { d.FluxCost = 12; }},
      {"Rally", [](D& d) { d.Rally = ""; }},
  };
  for (const auto& [name, change] : changes) {
    // A fresh order for each entry keeps the changes from adding up, so an equal digest points at
    // the one member named in the trace.
    D changed = FixedHunt();
    change(changed);
    EXPECT_NE(CreatureHuntDispatch::Digest(changed), digest) << name;
  }

  // The same members in another order are another text, so another digest.
  std::string reordered = FixedHuntText;
  const std::string pair = R"("Slot":2,"Operation":"hunt",)";
  // Swaps two neighbouring members and leaves their values alone. If the fixed text no longer held
  // this pair, find would return npos and replace would throw, so the check cannot pass on an
  // unchanged string.
  reordered.replace(reordered.find(pair), pair.size(), R"("Operation":"hunt","Slot":2,)");
  EXPECT_NE(Engine::Sha256::HexUpper(reordered), digest);
}

// Walks the three Flux protocols: a hunt under 1 gives back 0, the same hunt under 0 gives back
// its 10, and a rally opening under 2 gives back 0 although it cost 25.
TEST(CreatureHuntDispatchTest, OnlyFluxTheColonySpentIsRefunded) {
  Core::ColonyDispatch order = FixedHunt();
  EXPECT_EQ(CreatureHuntDispatch::RefusalRefund(order), 0);
  order.FluxProtocol207 = 0;
  EXPECT_EQ(CreatureHuntDispatch::RefusalRefund(order), 10);
  order.Operation = "rally-open";
  order.FluxProtocol207 = 2;
  order.FluxCost = 25;
  EXPECT_EQ(CreatureHuntDispatch::RefusalRefund(order), 0);
}

// An expedition that answers `pending` exactly, with a receipt taken at the regeneration step.
Core::ColonyExpedition Answer(const Core::ColonyDispatch& pending) {
  Core::ColonyExpedition result;
  result.Owner = Account;
  result.Profile = Profile;
  result.NormalAuthority = true;
  result.Complete = true;
  result.Order = pending;
  // Taken from the order as it stands now. Changing the pending order afterwards leaves this
  // digest stale, which is itself a reason for refusal.
  result.Digest = CreatureHuntDispatch::Digest(pending);
  Core::TestColony carrier;
  // The carrier is named by owner and order, so the id starts with "acct-7:" and ends with the
  // order's id.
  carrier.Id = std::string(Account) + ":" + pending.Id;
  // Sends every ship home ready, under keys of unit and tier: three-star style names are not used,
  // the fixed fleet simply becomes "Unit_Raider@3" with 120. Two entries with the same unit and
  // tier would overwrite each other, not add up.
  for (const auto& entry : pending.Fleet.Entries)
    carrier.Ready.insert_or_assign(entry.UnitId.value_or("") + "@" + std::to_string(entry.Tier), entry.Count);
  result.Carrier = carrier;
  Core::ColonyFluxDebit207 receipt;
  receipt.AcceptedAt = Now;
  receipt.Amount = pending.FluxCost;
  // 600 is at or above the natural maximum, so the regeneration time has to equal AcceptedAt, and
  // both are Now. A hunt leaves 590 and a rally opening 575; an order without cost gets a receipt
  // of amount 0.
  receipt.Before = {600, Now, 1, 19675};
  receipt.After = {600 - pending.FluxCost, Now, 1, 19675};
  result.FluxDebit207 = receipt;
  return result;
}

TEST(CreatureHuntDispatchTest, TheFluxReceiptMustShowTheDebitTheOrderAskedFor) {
  struct Case {
    const char* Name;
    std::function<void(Core::ColonyDispatch&, Core::ColonyExpedition&)> Change;
    bool Valid;
  };
  using D = Core::ColonyDispatch;
  using E = Core::ColonyExpedition;
  // Moves the balances before and after together, so the subtraction stays right and only the size
  // of the holding or the delay can decide the case. With 400 held and 239 s, the receipt reads
  // 400, then 390, accepted at Now + 239.
  const auto taken = [](int32_t current, int64_t lateBy) {
    return [current, lateBy](D& d, E& e) {
      e.FluxDebit207->Before.Current = current;
      e.FluxDebit207->After.Current = current - d.FluxCost;
      e.FluxDebit207->AcceptedAt = Now + lateBy;
    };
  };
  // The rows at 500 and 600 allow no delay while the row at 400 allows 239 s, which places the
  // natural maximum above 400 and no higher than 500. 2000 and 2001 mark the two sides of the
  // holding limit.
  const Case cases[] = {
      {"600 at the step", taken(600, 0), true},
      {"600 a second late", taken(600, 1), false},
      {"500 at the step", taken(500, 0), true},
      {"500 a second late", taken(500, 1), false},
      {"400 up to 239 s late", taken(400, 239), true},
      {"400 240 s late", taken(400, 240), false},
      {"before the step", [](D&, E& e) { e.FluxDebit207->AcceptedAt = Now - 1; }, false},
      {"2000 held", taken(2000, 0), true},
      {"2001 held", taken(2001, 0), false},
      {"less than the cost held", taken(9, 0), false},
      {"another amount", [](D&, E& e) { e.FluxDebit207->Amount = 9; }, false},
      {"wrong balance after", [](D&, E& e) { e.FluxDebit207->After.Current = 595; }, false},
      {"regeneration moved", [](D&, E& e) { e.FluxDebit207->After.LastRegenAt = Now + 1; }, false},
      {"packets moved", [](D&, E& e) { e.FluxDebit207->After.PaidPacketsToday = 2; }, false},
      {"day moved", [](D&, E& e) { e.FluxDebit207->After.PaidPacketDayKey = 19676; }, false},
      {"three packets",
       [](D&, E& e) {
         // Both sides are set to 3, so the comparison of before and after still holds and only the
         // range 0 to 2 can refuse.
         e.FluxDebit207->Before.PaidPacketsToday = 3;
         e.FluxDebit207->After.PaidPacketsToday = 3;
       },
       false},
      {"no receipt", [](D&, E& e) { e.FluxDebit207.reset(); }, false},
      {"refused without a receipt",
       [](D&, E& e) {
         // The receipt has to go as well: an error that still carries one is refused, as the next
         // case shows.
         e.FluxDebit207.reset();
         e.Error = "refused";
       },
       true},
      {"refused with a receipt", [](D&, E& e) { e.Error = "refused"; }, false},
      {"refused, not complete",
       [](D&, E& e) {
         e.FluxDebit207.reset();
         e.Error = "refused";
         // The only difference from the accepted refusal above: an error counts as final only once
         // the expedition is complete.
         e.Complete = false;
       },
       false},
      {"colony-paid hunt", [](D& d, E&) { d.FluxProtocol207 = 0; }, false},
      {"hunt at 12",
       [](D& d, E& e) {
         // Order and answer agree on 12, so a mere comparison of the two would pass; the fixed
         // price of 10 refuses it. The digest is stale too, but the price is checked first.
         d.FluxCost = 12;
         e.Order.FluxCost = 12;
       },
       false},
      {"server order of another cost", [](D&, E& e) { e.Order.FluxCost = 12; }, false},
      {"another owner", [](D&, E& e) { e.Owner = "acct-8"; }, false},
      {"another profile", [](D&, E& e) { e.Profile = "p"; }, false},
      {"no authority", [](D&, E& e) { e.NormalAuthority = false; }, false},
      {"another digest", [](D&, E& e) { e.Digest = "00"; }, false},
      {"server order of another target", [](D&, E& e) { e.Order.Target = "x"; }, false},
      {"server order without its hunt protocol", [](D&, E& e) { e.Order.HuntProtocol207 = 0; }, false},
      {"rally opening at 25",
       [](D& d, E& e) {
         d.Operation = "rally-open";
         d.HuntProtocol207 = 0;
         d.FluxProtocol207 = 2;
         d.FluxCost = 25;
         // Rebuilt after the order is final, because digest, copied order and receipt all depend
         // on it. The hunt protocol may be 0 here, since only hunts must carry 1.
         e = Answer(d);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Core::ColonyDispatch pending = FixedHunt();
    Core::ColonyExpedition result = Answer(pending);
    // Runs after Answer, so a case sees a matching pair and breaks just what it names.
    c.Change(pending, result);
    const auto refusal = CreatureHuntDispatch::ValidateFluxDebit(Account, Profile, &pending, &result);
    if (c.Valid)
      EXPECT_EQ(refusal, std::nullopt);
    else
      EXPECT_EQ(refusal, CreatureHuntDispatch::FluxReceiptText);
  }
  // A missing order is refused before the result is looked at, so both pointers may be null.
  EXPECT_EQ(CreatureHuntDispatch::ValidateFluxDebit(Account, Profile, nullptr, nullptr),
            CreatureHuntDispatch::FluxReceiptText);
}

// Office is the rally validator called for an automatic trip; it has its own entry because
// authority and registration are judged differently there.
enum class Family { Hunt, Harvest, Rally, Office, Territory };

// Turns the fixed hunt into a plain order of the given family. The free families must clear both
// protocols and the cost, which FixedHunt sets for a server-debited hunt.
Core::ColonyDispatch PendingOf(Family family) {
  Core::ColonyDispatch order = FixedHunt();
  switch (family) {
    case Family::Hunt:
      break;
    case Family::Harvest:
      order.Operation = "harvest";
      order.HuntProtocol207 = 0;
      order.FluxProtocol207 = 0;
      order.FluxCost = 0;
      order.Fleet.Entries = {{"Unit_Hauler", 1, 10}};
      // The ceiling for the harvest cargo cases: 100 passes and 100.5 does not.
      order.Capacity = 100;
      break;
    case Family::Rally:
    case Family::Office:
      order.Operation = "rally-join";
      order.HuntProtocol207 = 0;
      order.FluxProtocol207 = 0;
      order.FluxCost = 0;
      break;
    case Family::Territory:
      order.Operation = "sector-attack";
      order.HuntProtocol207 = 0;
      order.FluxProtocol207 = 0;
      order.FluxCost = 0;
      break;
  }
  return order;
}

// Sends the pair to the validator of its family. Rally and Office differ only in the last two
// arguments, the automatic flag and the registration that the trip must carry.
std::optional<std::string> Validate(Family family, const Core::ColonyDispatch* pending,
                                    const Core::ColonyExpedition* result) {
  switch (family) {
    case Family::Hunt:
      return CreatureHuntDispatch::ValidateReturn(Account, Profile, pending, result);
    case Family::Harvest:
      return HarvestDispatch207::ValidateReturn(Account, Profile, pending, result);
    case Family::Rally:
      return RallyDispatch207::ValidateReturn(Account, Profile, pending, result, false, "");
    case Family::Office:
      return RallyDispatch207::ValidateReturn(Account, Profile, pending, result, true, "reg-1");
    case Family::Territory:
      return TerritoryDispatch207::ValidateReturn(Account, Profile, pending, result);
  }
  // Reached only by a value outside the enumeration, since each listed family returns inside the
  // switch.
  return std::nullopt;
}

// The text expected on refusal. For a hunt it is ReturnText even when the receipt is at fault,
// because ValidateReturn replaces the receipt's own text.
const char* TextOf(Family family) {
  switch (family) {
    case Family::Hunt:
      return CreatureHuntDispatch::ReturnText;
    case Family::Harvest:
      return HarvestDispatch207::ReturnText;
    case Family::Rally:
    case Family::Office:
      return RallyDispatch207::ReturnText;
    case Family::Territory:
      return TerritoryDispatch207::ReturnText;
  }
  return "";
}

TEST(SharedWorldReturnTest, AReturnIsValidOnlyAsTheAnswerToItsOrder) {
  struct Case {
    const char* Name;
    Family Of;
    // May be empty, which means that the answer is validated as Answer built it.
    std::function<void(Core::ColonyDispatch&, Core::ColonyExpedition&)> Change;
    bool Valid;
  };
  using D = Core::ColonyDispatch;
  using E = Core::ColonyExpedition;
  // Replaces the whole cargo with a single resource. The case that is not a number matters because
  // NaN compares false with everything: a validator asking only whether the sum exceeds the
  // capacity would let it through.
  const auto cargo = [](double amount) { return [amount](D&, E& e) { e.Carrier->Resources = {{"Metal", amount}}; }; };
  // Turns an ordinary answer into an automatic one by swapping the authority flags. "reg-1"
  // matches what Validate passes for Office.
  const auto office = [](D&, E& e) {
    e.NormalAuthority = false;
    e.AutoHullAuthority207 = true;
    e.AutoRegistration = "reg-1";
  };
  // The ship cases show that keys and sums are judged together: one damaged ship on top of 120
  // ready ones makes 121 of 120 and is refused, while a key that was not sent is tolerated as long
  // as its count is 0.
  const Case cases[] = {
      {"hunt as sent", Family::Hunt, nullptr, true},
      {"hunt: a ship key not sent, count 1", Family::Hunt,
       [](D&, E& e) { e.Carrier->Ready.insert_or_assign("Unit_Guardian@1", 1); }, false},
      {"hunt: a ship key not sent, count 0", Family::Hunt,
       [](D&, E& e) { e.Carrier->Damaged.insert_or_assign("Unit_Guardian@1", 0); }, true},
      {"hunt: another tier", Family::Hunt, [](D&, E& e) { e.Carrier->Ready.insert_or_assign("Unit_Raider@2", 1); },
       false},
      {"hunt: ready and damaged over what was sent", Family::Hunt,
       [](D&, E& e) { e.Carrier->Damaged.insert_or_assign("Unit_Raider@3", 1); }, false},
      {"hunt: some lost, some damaged", Family::Hunt,
       [](D&, E& e) {
         // 100 ready and 10 damaged make 110 of the 120 sent; the missing 10 are losses, which a
         // hunt may have.
         e.Carrier->Ready.insert_or_assign("Unit_Raider@3", 100);
         e.Carrier->Damaged.insert_or_assign("Unit_Raider@3", 10);
       },
       true},
      {"hunt: negative ready", Family::Hunt, [](D&, E& e) { e.Carrier->Ready.insert_or_assign("Unit_Raider@3", -1); },
       false},
      {"hunt: another carrier", Family::Hunt, [](D&, E& e) { e.Carrier->Id = "acct-8:x"; }, false},
      {"hunt: no carrier", Family::Hunt, [](D&, E& e) { e.Carrier.reset(); }, false},
      {"hunt: no carrier, refused", Family::Hunt,
       [](D&, E& e) {
         e.Carrier.reset();
         // Without this the case would fail on the receipt check, which runs before the error lets
         // a missing carrier pass.
         e.FluxDebit207.reset();
         e.Error = "refused";
       },
       true},
      {"hunt: not complete", Family::Hunt, [](D&, E& e) { e.Complete = false; }, false},
      {"hunt: another digest", Family::Hunt, [](D&, E& e) { e.Digest = "00"; }, false},
      {"hunt: another slot", Family::Hunt, [](D&, E& e) { e.Order.Slot = 4; }, false},
      {"hunt: another owner", Family::Hunt, [](D&, E& e) { e.Owner = "acct-8"; }, false},
      {"hunt: a bad receipt", Family::Hunt, [](D&, E& e) { e.FluxDebit207->Amount = 1; }, false},
      {"hunt: colony paid, no receipt needed", Family::Hunt,
       [](D& d, E& e) {
         d.FluxProtocol207 = 0;
         // The digest covers the Flux protocol, so the answer is built anew before the receipt is
         // taken away. Under protocol 0 the receipt check is not run at all.
         e = Answer(d);
         e.FluxDebit207.reset();
       },
       true},
      {"hunt: a pending order without its hunt protocol", Family::Hunt,
       [](D& d, E& e) {
         d.HuntProtocol207 = 0;
         // With order and answer in agreement again, the missing hunt protocol is the only thing
         // left to refuse.
         e = Answer(d);
       },
       false},
      {"hunt: no fleet entries", Family::Hunt,
       [](D& d, E& e) {
         d.Fleet.Entries.clear();
         e = Answer(d);
       },
       false},
      {"harvest: exactly 100 of 100", Family::Harvest, cargo(100), true},
      {"harvest: 100.5 of 100", Family::Harvest, cargo(100.5), false},
      {"harvest: not a number", Family::Harvest, cargo(std::numeric_limits<double>::quiet_NaN()), false},
      {"harvest: negative", Family::Harvest, cargo(-1), false},
      {"harvest: the sum counts", Family::Harvest,
       [](D&, E& e) {
         // Each resource fits the capacity of 100 alone; together they make 101.
         e.Carrier->Resources = {{"Metal", 60}, {"Water", 41}};
       },
       false},
      {"harvest: a refund", Family::Harvest, [](D&, E& e) { e.FluxRefund = 1; }, false},
      {"harvest: an automatic-rally trip", Family::Harvest, [](D&, E& e) { e.AutoRegistration = "reg-1"; }, false},
      {"harvest: a hunt's answer", Family::Harvest, [](D&, E& e) { e.Order.Operation = "hunt"; }, false},
      {"rally as sent", Family::Rally, nullptr, true},
      {"rally: another rally operation", Family::Rally, [](D&, E& e) { e.Order.Operation = "rally-open"; }, false},
      {"rally: an automatic trip is not ordinary", Family::Rally, office, false},
      {"rally: a colony-paid join with Flux protocol 2", Family::Rally,
       [](D& d, E& e) {
         d.FluxProtocol207 = 2;
         e = Answer(d);
       },
       false},
      {"office trip", Family::Office, office, true},
      {"office trip of another registration", Family::Office,
       [&](D& d, E& e) {
         // Applied first, so the trip is a proper automatic one and only its registration is
         // wrong.
         office(d, e);
         e.AutoRegistration = "reg-2";
       },
       false},
      {"office: an ordinary dispatch", Family::Office, nullptr, false},
      {"territory as sent", Family::Territory, nullptr, true},
      {"territory: another territory operation", Family::Territory,
       [](D&, E& e) { e.Order.Operation = "sector-garrison"; }, false},
      {"territory: a hunt order", Family::Territory,
       [](D& d, E& e) {
         d.Operation = "hunt";
         // The answer matches its order in full, so the refusal has to come from the operation not
         // belonging to the family.
         e = Answer(d);
       },
       false},
      {"territory: another profile", Family::Territory, [](D&, E& e) { e.Profile = "p"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Core::ColonyDispatch pending = PendingOf(c.Of);
    Core::ColonyExpedition result = Answer(pending);
    // Gives the harvest cases a cargo of 50 out of 100 by default; it comes before the change so
    // that the cargo cases can replace it.
    if (c.Of == Family::Harvest) result.Carrier->Resources = {{"Metal", 50}};
    if (c.Change) c.Change(pending, result);
    const auto refusal = Validate(c.Of, &pending, &result);
    if (c.Valid)
      EXPECT_EQ(refusal, std::nullopt);
    else
      EXPECT_EQ(refusal, TextOf(c.Of));
  }
  // Null results and null orders must be refused with the family's text and not dereferenced.
  // Office is left out, as it goes through the same validator as Rally.
  for (Family family : {Family::Hunt, Family::Harvest, Family::Rally, Family::Territory}) {
    const Core::ColonyDispatch pending = PendingOf(family);
    EXPECT_EQ(Validate(family, &pending, nullptr), TextOf(family));
    EXPECT_EQ(Validate(family, nullptr, nullptr), TextOf(family));
  }
}

TEST(SharedWorldReturnTest, FamiliesKnowTheirOperationsAndTheBoundLeave) {
  for (const char* op : {"rally-open", "rally-join", "fort-garrison"}) EXPECT_TRUE(RallyDispatch207::IsOperation(op));
  for (const char* op : {"hq-support", "hq-demolish", "sector-attack", "sector-garrison"})
    EXPECT_TRUE(TerritoryDispatch207::IsOperation(op));
  // Names that belong to neither family. "Rally-Open" shows that the match is case-sensitive.
  for (const char* op : {"hunt", "gather", "", "Rally-Open"}) {
    EXPECT_FALSE(RallyDispatch207::IsOperation(op));
    EXPECT_FALSE(TerritoryDispatch207::IsOperation(op));
  }
  // The bound leave needs protocol 1 and two equal account names. The last of these cases shows
  // that equality is not enough: two blank names match each other and are still turned down.
  EXPECT_TRUE(RallyDispatch207::SupportsBoundLeave208(1, "acct", "acct"));
  EXPECT_FALSE(RallyDispatch207::SupportsBoundLeave208(0, "acct", "acct"));
  EXPECT_FALSE(RallyDispatch207::SupportsBoundLeave208(1, "acct", "other"));
  EXPECT_FALSE(RallyDispatch207::SupportsBoundLeave208(1, " ", " "));
  EXPECT_STREQ(RallyDispatch207::BoundLeaveAction208, "leave-bound");
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
