/*
 * Exercises the reservation of a fleet slot for automatic rallies: configuring it through the
 * colony link, applying server replies to it and releasing it. A test builds an OfficeColony,
 * queues a command with ConfigureAutoRally, passes a built reply to Apply, and then reads the
 * link's state together with the slot, home ships, mail and save counter of the fake session.
 * Reserve has to come before Trip or Instruction, since both read the reservation held by the
 * link. The refusal tables compare the serialized state before and after the call, so a change
 * that was only half undone would show.
 */
#include "colony_link/colony_auto_rally.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"
#include "frontier/rally_dispatch_207.h"

namespace QuarnHalvane::ColonyLink {
namespace {

using Testing::Account;
using Testing::LinkedColony;
using Testing::Profile;
using Testing::ReplyWith;

// Key of a tier 1 raider in the carrier and home maps: unit id, an at sign, then the tier.
// ReturnOf builds the same form, so both must change together.
constexpr const char* Raider = "Unit_Raider@1";

// Keeps the entry's default tier; the trips built later address these ships as tier 1.
Core::FleetUnitEntry Ships(const char* unit, int32_t healthy, int32_t damaged = 0) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

// A member of an alliance with 10 raiders ready in slot 0 and a current rally protocol.
struct OfficeColony : LinkedColony {
  // Meets the conditions that ConfigureAutoRally checks, so that a refusal case needs to break
  // just one of them.
  OfficeColony() {
    session.Ready(0, {Ships("Unit_Raider", 10)});
    session.slots[0].AssignedCaptainId = "captain-1";
    session.alliance.Join("ally-1", Core::AllianceRank::R2);
    ColonyLinkProtocols protocols;
    // With default-built protocols the reservation is refused with OfficeProtocolText, as the old
    // server case below shows.
    protocols.Rally = 1;
    link->SetProtocols(protocols);
  }

  // Reserves slot 0 and has the server accept it: the reply's instruction at sequence 1.
  Core::AutoRallyInstruction Reserve() {
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns an instruction.
    EXPECT_EQ(link->ConfigureAutoRally(0, true), std::nullopt);
    Core::ColonyLinkReply reply = ReplyWith({});
    reply.AutoRallyReceipt.emplace();
    // The receipt is tied to the pending command by id. Its Error stays unset here, which makes it
    // an acceptance; ARefusedReservationFreesTheSlot sets it.
    reply.AutoRallyReceipt->Id = link->State().PendingAutoRally->Id;
    reply.AutoRally = Instruction();
    link->Apply(&reply, std::nullopt);
    EXPECT_FALSE(link->State().PendingAutoRally.has_value());
    return *link->State().AutoRally;
  }

  // The server's view of the reservation, as the colony made it, one revision on.
  Core::AutoRallyInstruction Instruction() const {
    Core::AutoRallyInstruction instruction = *link->State().AutoRally;
    // The colony's own reservation has this flag set. It is cleared here because a reply that
    // claims hull authority while its trips do not is refused with ReturnText.
    instruction.HullAuthority207 = false;
    // The stored sequence moves on with each accepted reply: Reserve leaves it at 1, so the next
    // call here gives 2.
    instruction.Sequence = link->State().AutoRally->Sequence + 1;
    return instruction;
  }

