/*
 * Checks when a merged colony link may replace the local one. Each case starts from a fresh pair
 * of worlds that is acceptable as built, lets its arrange function alter the worlds or the
 * session, and then asks for the verdict. Since all refusals carry the same text, a case proves
 * its rule only if the rest of the pair stays consistent, which is why some arrangements change
 * both sides or refill a slot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/json/json_parse.h"
#include "server/colony_economy_apply.h"
#include "server/colony_economy_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// Fleet and slot below have to agree: three haulers of tier 1 under cap1 here, three healthy and
// none damaged there. Change one and the untouched pair no longer matches.
constexpr const char* Order =
    R"({"Id":"a","Slot":1,"Operation":"gather","Target":"t1",)"
    R"("Fleet":{"Entries":[{"UnitId":"Unit_Hauler","Tier":1,"Count":3}],"AssignedCaptainId":"cap1"}})";
constexpr const char* HeldSlot = R"({"SlotIndex":1,"State":6,"AssignedCaptainId":"cap1",)"
                                 R"("Entries":[{"UnitId":"Unit_Hauler","Tier":1,"HealthyCount":3,"DamagedCount":0}]})";

// Takes the pending orders as the text of a JSON array. The id "old" is already applied, so a case
// can make the merged link forget it.
Value LinkWith(std::string_view pending) {
  Value link = Json(R"({"Profile":"p1","Account":"acct","Applied":["old"],"AppliedBattleReports":[],"Recalls":[],)"
                    R"("Unloaded":{},"RewardClaims":[],"AppliedRewards":[],"StoredItems":{}})");
  link.AsObject().Set("Pending", Json(pending));
  return link;
}

// The local colony with one gather order out on slot 1, and a merged world that continues it.
struct Gate {
  EconomyTesting::FakeEconomySession session;
  Core::ArenaConnection connection;
  // Stale on purpose: acceptance must clear it.
  std::optional<std::string> error = std::string("earlier");
  Value local = Value(Object());
  Value merged = Value(Object());

  Gate() {
    connection.PlayerId = "acct";
    local.AsObject().Set("ColonyLink", LinkWith(std::string("[") + Order + "]"));
    merged.AsObject().Set("ColonyLink", LinkWith(std::string("[") + Order + "]"));
    // Slot 2 is at rest and empty, for the cases that place a second order or a rally there.
    merged.AsObject().Set("Fleet", Json(std::string(R"({"Slots":[)") + HeldSlot + R"(,{"SlotIndex":2,"State":1}]})"));
  }
  // These accessors return references into the documents and expect the path to exist; replacing a
  // member on that path ends the reference.
  Object& Current() { return local.AsObject().Find("ColonyLink")->AsObject(); }
  Object& Next() { return merged.AsObject().Find("ColonyLink")->AsObject(); }
  // The argument is the position in the array, not the SlotIndex: Slot(0) is slot 1.
  Object& Slot(int at) { return merged.AsObject().Find("Fleet")->AsObject().Find("Slots")->AsArray()[at].AsObject(); }
  // Needs a pending order, so it cannot follow Completed.
  Object& NextOrder() { return Next().Find("Pending")->AsArray()[0].AsObject(); }
  // The order came home: the server applied it and released or kept its slot.
  void Completed(int state) {
    // The id moves from Pending to Applied in one step; state 1 releases the slot, state 6 keeps
    // it.
    Next().Set("Pending", Json("[]"));
    Next().Set("Applied", Json(R"(["old","a"])"));
    Slot(0).Set("State", state);
  }
};

struct GateCase {
  const char* name;
  std::function<void(Gate&)> arrange;
  bool accepted;
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class ColonyLinkGateCases : public testing::TestWithParam<GateCase> {};

TEST_P(ColonyLinkGateCases, AcceptsOnlyALinkThatContinuesTheLocalOne) {
  Gate g;
  GetParam().arrange(g);
  // The client is built after the arrangement, and the verdict's text comes back through the error
  // it is given.
  ColonyEconomyClient client{g.connection, nullptr, g.error, g.session};
  EXPECT_EQ(ColonyEconomyApply::CanApplyColonyLink(client, g.local, g.merged), GetParam().accepted);
  if (GetParam().accepted)
    EXPECT_FALSE(g.error.has_value());
  else
    EXPECT_EQ(g.error, ColonyEconomyApply::LinkRefusedText);
}

INSTANTIATE_TEST_SUITE_P(
    ColonyLinkGate, ColonyLinkGateCases,
    testing::Values(
        GateCase{"the_same_order_still_out", [](Gate&) {}, true},
        GateCase{"no_colony_link", [](Gate& g) { g.session.hasLink = false; }, false},
        GateCase{"the_link_is_busy", [](Gate& g) { g.session.linkBusy = true; }, false},
        GateCase{"merged_link_not_an_object", [](Gate& g) { g.merged.AsObject().Set("ColonyLink", nullptr); }, false},
        GateCase{"another_profile", [](Gate& g) { g.Next().Set("Profile", "p2"); }, false},
        GateCase{"empty_profile",
                 [](Gate& g) {
                   // Emptied on both sides, so the profiles still agree and only their emptiness
                   // can refuse.
                   g.Current().Set("Profile", "");
                   g.Next().Set("Profile", "");
                 },
                 false},
        GateCase{"accounts_empty_on_both_sides",
                 [](Gate& g) {
                   // Unlike the profile, the account may be empty when both sides leave it so.
                   g.Current().Set("Account", "");
                   g.Next().Set("Account", "");
                 },
                 true},
        GateCase{"server_links_another_account", [](Gate& g) { g.Next().Set("Account", "else"); }, false},
        GateCase{"local_link_of_another_account",
                 [](Gate& g) {
                   // The connection is signed in as "acct", so a local link of another account
                   // refuses even when the merged one names none.
                   g.Current().Set("Account", "else");
                   g.Next().Set("Account", "");
                 },
                 false},
        GateCase{"unreadable_pending", [](Gate& g) { g.Next().Set("Pending", "oops"); }, false},
        GateCase{"a_collection_missing", [](Gate& g) { g.Next().Remove("Recalls"); }, false},
        GateCase{"merged_fleet_without_slots", [](Gate& g) { g.merged.AsObject().Set("Fleet", Json("{}")); }, false},
        GateCase{"an_applied_id_forgotten", [](Gate& g) { g.Next().Set("Applied", Json("[]")); }, false},
        GateCase{"a_pending_id_already_applied", [](Gate& g) { g.Next().Set("Applied", Json(R"(["old","a"])")); },
                 false},
        GateCase{"an_order_without_id",
                 [](Gate& g) {
                   // Both sides lose the id, so the orders still match each other.
                   g.NextOrder().Set("Id", "");
                   g.Current().Find("Pending")->AsArray()[0].AsObject().Set("Id", "");
                 },
                 false},
        GateCase{"completed_and_slot_released", [](Gate& g) { g.Completed(1); }, true},
        GateCase{"completed_and_travelling_home",
                 [](Gate& g) {
                   g.Completed(6);
                   // Travel is what makes state 6 acceptable once the order is applied; the next
                   // case is the same without it.
                   g.Slot(0).Set("Travel", Json(R"({"StartedAt":1,"ArrivesAt":2})"));
                 },
                 true},
        GateCase{"completed_but_the_slot_still_parked", [](Gate& g) { g.Completed(6); }, false},
        GateCase{"gone_without_being_applied",
                 [](Gate& g) {
                   // The order leaves Pending and its slot is free, but Applied still lists only
                   // "old", so nothing accounts for its end.
                   g.Next().Set("Pending", Json("[]"));
                   g.Slot(0).Set("State", 1);
                 },
                 false},
        GateCase{"the_server_holds_another_target", [](Gate& g) { g.NextOrder().Set("Target", "t2"); }, false},
        GateCase{"the_slot_still_allocated", [](Gate& g) { g.Slot(0).Set("State", 1); }, false},
        GateCase{"a_damaged_ship_in_the_slot",
                 [](Gate& g) { g.Slot(0).Find("Entries")->AsArray()[0].AsObject().Set("DamagedCount", 1); }, false},
        GateCase{"another_captain_in_the_slot", [](Gate& g) { g.Slot(0).Set("AssignedCaptainId", "cap2"); }, false},
        GateCase{"the_slot_without_entries", [](Gate& g) { g.Slot(0).Remove("Entries"); }, false},
        GateCase{"two_server_orders_on_slot_2",
                 [](Gate& g) {
                   // Two copies of the order with their own ids, both on slot 2.
                   Value first = Json(Order), second = Json(Order);
                   first.AsObject().Set("Id", "b");
                   first.AsObject().Set("Slot", 2);
                   second.AsObject().Set("Id", "c");
                   second.AsObject().Set("Slot", 2);
                   g.Next().Find("Pending")->AsArray().push_back(first);
                   g.Next().Find("Pending")->AsArray().push_back(second);
                   // The slot is filled to fit either order, leaving the shared slot as the
                   // conflict. The held slot's text says slot 1, hence the new SlotIndex.
                   Object& slot = g.Slot(1);
                   slot = Json(HeldSlot).AsObject();
                   slot.Set("SlotIndex", 2);
                 },
                 false},
        GateCase{"an_order_and_the_rally_template_on_one_slot",
                 [](Gate& g) {
                   Value rally = Json(R"({"Id":"r","Profile":"p1"})");
                   // The template keeps slot 1, which the pending order already uses.
                   rally.AsObject().Set("Template", Json(Order));
                   g.Next().Set("AutoRally", rally);
                 },
                 false},
        GateCase{"a_rally_template_on_its_own_slot",
                 [](Gate& g) {
                   Value rally = Json(R"({"Id":"r","Profile":"p1"})");
                   Value order = Json(Order);
                   // The template still has the order's id "a"; moving it to a free, matching slot
                   // is enough for acceptance. The local link has no rally, so the merged one may
                   // add it.
                   order.AsObject().Set("Slot", 2);
                   rally.AsObject().Set("Template", order);
                   g.Next().Set("AutoRally", rally);
                   Object& slot = g.Slot(1);
                   slot = Json(HeldSlot).AsObject();
                   slot.Set("SlotIndex", 2);
                 },
                 true},
        GateCase{"a_local_rally_instruction_without_template",
                 [](Gate& g) { g.Current().Set("AutoRally", Json(R"({"Id":"r","Profile":"p1"})")); }, false}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QuarnHalvane::Server
