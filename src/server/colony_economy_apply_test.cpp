/*
 * Drives ColonyEconomyApply::TryApplyColonyEconomy through a fake session and compares each
 * outcome with a table of expected results. A Fixture derives the local capture, the checkpoint
 * and the server's reply from one record, so untouched they hold no difference to merge. A case
 * bends them in its arrange function, Run writes the server document into the view and makes the
 * call, and the shared test body then checks the result, the error text and the state stored on
 * the connection. The fake session records captures, stagings and applies, which the per-case
 * checks read.
 */
#include "server/colony_economy_apply.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "server/colony_economy_snapshot.h"
#include "server/colony_economy_test_support.h"
#include "server/colony_pvp_reconcile.h"
#include "server/world_save_acknowledgement_207.h"

namespace QuarnHalvane::Server {
namespace {

using EconomyTesting::FakeEconomySession;
using Engine::Json::Object;
using Engine::Json::Value;

// A text that does not parse is only reported, since EXPECT does not end the test, and the call
// still returns whatever value the parser left. Later failures in the same test may therefore
// follow from this one.
Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// Comparing compact text gives readable failure output, and the placeholder keeps an absent value
// apart from JSON null.
std::string Text(const Value* value) { return value ? Engine::Json::WriteCompact(*value) : "<absent>"; }

// Account equals the player id that Fixture uses. Pending is empty, so MatchingNormalDispatch
// finds no gather or hunt order and returns false; flux differences in these cases reach the
// reconciliation as they are.
constexpr const char* Link =
    R"({"Profile":"p1","Account":"acct","Pending":[],"Applied":[],"AppliedBattleReports":[],"Recalls":[],)"
    R"("Unloaded":{},"RewardClaims":[],"AppliedRewards":[],"StoredItems":{}})";

Core::GameSaveData BaseRecord() {
  Core::GameSaveData record;
  record.ResourceModelVersion = 79;
  record.SchemaVersion = Core::GameSaveData::CurrentSchemaVersion;
  record.Resources.Amounts = {{"Metal", 100.0}, {"Ionex", 40.0}};
  record.WorldMap = Json(R"({"Seed":7})");
  record.Alliance.AllianceId = "al1";
  record.Alliance.SettledTo = 100;
  Core::CaptainSaveData captain;
  captain.CaptainId = "cap1";
  record.Captains.Owned.push_back(captain);
  // Position and SlotIndex agree, so a case that edits Slots[2] edits the slot whose index is 2.
  for (int32_t index = 0; index < Core::FleetSaveData::SlotCount; ++index) {
    Core::FleetSlotSaveData slot;
    slot.SlotIndex = index;
    record.Fleet.Slots.push_back(slot);
  }
  record.ColonyLink = Json(Link);
  return record;
}

// Returns a reference into the document, so an edit through it changes the fixture in place. The
// section must already exist as an object, because the EXPECT reports a failure but does not
// return.
Object& Section(Value& document, std::string_view name) {
  Value* section = document.Find(name);
  EXPECT_TRUE(section && section->IsObject()) << name;
  return section->AsObject();
}

// Reaches the first owned captain; BaseRecord stores exactly one.
Object& Captain(Value& document) { return Section(document, "Captains").Find("Owned")->AsArray()[0].AsObject(); }

// One reply of the server: the local capture, the checkpoint and the server's world start as
// one document, so a case changes only what it is about.
struct Fixture {
  FakeEconomySession session;
  Core::ArenaConnection connection;
  Core::ArenaRemoteView view;
  // Holds a value before Run only where a case plays a reply that has already failed; that text
  // must then come back unchanged.
  std::optional<std::string> error;
  Value server;
  // Set when a case sends a reply text that is no document.
  std::optional<std::string> replyText;
  // Tells the apply that the reply answers a world save. While it is false, a proof carried by the
  // view must be ignored.
  bool acceptedWorldSave = false;