  // A completed rally trip of the reserved fleet.
  Core::ColonyExpedition Trip(const std::string& id, int32_t ready, int32_t damaged, int64_t completedAt = 100) const {
    Core::ColonyDispatch order = link->State().AutoRally->Template;
    // Set before ReturnOf, which derives both the digest and the carrier's id from the order it is
    // given.
    order.Id = id;
    Core::ColonyExpedition trip = Testing::ReturnOf(order, ready, damaged);
    // Links the trip to the reservation. The colony has no pending order behind it, unlike a hunt
    // or a gathering it sent itself.
    trip.AutoRegistration = link->State().AutoRally->Id;
    // Replaces the time set by ReturnOf, so a test can choose the order in which trips completed.
    trip.CompletedAt = completedAt;
    return trip;
  }
};

// Gives the text of the refusal, or an empty string if the reply was accepted. Other exceptions
// pass through and fail the test, so a crash is not mistaken for a refusal.
std::string RefusalOf(ColonyWorldLink& link, const Core::ColonyLinkReply& reply) {
  try {
    link.Apply(&reply, std::nullopt);
  } catch (const ColonyLinkRefusal& refusal) {
    return refusal.what();
  }
  return "";
}

TEST(ColonyAutoRally, ReservingMakesTheSlotTheOfficesAndQueuesTheCommand) {
  OfficeColony colony;
  ASSERT_EQ(colony.link->ConfigureAutoRally(0, true), std::nullopt);
  const Core::ColonyLinkSave& state = colony.link->State();
  ASSERT_TRUE(state.AutoRally && state.PendingAutoRally);
  EXPECT_TRUE(state.AutoRally->HullAuthority207);
  EXPECT_TRUE(state.AutoRally->Enabled);
  EXPECT_EQ(state.AutoRally->Alliance, "ally-1");
  EXPECT_EQ(state.AutoRally->Profile, Profile);
  // One id runs through the command, the instruction and its template. PrepareOffice refuses a
  // preparation in which they differ.
  EXPECT_EQ(state.AutoRally->Id, state.PendingAutoRally->Id);
  const Core::ColonyDispatch& office = state.AutoRally->Template;
  EXPECT_EQ(office.Operation, "rally-join");
  EXPECT_EQ(office.Id, state.AutoRally->Id);
  EXPECT_EQ(office.Slot, 0);
  // An office order costs the colony no Flux; PrepareOffice refuses one that has a cost.
  EXPECT_EQ(office.FluxCost, 0);
  EXPECT_GT(office.Speed, 0);
  ASSERT_EQ(office.Fleet.Entries.size(), 1u);
  EXPECT_EQ(office.Fleet.Entries[0].Count, 10);
  EXPECT_EQ(office.Fleet.AssignedCaptainId, "captain-1");
  EXPECT_TRUE(state.PendingAutoRally->Enable);
  // The slot is held at once, before the server has answered, so the ships cannot be sent
  // elsewhere in the meantime. State and slot are written with a single save.
  EXPECT_EQ(colony.session.slots[0].State, Core::FleetSlotState::SharedWorld);
  EXPECT_EQ(colony.session.saves, 1);
  // The command travels with every request until its receipt.
  EXPECT_EQ(colony.link->Capture(nullptr, nullptr).AutoRally->Id, state.PendingAutoRally->Id);
}

// Setup breaks one condition on a fresh colony, Enable chooses between reserving and releasing,
// and Text is the refusal expected.
struct ConfigureCase {
  const char* Name;
  std::function<void(OfficeColony&)> Setup;
  bool Enable;
  std::string Text;
};

TEST(ColonyAutoRally, ConfiguringIsRefusedWithoutChangingAnything) {
  const std::vector<ConfigureCase> cases = {
      {"link busy", [](OfficeColony& c) { c.link->SetNetworkBusy(true); }, true,
       "Bekleyen işlem tamamlanınca yeniden dene."},
      {"PvP command pending", [](OfficeColony& c) { c.session.pendingPvp = true; }, true,
       "Bekleyen işlem tamamlanınca yeniden dene."},
      {"release pending",
       [](OfficeColony& c) {
         // The reservation has to be accepted first, so that the command left pending is the
         // release and not the reservation itself.
         c.Reserve();
         ASSERT_EQ(c.link->ConfigureAutoRally(0, false), std::nullopt);
       },
       true, "Bekleyen işlem tamamlanınca yeniden dene."},
      {"saving blocked", [](OfficeColony& c) { c.session.saveBlocked = true; }, true,
       "Kayıt yazılamıyor; filo ayrılmadı."},
      {"already reserved", [](OfficeColony& c) { c.Reserve(); }, true, "Zaten bir filon Rally Ofisine ayrılmış."},
      {"no alliance", [](OfficeColony& c) { c.session.alliance.Leave(); }, true, "Önce Birliğe katıl."},
      {"haulers only", [](OfficeColony& c) { c.session.Ready(0, {Ships("Unit_Hauler", 10)}); }, true,
       "Hazır ve hasarsız bir savaş filosu seç."},
      {"a damaged ship", [](OfficeColony& c) { c.session.Ready(0, {Ships("Unit_Raider", 10, 1)}); }, true,
       "Hazır ve hasarsız bir savaş filosu seç."},
      {"an empty slot", [](OfficeColony& c) { c.session.slots[0].State = Core::FleetSlotState::Empty; }, true,
       "Hazır ve hasarsız bir savaş filosu seç."},
      {"an old server",
       [](OfficeColony& c) {
         ColonyLinkProtocols none;
         c.link->SetProtocols(none);
       },
       true, Frontier::RallyDispatch207::OfficeProtocolText},
      {"nothing to release", [](OfficeColony&) {}, false, "Ayrılmış filo yok."},
  };
  for (const ConfigureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built anew for each case, so a flag or pending command set by one Setup cannot reach the
    // next.
    OfficeColony colony;
    c.Setup(colony);
    // Taken after Setup, because Setup may save too: the already reserved case starts with the
    // save that Reserve caused.
    const std::string before = colony.Saved();
    const Core::FleetSlotState slot = colony.session.slots[0].State;
    const int saves = colony.session.saves;
    // An empty optional never equals a string, so a call that was wrongly accepted fails here as
    // well.
    EXPECT_EQ(colony.link->ConfigureAutoRally(0, c.Enable), c.Text);
    EXPECT_EQ(colony.Saved(), before);
    EXPECT_EQ(colony.session.slots[0].State, slot);
    EXPECT_EQ(colony.session.saves, saves);
  }
}

TEST(ColonyAutoRally, AFailingSaveUndoesTheReservationAndReachesTheCaller) {
  OfficeColony colony;
  // A save that throws is passed on to the caller and not turned into a refusal text, so the
  // reservation has to be undone on the way out.
  colony.session.onSave = [] { throw std::runtime_error("disk full"); };
  EXPECT_THROW(colony.link->ConfigureAutoRally(0, true), std::runtime_error);
  EXPECT_FALSE(colony.link->State().AutoRally.has_value());
  EXPECT_FALSE(colony.link->State().PendingAutoRally.has_value());
  // Left in SharedWorld, the slot would be held with no reservation to release, and a release
  // would only answer that there is none.
  EXPECT_EQ(colony.session.slots[0].State, Core::FleetSlotState::Allocated);
}

// Begins with a preparation whose parts agree, slot 2 and id office-1 throughout, and spoils one
// part per call. State and slot are shared by the calls, so a refusal that changed either would
// show in the checks or in the final call, which must still succeed.
TEST(ColonyAutoRally, PrepareOfficeRefusesAnInconsistentPreparation) {
  Core::ColonyLinkSave state = Core::ColonyLinkSave::New();
  Core::FleetSlotSaveData slot;
  slot.SlotIndex = 2;
  slot.State = Core::FleetSlotState::Allocated;
  Core::AutoRallyCommand command;
  command.Id = "office-1";
  command.Enable = true;
  command.Template.emplace();
  command.Template->Id = "office-1";
  command.Template->Slot = 2;
  Core::AutoRallyInstruction prepared;
  prepared.Id = "office-1";
  // The callback writes the save: true means written, false means not written. A third one below
  // throws.
  const Frontier::DispatchPersist saved = [] { return true; };
  const Frontier::DispatchPersist refused = [] { return false; };
  const std::string invalid = Frontier::RallyDispatch207::OfficeOrderText;

  Core::AutoRallyCommand otherSlot = command;
  // The template names slot 3 while the slot handed in has index 2.
  otherSlot.Template->Slot = 3;
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &prepared, &otherSlot, saved, 1), invalid);
  Core::AutoRallyCommand paid = command;
  paid.Template->FluxCost = 25;
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &prepared, &paid, saved, 1), invalid);
  Core::AutoRallyInstruction stranger = prepared;
  stranger.Id = "office-2";
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &stranger, &command, saved, 1), invalid);
  // A missing slot is answered with the refusal text and not dereferenced.
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, nullptr, &prepared, &command, saved, 1), invalid);
  // A callback that returns false gets its own text, so the player can tell a failed save from an
  // invalid order.
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &prepared, &command, refused, 1),
            Frontier::RallyDispatch207::OfficeSaveText);
  EXPECT_FALSE(state.AutoRally.has_value());
  EXPECT_EQ(slot.State, Core::FleetSlotState::Allocated);
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void, not the bool expected of the callback.
  const Frontier::DispatchPersist throws = []() -> bool { throw std::runtime_error("disk full"); };
  EXPECT_THROW(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &prepared, &command, throws, 1),
               std::runtime_error);
  EXPECT_FALSE(state.AutoRally.has_value()) << "a save that threw reserves nothing";
  EXPECT_FALSE(state.PendingAutoRally.has_value());
  EXPECT_EQ(slot.State, Core::FleetSlotState::Allocated);

  // The arguments are the ones that failed only through their callbacks above, so those failures
  // left nothing behind that blocks a later attempt.
  EXPECT_EQ(Frontier::RallyDispatch207::PrepareOffice(state, &slot, &prepared, &command, saved, 1), std::nullopt);
  EXPECT_TRUE(state.AutoRally->HullAuthority207);
  EXPECT_EQ(slot.State, Core::FleetSlotState::SharedWorld);
}

