/*
 * Drives ColonyWorldLink against a FakeLinkSession, which plays the colony's slots, Flux, wallet,
 * economy owner and saves. Prepare turns a fleet slot into a pending order, Capture builds the
 * request sent to the server, and Recall queues a return for a pending order. The thread through
 * the tests is all or nothing: a refusal or a throwing save must leave slot, Pending, Recalls and
 * balances as they were. Protocol numbers must be set on the link before a gated order can pass,
 * so most tests run Standard first.
 */
#include "colony_link/colony_world_link.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "colony_link/colony_link_test_support.h"
#include "core/modifiers/production_modifier.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::ColonyLink {
namespace {

using Testing::FakeLinkSession;

// One target serves hunts, territory, rally, harvest and gather orders alike; Prepare accepts it
// for each of them, so the cases do not depend on the target fitting the operation.
constexpr const char* Target = "frontier-creature-1";

// Builds a tier 1 stack. Damaged ships are counted apart from healthy ones, so
// Ships("Unit_Guardian", 3, 1) is three sound ships and one damaged.
Core::FleetUnitEntry Ships(const char* unit, int32_t healthy, int32_t damaged = 0) {
  return {unit, 1, healthy, damaged};
}

// The protocols of a current server: every gated order may go.
ColonyLinkProtocols Current() { return {1, 1, 2, 1, 1, 1}; }

// Serialises with the Save profile, so comparing two results shows a change in any field that
// would be written to the save, without naming the fields one by one.
std::string SavedText(const ColonyWorldLink& link) {
  return Engine::Json::ToJsonText(link.State(), Engine::Json::Profile::Save);
}

TEST(ColonyWorldLink, WithoutASavedStateItStartsANewCompleteOne) {
  FakeLinkSession session;
  ColonyWorldLink link(session, std::nullopt);
  EXPECT_FALSE(link.State().Profile.empty());
  EXPECT_TRUE(link.State().IsComplete());
  EXPECT_FALSE(link.NetworkBusy());
  link.SetNetworkBusy(true);
  EXPECT_TRUE(link.NetworkBusy());
  // Protocol numbers are not saved: a new link refuses every gated order.
  EXPECT_EQ(link.Protocols().Hunt, 0);
  EXPECT_EQ(link.Protocols().Flux, 0);
}

// Code may keep a reference to State() across an Adopt, so the server copy has to be assigned into
// the existing object. Replacing the object would leave such references dangling.
TEST(ColonyWorldLink, AdoptingAServerCopyKeepsTheStateObject) {
  FakeLinkSession session;
  Core::ColonyLinkSave saved = Core::ColonyLinkSave::New();
  saved.Profile = "p1";
  ColonyWorldLink link(session, saved);
  EXPECT_EQ(link.State().Profile, "p1");
  const Core::ColonyLinkSave* held = &link.State();

  Core::ColonyLinkSave server = Core::ColonyLinkSave::New();
  server.Profile = "p1";
  server.Account = "acct";
  server.Applied->Insert("a");
  // Makes the server copy incomplete on purpose. A merge that skipped absent collections would
  // keep the old Pending list and fail the last check.
  server.Pending.reset();
  link.Adopt(server);
  EXPECT_EQ(&link.State(), held);
  EXPECT_EQ(link.State().Account, "acct");
  EXPECT_TRUE(link.State().Applied->Contains("a"));
  // Every field is taken, a missing collection too.
  EXPECT_FALSE(link.State().Pending.has_value());
}

// One row of the Prepare table. A Text of nullopt means the order must go through; otherwise it is
// the exact refusal shown to the player. FluxAfter defaults to the 500 Flux a session starts with,
// and Slot to the warship fleet.
struct PrepareCase {
  const char* Name;
  std::string Operation;
  std::function<void(FakeLinkSession&, ColonyWorldLink&)> Setup;
  std::optional<std::string> Text;
  int32_t FluxAfter = 500;
  int32_t Slot = 1;
};

// A warship fleet in slot 1, haulers in slot 2, a current server that owns the economy.
void Standard(FakeLinkSession& session, ColonyWorldLink& link) {
  // Slot numbers index session.slots directly. Slot 1 suits hunts, territory and rally orders,
  // slot 2 suits gather and harvest, and slot 3 is left empty for the refusal case.
  session.Ready(1, {Ships("Unit_Raider", 5)});
  session.Ready(2, {Ships("Unit_Hauler", 4)});
  session.serverEconomy = true;
  link.SetProtocols(Current());
}

// Some rows break one condition and others break two, which pins down which refusal wins. Moving a
// check inside Prepare can therefore change the expected text even though the order is still
// refused.
TEST(ColonyWorldLink, PrepareChecksInItsOrderAndReservesOnlyWhatPassed) {
  using S = FakeLinkSession;
  using L = ColonyWorldLink;
  // Setting all protocol numbers to zero reproduces a freshly constructed link, since they are not
  // part of the saved state.
  const auto restart = [](S&, L& link) { link.SetProtocols({}); };
  const auto busyLink = [](S&, L& link) { link.SetNetworkBusy(true); };
  const PrepareCase cases[] = {
      {"server client busy", "hunt", [](S& s, L&) { s.serverBusy = true; }, "Hesap işlemi bitince filoyu gönder."},
      {"a PvP command pending", "gather", [](S& s, L&) { s.pendingPvp = true; }, "Hesap işlemi bitince filoyu gönder.",
       500, 2},
      {"saving blocked", "hunt", [](S& s, L&) { s.saveBlocked = true; }, "Kayıt yazılamıyor; filo gönderilemedi."},
      {"not one of the ten", "raid", nullptr, "Geçersiz filo görevi."},
      {"an operation in another case", "Hunt", nullptr, "Geçersiz filo görevi."},
      {"a slot outside the slots", "hunt", nullptr, "Hazır ve yükü boş bir filo seç.", 500, 7},
      {"a negative slot", "hunt", nullptr, "Hazır ve yükü boş bir filo seç.", 500, -1},
      {"an empty slot", "hunt", nullptr, "Hazır ve yükü boş bir filo seç.", 500, 3},
      {"a slot without ships", "hunt", [](S& s, L&) { s.Ready(1, {}); }, "Hazır ve yükü boş bir filo seç."},
      {"a slot with cargo", "hunt",
       [](S& s, L&) {
         // Cargo of any one kind is enough to refuse the slot; the fleet itself is still the valid
         // warship fleet from Standard.
         s.slots[1].Cargo = Core::FleetCargo{1, 0, 0, 0};
       },
       "Hazır ve yükü boş bir filo seç."},
      {"a slot with old cargo", "hunt",
       [](S& s, L&) {
         // The older cargo field blocks the slot just as the current one does, so a check of Cargo
         // alone would let this fleet leave with a load aboard.
         s.slots[1].LegacyCargo = Core::FleetCargo{0, 0, 0, 2};
       },
       "Hazır ve yükü boş bir filo seç."},
      {"a second order on a slot that shows Allocated", "hunt",
       [](S&, L& link) {
         // Puts a foreign order for slot 1 into Pending through Adopt, without touching the slot.
         // The slot still looks ready, so the refusal can only come from searching Pending by slot
         // number.
         Core::ColonyLinkSave state = link.State();
         Core::ColonyDispatch other;
         other.Id = Engine::Guid::NewGuid().ToString();
         other.Slot = 1;
         state.Pending->push_back(other);
         link.Adopt(state);
       },
       "Bu filo için sonuç bekleniyor."},
      {"one damaged ship among healthy ones", "hunt",
       [](S& s, L&) {
         // A single damaged ship in the second stack must stop the whole fleet, so the check has
         // to look at each entry and not just the first.
         s.Ready(1, {Ships("Unit_Raider", 5), Ships("Unit_Guardian", 3, 1)});
       },
       "Hasarlı gemiler önce onarılmalı."},
      {"a hauler in a hunt", "hunt",
       [](S& s, L&) {
         // The raiders alone could hunt; the one hauler in the second stack is what causes the
         // refusal.
         s.Ready(1, {Ships("Unit_Raider", 5), Ships("Unit_Hauler", 1)});
       },
       "Savaş filosuna Hauler eklenemez."},
      {"a hauler in a territory order", "hq-support", [](S& s, L&) { s.Ready(1, {Ships("Unit_Hauler", 1)}); },
       "Savaş filosuna Hauler eklenemez."},
      {"a warship in a gather", "gather",
       [](S& s, L&) {
         // The reverse of the hunt rule: four haulers do not make up for one warship in a
         // gathering fleet.
         s.Ready(2, {Ships("Unit_Hauler", 4), Ships("Unit_Warship", 1)});
       },
       "Toplamaya yalnız Hauler gönderilir.", 500, 2},
      {"a warship in a harvest", "harvest", nullptr, "Toplamaya yalnız Hauler gönderilir."},
      {"robots alone do not move", "hunt", [](S& s, L&) { s.Ready(1, {Ships("Unit_Robot", 5)}); },
       "Filo hareket edemiyor; uygun gemi gerekli."},
      {"rally-open with 24 Flux, before the protocol", "rally-open",
       [](S& s, L& link) {
         // Two conditions fail here, too little Flux and no protocols. Expecting the Flux text
         // proves that the balance is checked first. Both calls use the same start time, so no
         // time passes that could alter the 24.
         Core::FluxSaveData flux = Core::FluxSaveData::Fresh(S::Start);
         flux.Current = 24;
         s.flux.LoadFrom(&flux, S::Start);
         link.SetProtocols({});
       },
       "Yeterli Flux yok.", 24},
      {"hunt after a restart", "hunt", restart,
       "Av Flux bağlantısı için sunucuyu ve hesabını eşitle; eski sunucuda yeni av başlatılmadı."},
      {"hunt while the economy is the colony's", "hunt", [](S& s, L&) { s.serverEconomy = false; },
       "Av Flux bağlantısı için sunucuyu ve hesabını eşitle; eski sunucuda yeni av başlatılmadı."},
      {"hunt while the link is busy", "hunt", busyLink, "Av yanıtı bekleniyor; yeniden dene."},
      {"hunt on an old hunt protocol", "hunt",
       [](S&, L& link) {
         // Only Hunt is zeroed, which yields the hunt text. In the restart row Hunt and Flux are
         // both zero and the Flux text appears, so the Flux protocol is tested before the hunt
         // protocol.
         ColonyLinkProtocols p = Current();
         p.Hunt = 0;
         link.SetProtocols(p);
       },
       "Av bağlantısını sunucuyla eşitle; desteklenmiyorsa sunucu güncellemesi gerekli."},
      {"hunt: the server takes the Flux", "hunt", nullptr, std::nullopt},
      {"territory while the link is busy", "sector-attack", busyLink, "Bölge yanıtı bekleniyor; yeniden dene."},
      {"territory after a restart", "sector-attack", restart, "Bölge bağlantısını güncel sunucuyla eşitle."},
      {"territory", "hq-demolish", nullptr, std::nullopt},
      {"harvest while the link is busy", "harvest", busyLink, "Hasat yanıtı bekleniyor; yeniden dene.", 500, 2},
      {"harvest after a restart", "harvest", restart, "Hasat bağlantısını yetkili sunucu kolonisiyle eşitle.", 500, 2},
      {"harvest", "harvest", nullptr, std::nullopt, 500, 2},
      {"rally while the link is busy", "rally-join", busyLink, "Rally yanıtı bekleniyor; yeniden dene."},
      {"rally-open on an old rally Flux protocol", "rally-open",
       [](S&, L& link) {
         // The other protocol numbers stay current, so the refusal is due to RallyFlux alone.
         ColonyLinkProtocols p = Current();
         p.RallyFlux = 0;
         link.SetProtocols(p);
       },
       "Rally Flux bağlantısı için güncel sunucuyla eşitle; yeni rally açılmadı."},
      {"rally-open while the economy is the colony's", "rally-open", [](S& s, L&) { s.serverEconomy = false; },
       "Rally Flux bağlantısı için güncel sunucuyla eşitle; yeni rally açılmadı."},
      {"rally-open: the server takes the Flux", "rally-open", nullptr, std::nullopt},
      {"rally-join needs no Flux protocol", "rally-join",
       [](S& s, L& link) {
         // Joining costs no Flux, so neither the economy owner nor RallyFlux matters. The single
         // number left at 1 is the one this order needs; with all at zero it is refused in the
         // restart row below.
         s.serverEconomy = false;
         link.SetProtocols({0, 0, 0, 0, 1, 0});
       },
       std::nullopt},
      {"fort-garrison needs no Flux protocol", "fort-garrison",
       [](S& s, L& link) {
         // The same minimum as for rally-join: this order goes out although the colony still owns
         // its economy.
         s.serverEconomy = false;
         link.SetProtocols({0, 0, 0, 0, 1, 0});
       },
       std::nullopt},
      {"rally-join after a restart", "rally-join", restart,
       "Rally bağlantısını güncel, yetkili sunucu kolonisiyle eşitle."},
      {"gather needs no protocol", "gather", restart, std::nullopt, 500, 2},
      {"gather without a target", "gather", nullptr, "Geçersiz filo görevi.", 500, 2},
      {"gather before the session is ready", "gather", [](S& s, L&) { s.ready = false; },
       "Kayıt yazılamıyor; filo gönderilemedi.", 500, 2},
      {"hunt before the session is ready", "hunt", [](S& s, L&) { s.ready = false; },
       "Kayıt yazılamıyor; av gönderilemedi."},
      {"saving becomes blocked by the save", "sector-garrison",
       [](S& s, L&) { s.onSave = [&s] { s.saveBlocked = true; }; }, "Kayıt yazılamıyor; filo gönderilemedi."},
  };
  // Each row gets its own session and link, so a reservation made by one cannot influence the
  // next.
  for (const PrepareCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeLinkSession session;
    ColonyWorldLink link(session, std::nullopt);
    Standard(session, link);
    if (c.Setup) c.Setup(session, link);
    // The snapshots are taken after Setup. Changes made by the row itself, such as the extra
    // pending order, must not be mistaken for changes made by Prepare.
    const std::string before = SavedText(link);
    const std::vector<Core::FleetSlotSaveData> slotsBefore = session.slots;
    const int32_t fluxBefore = session.flux.Balance();

    // Starts with a value so that a refusal is seen to clear the output. A caller reusing the
    // variable would otherwise hold a stale order.
    std::optional<Core::ColonyDispatch> order = Core::ColonyDispatch{};
    // The empty target is selected by the row's name, so renaming that row means changing this
    // string too; otherwise it would send a valid target and expect a refusal.
    const std::string target = std::string(c.Name) == "gather without a target" ? "" : Target;
    const auto text = link.Prepare(c.Slot, c.Operation, target, "Metal", order);
    EXPECT_EQ(text, c.Text);
    // Successful hunts and rally-opens also leave 500 here: the server takes the Flux, so the
    // colony must not deduct it as well.
    EXPECT_EQ(session.flux.Balance(), c.FluxAfter);
    // The last row reaches this branch after its save has run, because onSave is what blocks
    // saving. Whatever Prepare had reserved by then must be undone, not just never begun.
    if (c.Text) {
      EXPECT_FALSE(order.has_value());
      EXPECT_EQ(SavedText(link), before);
      EXPECT_EQ(session.flux.Balance(), fluxBefore);
      for (size_t i = 0; i < slotsBefore.size(); ++i) EXPECT_EQ(session.slots[i].State, slotsBefore[i].State);
      continue;
    }
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(session.saves, 1);
    // SharedWorld marks the fleet as away. Together with the Pending entry and the single save it
    // makes up a complete reservation.
    EXPECT_EQ(session.slots[c.Slot].State, Core::FleetSlotState::SharedWorld);
    ASSERT_EQ(link.State().Pending->size(), 1u);
    EXPECT_EQ(link.State().Pending->front().Id, order->Id);
    EXPECT_EQ(order->Operation, c.Operation);
    // The fleet stays aboard its slot while it is away.
    EXPECT_EQ(session.slots[c.Slot].Entries.size(), slotsBefore[c.Slot].Entries.size());
  }
}

TEST(ColonyWorldLink, TheOrderCarriesTheFleetTheRosterAndTheColonysModifiers) {
  FakeLinkSession session;
  ColonyWorldLink link(session, std::nullopt);
  Standard(session, link);
  // Two hauler stacks of different tiers must reach the order as two entries in the same order,
  // not merged into seven ships. Ready returns the live slot, so the captain set below belongs to
  // the fleet that Prepare reads.
  Core::FleetSlotSaveData& slot = session.Ready(2, {{"Unit_Hauler", 2, 4, 0}, {"Unit_Hauler", 1, 3, 0}});
  slot.AssignedCaptainId = "CAP_B01";
  session.captains.TacticalReports = 7;
  // The additive 1.25 must arrive as a Navigation value of 0.25, the part above 1, while the
  // modifier itself travels along in the Modifiers list.
  session.modifiers.Add(Core::ProductionModifier::Permanent("research:navigation", 1.25f,
                                                            Core::ModifierTarget::DistancePenaltySaving, "",
                                                            Core::ModifierOperation::Additive));

  std::optional<Core::ColonyDispatch> order;
  ASSERT_EQ(link.Prepare(2, "gather", "node-9", "Metal", order, "rally-1"), std::nullopt);
  EXPECT_TRUE(Engine::Guid::Parse(order->Id).has_value());
  // 32 characters means the GUID is written as bare hex digits without dashes.
  EXPECT_EQ(order->Id.size(), 32u);
  EXPECT_EQ(order->Slot, 2);
  EXPECT_EQ(order->Target, "node-9");
  EXPECT_EQ(order->Fleet.AssignedCaptainId, "CAP_B01");
  ASSERT_EQ(order->Fleet.Entries.size(), 2u);
  EXPECT_EQ(order->Fleet.Entries[0].Tier, 2);
  EXPECT_EQ(order->Fleet.Entries[0].Count, 4);
  EXPECT_EQ(order->Fleet.Entries[1].Count, 3);
  EXPECT_EQ(order->Captains.TacticalReports, 7);
  ASSERT_EQ(order->Modifiers.size(), 1u);
  EXPECT_EQ(order->Modifiers[0].sourceId, "research:navigation");
  EXPECT_NEAR(order->Navigation, 0.25, 1e-6);
  EXPECT_GT(order->Speed, 0);
  EXPECT_EQ(order->GatherRate, 360.0);
  EXPECT_EQ(order->Capacity, 1002);
  EXPECT_EQ(order->Rally, "rally-1");
  EXPECT_EQ(order->FluxCost, 0);
  // No gather return was announced to this link, so even a valid gather order carries 0.
  EXPECT_EQ(order->GatherReturnProtocol208, 0);

  // A hunt carries its cost and no gathering figures.
  std::optional<Core::ColonyDispatch> hunt;
  // The gather from slot 2 is still pending at this point. The hunt passes because a pending order
  // blocks its own slot and no other.
  ASSERT_EQ(link.Prepare(1, "hunt", Target, "Metal", hunt), std::nullopt);
  // The cost of 10 is stated in the order so that the server can charge it; FluxProtocol207 is set
  // alongside it.
  EXPECT_EQ(hunt->FluxCost, 10);
  EXPECT_EQ(hunt->FluxProtocol207, 1);
  EXPECT_EQ(hunt->GatherRate, 0.0);
  EXPECT_EQ(hunt->Capacity, 0);
  EXPECT_FALSE(hunt->Rally.has_value());
}

// An exception from the save has to reach the caller, but only after the slot is back at Allocated
// and the order is out of Pending. Otherwise the fleet would stay locked for an order that was
// never stored.
TEST(ColonyWorldLink, AThrowingSaveLeavesSlotPendingAndFluxAsBefore) {
  for (const char* operation : {"gather", "hunt", "rally-open"}) {
    SCOPED_TRACE(operation);
    FakeLinkSession session;
    ColonyWorldLink link(session, std::nullopt);
    Standard(session, link);
    session.onSave = [] { throw std::runtime_error("disk full"); };
    // Gather needs the haulers in slot 2. With the warships it would be refused before the save,
    // and nothing would throw.
    const int32_t slot = std::string(operation) == "gather" ? 2 : 1;
    std::optional<Core::ColonyDispatch> order;
    EXPECT_THROW(link.Prepare(slot, operation, Target, "Metal", order), std::runtime_error);
    EXPECT_FALSE(order.has_value());
    EXPECT_EQ(session.slots[slot].State, Core::FleetSlotState::Allocated);
    EXPECT_TRUE(link.State().Pending->empty());
    EXPECT_EQ(session.flux.Balance(), 500);
  }
}

// The announcement is bound to protocol, account, link profile, token and server address, and it
// counts only while the server owns the economy. The first row matches on all points; the others
// each break one condition.
TEST(ColonyWorldLink, TheGatherReturnIsUsedOnlyForTheIdentityItWasAnnouncedFor) {
  struct Case {
    const char* Name;
    std::function<void(FakeLinkSession&, GatherReturnBinding208&)> Change;
    bool Usable;
  };
  const Case cases[] = {
      {"announced for this identity", nullptr, true},
      {"another protocol", [](auto&, auto& b) { b.Protocol = 2; }, false},
      {"the colony owns its economy", [](auto& s, auto&) { s.serverEconomy = false; }, false},
      {"no account",
       [](auto& s, auto& b) {
         // Cleared on both sides, so binding and identity agree with each other. Agreement between
         // two empty accounts must not count as a match.
         b.Account.clear();
         s.identity.PlayerId.clear();
       },
       false},
      {"no token",
       [](auto& s, auto& b) {
         // Both tokens are empty and therefore equal, and everything else still matches, so a
         // plain comparison would accept this row. Emptiness has to be refused in its own right.
         b.Bearer.clear();
         s.identity.Bearer.clear();
       },
       false},
      {"another link profile", [](auto&, auto& b) { b.Profile = "other"; }, false},
      {"signed in as another player", [](auto& s, auto&) { s.identity.PlayerId = "acct-8"; }, false},
      {"a new token", [](auto& s, auto&) { s.identity.Bearer = "t2"; }, false},
      {"another server", [](auto& s, auto&) { s.identity.Url = "https://other.example"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeLinkSession session;
    Core::ColonyLinkSave saved = Core::ColonyLinkSave::New();
    saved.Account = "acct-7";
    ColonyWorldLink link(session, saved);
    Standard(session, link);
    session.identity = {"acct-7", "t1", "https://world.example"};
    GatherReturnBinding208 binding{1, "acct-7", saved.Profile, "t1", "https://world.example"};
    // Runs before SetGatherReturn, so a row can alter the session, the binding or both.
    if (c.Change) c.Change(session, binding);
    link.SetGatherReturn(binding);
    EXPECT_EQ(link.CanUseGatherReturn208(), c.Usable);
    std::optional<Core::ColonyDispatch> order;
    // An unusable gather return does not stop the gather. The order still goes out, only marked
    // with 0.
    ASSERT_EQ(link.Prepare(2, "gather", "node-1", "Metal", order), std::nullopt);
    EXPECT_EQ(order->GatherReturnProtocol208, c.Usable ? 1 : 0);
    // The request carries the gather return only for such a gather order.
    EXPECT_EQ(link.Capture(&*order, nullptr).GatherReturnProtocol208, c.Usable ? 1 : 0);
  }
}

TEST(ColonyWorldLink, CaptureTellsTheColonyWithoutChangingIt) {
  FakeLinkSession session;
  ColonyWorldLink link(session, std::nullopt);
  // Buildings may repeat. The request holds one number per kind, the highest: Shipyard at 3, 7 and
  // 1 becomes 7, so taking the first or the last would both be wrong.
  session.buildings = {{"Shipyard", 3}, {"CommandCenter", 5}, {"Shipyard", 7}, {"MetalMine", 2}, {"Shipyard", 1}};
  // Water is missing here on purpose; the request must still name it, with 0.
  session.resources = {{"EnergyCrystal", 12}, {"Metal", 1200.5}, {"Ionex", 300}};
  const std::string before = SavedText(link);

  const Core::ColonyLinkRequest plain = link.Capture(nullptr, nullptr);
  EXPECT_EQ(plain.Profile, link.State().Profile);
  EXPECT_EQ(plain.GatherReturnProtocol208, 0);
  EXPECT_FALSE(plain.Dispatch.has_value());
  EXPECT_FALSE(plain.Recall.has_value());
  const Engine::Json::InsertionOrderedMap<int32_t> buildings = {
      {"Shipyard", 7}, {"CommandCenter", 5}, {"MetalMine", 2}};
  EXPECT_EQ(plain.Buildings, buildings);
  const Engine::Json::InsertionOrderedMap<double> resources = {
      {"Metal", 1200.5}, {"Ionex", 300}, {"Water", 0}, {"EnergyCrystal", 12}};
  EXPECT_EQ(plain.Resources, resources);

  // This order was never prepared. Capture copies the order and recall it is handed and does not
  // require them to be in the saved state.
  Core::ColonyDispatch hunt;
  hunt.Id = "d1";
  hunt.Operation = "hunt";
  hunt.GatherReturnProtocol208 = 1;
  Core::ColonyRecall recall{"r1", "d1", true};
  const Core::ColonyLinkRequest carrying = link.Capture(&hunt, &recall);
  // Only a gather order carries the gather return.
  EXPECT_EQ(carrying.GatherReturnProtocol208, 0);
  ASSERT_TRUE(carrying.Dispatch && carrying.Recall);
  EXPECT_EQ(carrying.Dispatch->Id, "d1");
  EXPECT_EQ(carrying.Recall->Mission, "d1");
  // Whether the colony paid for the recall stays at home.
  EXPECT_EQ(Engine::Json::ToJsonText(*carrying.Recall, Engine::Json::Profile::Server), R"({"Id":"r1","Mission":"d1"})");
  EXPECT_EQ(SavedText(link), before);
  EXPECT_EQ(session.saves, 0);
}

// A hunt pending in slot 1, ready to be recalled.
struct RecallBench {
  // The session must be declared before the link: members are initialised in declaration order,
  // and the link is constructed from the session.
  FakeLinkSession session;
  ColonyWorldLink link{session, std::nullopt};
  std::string mission;

  RecallBench() {
    Standard(session, link);
    std::optional<Core::ColonyDispatch> order;
    // A fatal gtest assertion cannot be used in a constructor, so a failed setup throws instead
    // and fails the test that builds the bench.
    if (link.Prepare(1, "hunt", Target, "Metal", order)) throw std::runtime_error("no hunt to recall");
    mission = order->Id;
    // Forgets the save made by Prepare, so later counts cover the recall alone.
    session.saves = 0;
    // The hunt needed a server-owned economy to be accepted. Handing it back to the colony
    // afterwards makes a recall cost Velix by default.
    session.serverEconomy = false;
  }
};

// The wallet starts at 100 and a recall costs 50, so a paid recall leaves 50 and a free or refused
// one leaves the balance alone. Spending 51 first leaves 49, one short of the price.
TEST(ColonyWorldLink, ARecallIsQueuedOnceAndPaidUnlessTheServerOwnsTheEconomy) {
  struct Case {
    const char* Name;
    std::function<void(RecallBench&)> Setup;
    bool Known;
    std::optional<std::string> Text;
    int64_t VelixAfter;
    size_t Queued;
  };
  const Case cases[] = {
      {"paid by the colony", nullptr, true, std::nullopt, 50, 1},
      {"free when the server owns the economy", [](RecallBench& b) { b.session.serverEconomy = true; }, true,
       std::nullopt, 100, 1},
      {"an id that is not pending", nullptr, false, "Görev bulunamadı.", 100, 0},
      {"too little Velix", [](RecallBench& b) { b.session.wallet.TrySpend(51); }, true,
       "Geri çağırma için 50 Velix gerekiyor.", 49, 0},
      {"server client busy", [](RecallBench& b) { b.session.serverBusy = true; }, true,
       "Hesap işlemi bitince yeniden dene.", 100, 0},
      {"saving blocked", [](RecallBench& b) { b.session.saveBlocked = true; }, true,
       "Kayıt yazılamıyor; geri çağırma gönderilemedi.", 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecallBench bench;
    if (c.Setup) c.Setup(bench);
    EXPECT_EQ(bench.link.Recall(c.Known ? bench.mission : "0123"), c.Text);
    EXPECT_EQ(bench.session.wallet.Balance(), c.VelixAfter);
    ASSERT_EQ(bench.link.State().Recalls->size(), c.Queued);
    // A refusal must not write a save; a queued recall writes exactly one.
    EXPECT_EQ(bench.session.saves, c.Text ? 0 : 1);
    if (c.Queued == 0) continue;
    const Core::ColonyRecall& recall = bench.link.State().Recalls->front();
    EXPECT_EQ(recall.Mission, bench.mission);
    EXPECT_TRUE(Engine::Guid::Parse(recall.Id).has_value());
    // A free recall leaves Charged unset instead of setting it to false.
    EXPECT_EQ(recall.Charged, c.VelixAfter == 50 ? std::optional<bool>(true) : std::nullopt);

    // A second recall of the same mission succeeds and queues nothing, paid or not.
    EXPECT_EQ(bench.link.Recall(bench.mission), std::nullopt);
    EXPECT_EQ(bench.link.State().Recalls->size(), 1u);
    EXPECT_EQ(bench.session.wallet.Balance(), c.VelixAfter);
  }
}

// The refund has to follow what was charged, not who owns the economy when the save fails. Asking
// the session again would leave 50 in the first row, where 50 was paid and never returned, and 150
// in the second, where nothing was paid.
TEST(ColonyWorldLink, ARecallWhoseSaveThrowsGivesBackExactlyWhatWasCharged) {
  struct Case {
    const char* Name;
    bool ServerOwnsAtRecall;
    bool ServerOwnsAtSave;
  };
  const Case cases[] = {
      {"charged, then the server takes the economy", false, true},
      {"free, then the colony takes the economy", true, false},
      {"charged throughout", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecallBench bench;
    bench.session.serverEconomy = c.ServerOwnsAtRecall;
    // The owner changes inside the save, after the charge was decided and before the failure is
    // handled. The hook is set only now because the bench's own Prepare needed a save that works.
    bench.session.onSave = [&bench, &c] {
      bench.session.serverEconomy = c.ServerOwnsAtSave;
      throw std::runtime_error("disk full");
    };
    EXPECT_THROW(bench.link.Recall(bench.mission), std::runtime_error);
    EXPECT_EQ(bench.session.wallet.Balance(), 100);
    EXPECT_TRUE(bench.link.State().Recalls->empty());
  }
}

TEST(ColonyWorldLink, TheChargedMarkIsSavedOnlyWhenTrue) {
  RecallBench paid;
  ASSERT_EQ(paid.link.Recall(paid.mission), std::nullopt);
  // The search text includes the space after the colon, so it depends on how the Save profile lays
  // out its JSON.
  EXPECT_NE(SavedText(paid.link).find(R"("Charged": true)"), std::string::npos);

  RecallBench free;
  free.session.serverEconomy = true;
  ASSERT_EQ(free.link.Recall(free.mission), std::nullopt);
  // Looks for the bare key, so a saved false or null would fail too: the field must be left out
  // entirely.
  EXPECT_EQ(SavedText(free.link).find("Charged"), std::string::npos);

  // And it reads back from the save, for the apply's refund.
  Core::ColonyLinkSave reread;
  ASSERT_TRUE(Engine::Json::FromJsonText(SavedText(paid.link), reread).ok);
  EXPECT_EQ(reread.Recalls->front().Charged, true);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