  // The order matters: the server document is built from the capture and the checkpoint is copied
  // from the server document, so all three agree. Later edits to one no longer reach the others.
  // The reply stands at revision 43 against an applied 42, so by default it is newer and not
  // stale.
  Fixture() {
    session.capture = BaseRecord();
    server = ColonyEconomySnapshot::ServerDocument(session.capture);
    connection.PlayerId = "acct";
    connection.WorldCheckpoint = server;
    connection.WorldCheckpointRevision = 42;
    connection.AppliedWorldRevision = 42;
    connection.PendingColony = Json(R"({"requestId":"r1"})");
    connection.PendingProgress = Json(R"({"save":1})");
    view.ColonyEconomyProtocol = 1;
    view.PlayerId = "acct";
    view.WorldRevision = 43;
  }

  // The server document is written here, after the arrange step, so a case's edits reach the
  // reply. A case that set view.WorldJson itself would see it overwritten; replyText is the way to
  // send other text.
  bool Run() {
    view.WorldJson = replyText ? *replyText : Engine::Json::WriteCompact(server);
    ColonyEconomyClient client{connection, &view, error, session};
    return ColonyEconomyApply::TryApplyColonyEconomy(client, acceptedWorldSave);
  }
  // Null until the session has been handed a merge, so checks that dereference the result belong
  // to cases that expect an apply.
  const Value* Merged(std::string_view section) const {
    return session.applied ? session.applied->Find(section) : nullptr;
  }
};

// The error is compared whole: nullopt demands that none was set, even where applied is false, as
// for a staged first adoption. The check function runs last and may be left out.
struct ApplyCase {
  const char* name;
  std::function<void(Fixture&)> arrange;
  bool applied;
  std::optional<std::string> error;
  std::function<void(const Fixture&)> check = nullptr;
};

// GoogleTest finds this overload by argument lookup and prints the case name; without it the
// parameter would be shown as raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

class ColonyEconomyApplyCases : public testing::TestWithParam<ApplyCase> {};

TEST_P(ColonyEconomyApplyCases, MergesAppliesOrRefusesLeavingEverythingAsItWas) {
  const ApplyCase& c = GetParam();
  Fixture f;
  c.arrange(f);
  // Copied after arrange, so a refusal is measured against the state the case set up, such as a
  // lowered checkpoint revision, and not against the fixture's defaults.
  const Core::ArenaConnection before = f.connection;
  const bool applied = f.Run();
  EXPECT_EQ(applied, c.applied);
  EXPECT_EQ(f.error, c.error);
  // The command that caused the reply stays stored, whatever the merge did.
  EXPECT_EQ(Text(f.connection.PendingColony ? &*f.connection.PendingColony : nullptr), R"({"requestId":"r1"})");
  if (applied) {
    EXPECT_EQ(f.session.applies, 1);
    EXPECT_TRUE(f.connection.ColonyEconomy);
    // The new checkpoint is the server's document as it came, not the merge.
    EXPECT_EQ(Text(&*f.connection.WorldCheckpoint), *f.view.WorldJson);
    EXPECT_EQ(f.connection.AppliedWorldRevision, 43);
    EXPECT_EQ(f.connection.WorldCheckpointRevision, 43);
  } else if (f.session.stagings == 0) {
    // Staged adoptions also return false and are left to their own checks. For the rest, the
    // session's apply must have been called exactly once when the session itself turned the merge
    // down, and not once for any other refusal.
    EXPECT_EQ(f.session.applies == 1, c.error == ColonyEconomyApply::FleetChangedText);
    EXPECT_EQ(Text(f.connection.WorldCheckpoint ? &*f.connection.WorldCheckpoint : nullptr),
              Text(before.WorldCheckpoint ? &*before.WorldCheckpoint : nullptr));
    EXPECT_EQ(f.connection.AppliedWorldRevision, before.AppliedWorldRevision);
    EXPECT_EQ(f.connection.WorldCheckpointRevision, before.WorldCheckpointRevision);
    EXPECT_TRUE(f.connection.PendingProgress.has_value());
  }
  if (c.check) c.check(f);
}

// 41 lies below the applied 42, so taking this reply would move the colony backwards.
void Stale(Fixture& f) {
  f.connection.AppliedWorldRevision = 42;
  f.view.WorldRevision = 41;
}
// The absent checkpoint alone does not make a first adoption; the applied revision must be 0 too,
// as the case with revision 7 shows.
void FirstAdoption(Fixture& f) {
  f.connection.WorldCheckpoint.reset();
  f.connection.WorldCheckpointRevision = 0;
  f.connection.AppliedWorldRevision = 0;
}

// The checkpoint held 100 flux, this device uploaded 80 and has spent down to 70 since; the
// server stored the upload and answers with its proof. The ordinary merge sees flux changed on
// both sides.
void ProvenUpload(Fixture& f) {
  f.session.capture.Flux = Core::FluxSaveData{};
  f.session.capture.Flux->Current = 70;
  Core::FluxSaveData flux;
  flux.Current = 100;
  f.connection.WorldCheckpoint->AsObject().Set("Flux", Engine::Json::ToJson(flux, Engine::Json::Profile::Server));
  flux.Current = 80;
  f.server.AsObject().Set("Flux", Engine::Json::ToJson(flux, Engine::Json::Profile::Server));
  Object body;
  body.Set("requestId", "up1");
  body.Set("revision", 42);
  // Copied after flux was set to 80, so the upload and the reply hold the same world. Revision 42
  // is the one the checkpoint stands at, and the proof's accepted revision 43 is the view's.
  body.Set("save", f.server);
  f.connection.PendingProgress = Value(std::move(body));
  Core::ArenaWorldSaveAck207 proof;
  proof.PlayerId = "acct";
  proof.RequestId = "up1";
  // Both digests cover the stored body, so PendingProgress must be complete before this point; a
  // later change to it would no longer match the proof.
  proof.PayloadHash = WorldSaveAcknowledgement207::Digest(&*f.connection.PendingProgress);
  proof.CanonicalVersion = 1;
  proof.CanonicalPayloadHash = WorldSaveAcknowledgement207::CanonicalDigestV1(&*f.connection.PendingProgress);
  proof.SourceRevision = 42;
  proof.AcceptedRevision = 43;
  f.view.WorldSaveAck207 = proof;
  f.acceptedWorldSave = true;
}

// The case names become part of the test names, so each must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ColonyEconomyApply, ColonyEconomyApplyCases,
    testing::Values(
        ApplyCase{"capture_merged_against_itself_applies", [](Fixture&) {}, true, std::nullopt},
        ApplyCase{"revision_41_while_42_is_applied", Stale, false, ColonyEconomyApply::StaleReplyText},
        ApplyCase{"resource_model_78", [](Fixture& f) { f.server.AsObject().Set("ResourceModelVersion", 78); }, false,
                  ColonyEconomyApply::OldModelText},
        ApplyCase{"resource_model_79_with_newer_numbers_passes",
                  [](Fixture& f) { f.server.AsObject().Set("ResourceModelVersion", 79); }, true, std::nullopt},
        ApplyCase{"resource_model_not_an_integer_counts_as_older",
                  [](Fixture& f) { f.replyText = R"({"ResourceModelVersion":79.0,"Buildings":[]})"; }, false,
                  ColonyEconomyApply::OldModelText},
        ApplyCase{"first_adoption_is_staged_and_flagged", FirstAdoption, false, std::nullopt,
                  [](const Fixture& f) {
                    EXPECT_TRUE(f.connection.ColonyEconomy);
                    ASSERT_TRUE(f.session.staged);
                    EXPECT_EQ(f.session.staged->json, *f.view.WorldJson);
                    EXPECT_EQ(f.session.staged->revision, 43);
                    EXPECT_FALSE(f.session.staged->resolvePvp);
                    EXPECT_TRUE(f.session.staged->freshColony);
                    EXPECT_EQ(Text(&*f.session.staged->checkpoint), *f.view.WorldJson);
                    // Without a checkpoint there is no baseline to merge against, so the session
                    // is neither captured nor asked to apply.
                    EXPECT_EQ(f.session.captures, 0);
                    EXPECT_EQ(f.session.applies, 0);
                  }},
        ApplyCase{"first_adoption_refused_by_the_staging_says_where_to_open_it",
                  [](Fixture& f) {
                    FirstAdoption(f);
                    f.session.stagingAccepts = false;
                  },
                  false, ColonyEconomyApply::OpenFromAccountText,
                  [](const Fixture& f) {
                    EXPECT_TRUE(f.connection.ColonyEconomy);
                    EXPECT_EQ(f.session.stagings, 1);
                  }},
        ApplyCase{"no_checkpoint_with_applied_revision_7",
                  [](Fixture& f) {
                    FirstAdoption(f);
                    f.connection.AppliedWorldRevision = 7;
                  },
                  false, ColonyEconomyApply::OpenFromAccountText,
                  [](const Fixture& f) {
                    // Refused before staging, so the flag stays off; in the case above it is set
                    // although the staging says no.
                    EXPECT_FALSE(f.connection.ColonyEconomy);
                    EXPECT_EQ(f.session.stagings, 0);
                  }},
        ApplyCase{
            "server_only_resources_are_taken",
            [](Fixture& f) { Section(f.server, "Resources").Find("Amounts")->AsObject().Set("Metal", Value(250.0)); },
            true, std::nullopt,
            [](const Fixture& f) {
              // Resources is taken whole from the server, so 250 replaces the local 100, while
              // Ionex was 40 on both sides.
              EXPECT_EQ(Text(f.Merged("Resources")), R"({"Amounts":{"Metal":250.0,"Ionex":40.0}})");
            }},
        ApplyCase{"local_only_world_map_is_kept",
                  [](Fixture& f) { f.session.capture.WorldMap = Json(R"({"Seed":8})"); }, true, std::nullopt,
                  [](const Fixture& f) { EXPECT_EQ(Text(f.Merged("WorldMap")), R"({"Seed":8})"); }},
        ApplyCase{"server_only_world_map_refuses_with_its_name",
                  [](Fixture& f) { f.server.AsObject().Set("WorldMap", Json(R"({"Seed":9})")); }, false,
                  "Koloni kaydını eşitle: WorldMap"},
        ApplyCase{"cursor_only_alliance_change_keeps_the_local_section",
                  [](Fixture& f) {
                    // Cursor 100 at the checkpoint, 150 here and 300 on the server: with SettledTo
                    // set aside the sections are equal, so the local one stands with its 150.
                    f.session.capture.Alliance.SettledTo = 150;
                    Section(f.server, "Alliance").Set("SettledTo", 300);
                  },
                  true, std::nullopt,
                  [](const Fixture& f) { EXPECT_EQ(Text(f.Merged("Alliance")->Find("SettledTo")), "150"); }},
        ApplyCase{"captain_without_enlightened_is_filled_with_false",
                  [](Fixture& f) { Captain(f.server).Remove("Enlightened"); }, true, std::nullopt,
                  [](const Fixture& f) {
                    // Once filled, the server's captain equals the other two again and the section
                    // raises no conflict.
                    const Value& owned = f.Merged("Captains")->Find("Owned")->AsArray()[0];
                    EXPECT_EQ(Text(owned.Find("Enlightened")), "false");
                  }},
        ApplyCase{"enlightened_held_as_a_number_fills_nothing",
                  [](Fixture& f) {
                    Captain(f.server).Remove("Enlightened");
                    Captain(*f.connection.WorldCheckpoint).Set("Enlightened", 1);
                  },
                  // Unfilled, the server's captain differs from a checkpoint the phone changed: the
                  // PvP reconciliation has the last word.
                  false, ColonyPvpReconcile::ConflictText("Captains")},
        ApplyCase{"a_travelling_slot_changed_only_locally_refuses_first",
                  [](Fixture& f) {
                    // Two reasons to refuse are set up at once: slot 2 travels only locally, and
                    // WorldMap changed only on the server. The expected text proves that the
                    // travel check comes first.
                    Core::FleetSlotSaveData& slot = f.session.capture.Fleet.Slots[2];
                    slot.State = Core::FleetSlotState::Outbound;
                    slot.Travel = Core::FleetTravelSaveData{};
                    f.server.AsObject().Set("WorldMap", Json(R"({"Seed":9})"));
                  },
                  false, ColonyEconomySnapshot::LegacyTravelText},
        ApplyCase{"another_player_id", [](Fixture& f) { f.view.PlayerId = "other"; }, false,
                  ColonyEconomySnapshot::IdentityText},
        ApplyCase{"blank_player_ids",
                  [](Fixture& f) {
                    // The two ids are equal here, so this shows that blank ids are refused before
                    // equality can count.
                    f.view.PlayerId = " ";
                    f.connection.PlayerId = " ";
                  },
                  false, ColonyEconomySnapshot::IdentityText},
        ApplyCase{"a_failed_reply_is_left_alone", [](Fixture& f) { f.error = "Sunucu yanıt vermedi."; }, false,
                  "Sunucu yanıt vermedi.", [](const Fixture& f) { EXPECT_EQ(f.session.captures, 0); }},
        ApplyCase{"the_session_refusing_the_apply", [](Fixture& f) { f.session.applyAccepts = false; }, false,
                  ColonyEconomyApply::FleetChangedText,
                  [](const Fixture& f) { EXPECT_TRUE(f.connection.ColonyEconomy); }},
        ApplyCase{"an_acknowledged_world_save_clears_the_stored_upload", [](Fixture& f) { f.acceptedWorldSave = true; },
                  true, std::nullopt, [](const Fixture& f) { EXPECT_FALSE(f.connection.PendingProgress.has_value()); }},
        ApplyCase{"a_proven_upload_lets_the_servers_world_stand", ProvenUpload, true, std::nullopt,
                  [](const Fixture& f) {
                    // Flux was 100 at the checkpoint, 80 in the upload and is 70 now; the 10 spent
                    // since the upload must survive the merge.
                    EXPECT_EQ(Text(f.Merged("Flux")->Find("Current")), "70");
                    EXPECT_FALSE(f.connection.PendingProgress.has_value());
                  }},
        ApplyCase{"a_proof_on_a_reply_to_another_operation_is_not_read",
                  [](Fixture& f) {
                    // With the proof ignored the baseline stays at 100, against 70 here and 80 on
                    // the server. No two agree, so flux ends in a conflict.
                    ProvenUpload(f);
                    f.acceptedWorldSave = false;
                  },
                  false, ColonyPvpReconcile::ConflictText("Flux")},
        ApplyCase{"a_proof_over_a_checkpoint_behind_the_applied_revision_is_not_read",
                  [](Fixture& f) {
                    // The checkpoint at 41 lies behind the applied 42, and the same three-way flux
                    // conflict shows that the proof was not used.
                    ProvenUpload(f);
                    f.connection.WorldCheckpointRevision = 41;
                  },
                  false, ColonyPvpReconcile::ConflictText("Flux")},
        ApplyCase{"a_proof_naming_another_body_is_the_proofs_refusal",
                  [](Fixture& f) {
                    ProvenUpload(f);
                    // The stored body is still up1. A proof that was read and does not fit must
                    // give its own refusal, not fall back to the flux conflict.
                    f.view.WorldSaveAck207->RequestId = "up2";
                  },
                  false, std::string(WorldSaveAcknowledgement207::NotVerifiedText)},
        ApplyCase{"an_unreadable_link_section_is_the_gates_refusal",
                  [](Fixture& f) { Section(f.server, "ColonyLink").Set("Pending", "not a list"); }, false,
                  ColonyEconomyApply::LinkRefusedText},
        ApplyCase{"a_server_link_that_forgets_an_applied_id",
                  [](Fixture& f) {
                    // The phone and the checkpoint both know x and the server lists only y.
                    // Elsewhere a change made by the server alone may win; an applied id that
                    // disappears must be refused instead.
                    f.session.capture.ColonyLink.AsObject().Set("Applied", Json(R"(["x"])"));
                    Section(*f.connection.WorldCheckpoint, "ColonyLink").Set("Applied", Json(R"(["x"])"));
                    Section(f.server, "ColonyLink").Set("Applied", Json(R"(["y"])"));
                  },
                  false, ColonyEconomyApply::LinkRefusedText}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(ColonyEconomyApply, AReplyWithoutAViewOrWorldIsRefusedWithItsText) {
  Fixture f;
  // Run always passes a view, so the client is built by hand here to pass null.
  ColonyEconomyClient none{f.connection, nullptr, f.error, f.session};
  EXPECT_FALSE(ColonyEconomyApply::TryApplyColonyEconomy(none, false));
  EXPECT_EQ(f.error, ColonyEconomySnapshot::UnsupportedProtocolText);

  Fixture g;
  g.replyText = "";
  EXPECT_FALSE(g.Run());
  EXPECT_EQ(g.error, ColonyEconomySnapshot::MissingWorldText);
}

}  // namespace
}  // namespace QuarnHalvane::Server