// Setup spoils a reply that would otherwise be accepted. It also gets the colony, since a case may
// need it to build a second trip.
struct ReplyCase {
  const char* Name;
  std::function<void(OfficeColony&, Core::ColonyLinkReply&)> Setup;
  std::string Text;
};

TEST(ColonyAutoRally, AnInconsistentRallyReplyChangesNothing) {
  // Some rows in numbers: the stored sequence is 1, so 0 falls behind it. With 8 ready and the
  // trip's 3 damaged, 11 ships would return from 10 sent. With 7 ready and -1 damaged the sum is
  // only 6, so the sign has to be checked apart from the total.
  const std::vector<ReplyCase> cases = {
      {"a lower sequence", [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->Sequence = 0; },
       "Rally Ofisi filo kilidi uyuşmuyor."},
      {"another slot", [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->Template.Slot = 3; },
       "Rally Ofisi filo kilidi uyuşmuyor."},
      {"another captain",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->Template.Fleet.AssignedCaptainId = "captain-2"; },
       "Rally Ofisi filo kilidi uyuşmuyor."},
      {"11 of a key reserved with 10",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->Template.Fleet.Entries[0].Count = 11; },
       "Rally filosunun dönüş bileşimi geçersiz."},
      {"a key twice",
       [](OfficeColony&, Core::ColonyLinkReply& r) {
         // Splits the ships as 5 and 5, which stays within the 10 reserved, so it is the repeated
         // key alone that gets refused.
         auto& entries = r.AutoRally->Template.Fleet.Entries;
         entries[0].Count = 5;
         entries.push_back(entries[0]);
       },
       "Rally filosunun dönüş bileşimi geçersiz."},
      {"a key not reserved",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->Template.Fleet.Entries[0].Tier = 2; },
       "Rally filosunun dönüş bileşimi geçersiz."},
      {"a trip twice",
       [](OfficeColony& c, Core::ColonyLinkReply& r) { r.Expeditions.push_back(c.Trip("trip-1", 7, 3)); },
       "Rally dönüşü tekrar ediyor."},
      {"an unsent key at 0",
       [](OfficeColony&, Core::ColonyLinkReply& r) {
         // A count of 0 would add no ship, but the key was not sent, and its presence is enough to
         // refuse the reply.
         r.Expeditions[0].Carrier->Damaged.insert_or_assign("Unit_Lancer@1", 0);
       },
       "Rally dönüş gemisi geçersiz."},
      {"more back than sent",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Carrier->Ready.insert_or_assign(Raider, 8); },
       "Rally dönüş sayısı geçersiz."},
      {"a negative count",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Carrier->Damaged.insert_or_assign(Raider, -1); },
       "Rally dönüş sayısı geçersiz."},
      {"unknown cargo",
       [](OfficeColony&, Core::ColonyLinkReply& r) {
         // Other tests bring Metal home; an unknown name refuses the entire reply and is not just
         // dropped.
         r.Expeditions[0].Carrier->Resources.insert_or_assign("Gold", 1.0);
       },
       "Rally dönüş yükü geçersiz."},
      {"another slot's trip", [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Order.Slot = 1; },
       "Rally dönüş yükü geçersiz."},
      {"no carrier", [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Carrier.reset(); },
       "Rally dönüş yükü geçersiz."},
      {"a battle without the carrier's side",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].Battle->Sides[0].PlayerId = "someone"; },
       "Rally savaş raporu eksik."},
      {"a creature above level 30",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].CreatureLevel = 31; },
       "Dönüş savaş raporu geçersiz."},
      {"a battle without a creature",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.Expeditions[0].CreatureLevel = 0; },
       "Dönüş savaş raporu geçersiz."},
      {"the server's hull authority without the trip's",
       [](OfficeColony&, Core::ColonyLinkReply& r) { r.AutoRally->HullAuthority207 = true; },
       Frontier::RallyDispatch207::ReturnText},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    OfficeColony colony;
    colony.Reserve();
    // The sound reply that Setup then spoils: 10 ships left, 7 came back ready and 3 damaged, and
    // the instruction below keeps the 7 in the office.
    Core::ColonyExpedition trip = colony.Trip("trip-1", 7, 3);
    // Needs the carrier that Trip created, and has to run before the trip is copied into the
    // reply.
    Testing::FoughtCreature(trip);
    Core::ColonyLinkReply reply = ReplyWith({trip});
    reply.AutoRally = colony.Instruction();
    reply.AutoRally->Template.Fleet.Entries[0].Count = 7;
    // Runs once the reply is complete, so that nothing set above overwrites the fault it plants.
    c.Setup(colony, reply);
    const std::string before = colony.Saved();
    // A copy, not a reference; a reference would compare the slot with itself.
    const auto slot = colony.session.slots[0];
    const int saves = colony.session.saves;
    EXPECT_EQ(RefusalOf(*colony.link, reply), c.Text);
    EXPECT_EQ(colony.Saved(), before);
    EXPECT_EQ(colony.session.slots[0].Entries[0].HealthyCount, slot.Entries[0].HealthyCount);
    // The 3 damaged ships would be at home and the battle in the mail if parts of the reply were
    // applied before the rest had been checked.
    EXPECT_TRUE(colony.session.home.empty());
    EXPECT_EQ(colony.session.mail.Count(), 0);
    EXPECT_EQ(colony.session.saves, saves);
  }
}

TEST(ColonyAutoRally, TripsComeBackOnceDamagedHomeAndHealthyIntoTheSlot) {
  OfficeColony colony;
  colony.Reserve();
  Core::ColonyExpedition later = colony.Trip("trip-c", 7, 3, 200);
  Testing::FoughtCreature(later);
  later.Carrier->Resources = {{"Metal", 40.0}};
  Core::ColonyExpedition b = colony.Trip("trip-b", 10, 0, 100);
  Core::ColonyExpedition a = colony.Trip("trip-a", 10, 0, 100);
  // Listed in the reverse of the expected order: trip-c completes at 200, the others tie at 100
  // and are separated by id. Applying them as listed would fail the check below.
  Core::ColonyLinkReply reply = ReplyWith({later, b, a});
  reply.AutoRally = colony.Instruction();
  // 10 reserved less the 3 that trip-c brings back damaged leaves 7 for the slot.
  reply.AutoRally->Template.Fleet.Entries[0].Count = 7;
  reply.AutoRally->BusyOrder = "trip-d";
  colony.link->Apply(&reply, std::nullopt);

  // Ordered by completion, then by order id.
  const auto& applied = *colony.link->State().Applied;
  EXPECT_EQ(std::vector<std::string>(applied.begin(), applied.end()),
            (std::vector<std::string>{"trip-a", "trip-b", "trip-c"}));
  EXPECT_EQ(colony.session.home[Raider].DamagedCount, 3);
  // The healthy ships stay with the office in the slot. Counting them at home too would create
  // ships.
  EXPECT_EQ(colony.session.home[Raider].HealthyCount, 0);
  const Core::FleetSlotSaveData& slot = colony.session.slots[0];
  EXPECT_EQ(slot.State, Core::FleetSlotState::SharedWorld);
  ASSERT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(slot.Entries[0].HealthyCount, 7);
  EXPECT_EQ(slot.AssignedCaptainId, "captain-1");
  // Only trip-c fought, so three trips give one mail and one quest return.
  EXPECT_EQ(colony.session.mail.Count(), 1);
  EXPECT_EQ(colony.session.questReturns, std::vector<std::string>{"trip-c"});
  EXPECT_DOUBLE_EQ(colony.session.stored["Metal"], 40);
  EXPECT_EQ(colony.link->State().AutoRally->BusyOrder, "trip-d");

  // The same reply again applies no trip twice and saves nothing.
  const int saves = colony.session.saves;
  // The reply's sequence now equals the stored one and is still accepted; only a lower one is
  // refused.
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.home[Raider].DamagedCount, 3);
  EXPECT_EQ(colony.session.saves, saves);
}

// The double credit: the server keeps a trip's cargo while it owns the economy.
TEST(ColonyAutoRally, TripCargoWaitsWithTheServerWhileItOwnsTheEconomy) {
  OfficeColony colony;
  colony.Reserve();
  // Switched on after Reserve, so only the trip's return happens under the server's economy.
  colony.session.serverEconomy = true;
  Core::ColonyExpedition trip = colony.Trip("trip-1", 10, 0);
  trip.Carrier->Resources = {{"Metal", 40.0}};
  Core::ColonyLinkReply reply = ReplyWith({trip});
  reply.AutoRally = colony.Instruction();
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_TRUE(colony.link->State().Applied->Contains("trip-1"));
  // The trip counts as applied, but its cargo is not noted for unloading, neither as done nor as
  // still due.
  EXPECT_TRUE(colony.link->State().Unloaded->empty());
  // Going back to a local economy must not bring up the 40 Metal again: Unload finds nothing to
  // credit and returns false.
  colony.session.serverEconomy = false;
  EXPECT_FALSE(colony.link->Unload());
  // Asked with count, since indexing the map would create the entry.
  EXPECT_EQ(colony.session.stored.count("Metal"), 0u);
}

TEST(ColonyAutoRally, ABadCreatureTripIsRefusedAndTheCorrectedReplyApplies) {
  OfficeColony colony;
  colony.Reserve();
  Core::ColonyExpedition trip = colony.Trip("trip-1", 7, 3);
  Testing::FoughtCreature(trip);
  // Comes after FoughtCreature, which sets the coordinate to 340 and would hide the bad value.
  trip.TargetY = -1;
  Core::ColonyLinkReply reply = ReplyWith({trip});
  reply.AutoRally = colony.Instruction();
  EXPECT_EQ(RefusalOf(*colony.link, reply), "Dönüş savaş raporu geçersiz.");
  EXPECT_TRUE(colony.session.home.empty());
  // The reply holds its own copy of the trip, so the correction has to be made there and not in
  // the local variable.
  reply.Expeditions[0].TargetY = 10;
  // The trip has the same id as before, so this passes only if the refusal did not mark it as
  // applied.
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_EQ(colony.session.home[Raider].DamagedCount, 3);
  EXPECT_EQ(colony.session.mail.Count(), 1);
}

TEST(ColonyAutoRally, ARefusedReservationFreesTheSlot) {
  OfficeColony colony;
  // Calls ConfigureAutoRally itself instead of Reserve, because the answer under test is the one
  // to this first command.
  ASSERT_EQ(colony.link->ConfigureAutoRally(0, true), std::nullopt);
  Core::ColonyLinkReply reply = ReplyWith({});
  reply.AutoRallyReceipt.emplace();
  reply.AutoRallyReceipt->Id = colony.link->State().PendingAutoRally->Id;
  // An error text turns the receipt into a refusal. No instruction comes with it, and the local
  // reservation is dropped with the command.
  reply.AutoRallyReceipt->Error = "Birlik rally kapalı.";
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_FALSE(colony.link->State().AutoRally.has_value());
  EXPECT_FALSE(colony.link->State().PendingAutoRally.has_value());
  EXPECT_EQ(colony.session.slots[0].State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(colony.session.slots[0].Entries[0].HealthyCount, 10);
}

TEST(ColonyAutoRally, AReleaseEndsWhenTheServerNeitherJoinsNorTravels) {
  OfficeColony colony;
  colony.Reserve();
  ASSERT_EQ(colony.link->ConfigureAutoRally(0, false), std::nullopt);
  // A copy, since the receipt applied below clears the pending command while its id is still
  // needed.
  const Core::AutoRallyCommand release = *colony.link->State().PendingAutoRally;
  EXPECT_FALSE(release.Enable);
  // A release names the reservation it ends in Registration.
  EXPECT_EQ(release.Registration, colony.link->State().AutoRally->Id);
  // Still reserved until the server's instruction says otherwise.
  EXPECT_EQ(colony.session.slots[0].State, Core::FleetSlotState::SharedWorld);

  Core::ColonyLinkReply reply = ReplyWith({});
  reply.AutoRallyReceipt.emplace();
  reply.AutoRallyReceipt->Id = release.Id;
  reply.AutoRally = colony.Instruction();
  // Not enabled, and with no BusyOrder set in this test, the instruction leaves the server no
  // reason to hold the fleet.
  reply.AutoRally->Enabled = false;
  // The slot is given back with the server's count, 9, and not with the 10 it held locally.
  reply.AutoRally->Template.Fleet.Entries[0].Count = 9;
  colony.link->Apply(&reply, std::nullopt);
  EXPECT_FALSE(colony.link->State().AutoRally.has_value());
  EXPECT_FALSE(colony.link->State().PendingAutoRally.has_value());
  EXPECT_EQ(colony.session.slots[0].State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(colony.session.slots[0].Entries[0].HealthyCount, 9);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
