/*
 * Runs the client's alliance, committee, captain and operator commands against scripted replies
 * and checks what was stored, what was sent and what stays stored afterwards. A test builds a
 * CommandsFixture, scripts the replies in the order the requests will use them, runs a command
 * with Finish and then reads the error, the request bodies and the pending slots. The fixture's
 * hooks replace the world uploads and the colony merge with counters, so the transport sees only
 * the commands' own requests. Its save hook records the pending bodies together with the number of
 * requests already sent, which is how storing before sending is proved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/alliance_world_apply_207.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;

// The parse status is dropped, so the text passed in has to be valid JSON.
Json::Value Values(std::string_view json) { return Json::Parse(json).Value; }

// The body with its random request id named "ID".
std::string Shown(const Json::Value& body) {
  // Works on a copy, so the caller's body keeps its real id. A body without a request id comes
  // back unchanged, so an expected text containing "ID" also proves that an id was present.
  Json::Value copy = body;
  if (Json::Value* id = copy.Find("requestId")) *id = "ID";
  return Json::WriteCompact(copy);
}

// World agrees with the stock and Velix the fixture gives its session. Donated is World less 500
// Metal and 20 Diamond, so applying it must move the session from 1500 to 1000 Metal and from 120
// to 100 Velix.
constexpr const char* World = R"({"Resources":{"Amounts":{"Metal":1500}},"Diamond":{"Balance":120}})";
constexpr const char* Donated = R"({"Resources":{"Amounts":{"Metal":1000}},"Diamond":{"Balance":100}})";

// A client at applied revision 7 with its checkpoint, a colony holding 1,500 Metal and 120
// Velix, a linked profile, and the uploads, merges and every save's stored bodies recorded.
struct CommandsFixture : ClientFixture {
  // The pending slots as they stood at one save. RequestsSent is the transport's count at that
  // moment, so a save made before the request with index n left has a count of at most n.
  struct Saved {
    std::optional<Json::Value> Alliance, Captain, Committee, Operator;
    std::size_t RequestsSent = 0;
  };
  std::vector<Saved> saved;
  // The two counters tell the upload paths apart: the committee command goes through UploadWorld,
  // the alliance and captain commands through UploadWorldCore.
  int uploads = 0;
  int coreUploads = 0;
  int merges = 0;
  // Runs inside the UploadWorld hook, which lets a test change the session after a command has
  // started but before it sends its request.
  std::function<void()> duringUpload;

  // The caller's function runs last, so it can override any default here. Setting the cached
  // view's WorldRevision to 6, for example, leaves it behind the applied revision 7 and makes the
  // captain command refuse.
  explicit CommandsFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          c.AppliedWorldRevision = 7;
          c.WorldCheckpointRevision = 7;
          c.WorldCheckpoint = Values(World);
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 7;
          if (more) more(c);
        }) {
    session.profile = "prof";
    session.stock = {{"Metal", 1500}};
    session.velix = 120;
    // This hook and those below capture this, so the fixture must stay at the address where it was
    // built. A test that replaces onSave also stops the recording, and saved then remains empty.
    session.onSave = [this] {
      const ArenaConnection& c = client->Connection();
      saved.push_back(
          {c.PendingAlliance, c.PendingCaptain, c.PendingCommittee, c.PendingOperator, transport.Requests().size()});
      return IRemoteClientSession::SaveResult::Saved;
    };
    // Ends without sending anything or setting an error, so the command carries on as after a
    // successful upload.
    client->Hooks().UploadWorld = [this]() -> Engine::Routine {
      ++uploads;
      if (duringUpload) duringUpload();
      co_return;
    };
    client->Hooks().UploadWorldCore = [this]() -> Engine::Routine {
      ++coreUploads;
      co_return;
    };
    // Reports the merge as applied without touching the session, so tests using it can check how
    // often a merge was asked for but not its effect on the stock.
    client->Hooks().TryApplyColonyEconomy = [this](const ArenaRemoteView&, bool) {
      ++merges;
      return ColonyMergeOutcome{ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
  }

  // A view of the server's world at a revision, in step with its PvP revisions.
  static WebResponse Reply(int64_t revision, std::string world = World, std::function<void(Json::Object&)> more = {}) {
    // The base revision stays at 7, the fixture's applied revision, while the other two follow the
    // argument: Reply(8) is one step ahead and Reply(7) brings nothing new. The extra function
    // runs last and may replace any of these members.
    Json::Object view = WithWorld(ViewObject(), std::move(world));
    view.Set("WorldRevision", revision);
    view.Set("ColonyPvpRevision", revision);
    view.Set("ColonyPvpBaseRevision", 7);
    view.Set("Progress", Json::Object());
    if (more) more(view);
    return Ok(view);
  }

  // Returns the number of callbacks since the fixture was built, not those of this routine alone,
  // so a second command that ends properly gives 2. The default of 8 frames suits commands that
  // need not wait; cases that sit out a 25 second wait pass 300.
  int Finish(Engine::Routine routine, int frames = 8) {
    Run(std::move(routine));
    Settle(frames);
    return finished;
  }
  std::function<void()> Counter() {
    return [this] { ++finished; };
  }
  int finished = 0;

  // The save that wrote `body` before it left was made before the request that sent it.
  void ExpectStoredBeforeSent(std::optional<Json::Value> Saved::*slot, std::size_t request) const {
    // Compares whole bodies, request id included, so a save that held a similar command under
    // another id does not count.
    const Json::Value sent = Body(Request(request));
    // Saves are recorded in order, so the first match is the earliest save that held the body. For
    // request 1 its count may be 0 or 1; a count of 2 would mean the body was stored only after it
    // had left.
    for (const Saved& s : saved)
      if (s.*slot && *(s.*slot) == sent) {
        EXPECT_LE(s.RequestsSent, request);
        return;
      }
    ADD_FAILURE() << "never saved before it was sent: " << Request(request).Body;
  }
};

// A view carries neither a request id nor a revision, since there is no stored command that a
// later attempt would have to repeat.
TEST(AllianceCommandTest, AViewIsOneUnstoredReadThatUploadsNothing) {
  CommandsFixture f;
  f.transport.Script(CommandsFixture::Reply(7));
  EXPECT_EQ(f.Finish(f.client->AllianceCommand("view", Json::Value(), f.Counter())), 1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  EXPECT_EQ(f.Operations(), std::vector<std::string>{"alliance"});
  EXPECT_EQ(f.Request(0).Body, R"({"action":"view"})");
  EXPECT_EQ(f.coreUploads + f.uploads, 0);
  EXPECT_FALSE(f.client->Connection().PendingAlliance.has_value());
  EXPECT_FALSE(f.client->AllianceCommandBusy());
}

TEST(AllianceCommandTest, ADonationIsStoredBeforeItLeavesAndPaidOnceItsReplyApplies) {
  CommandsFixture f;
  // The donation takes two replies: the first answers the view read that precedes it, the second
  // the donation itself.
  f.transport.Script(CommandsFixture::Reply(7));
  f.transport.Script(CommandsFixture::Reply(8, Donated));
  // The payload brings its own action "x". The command's name must win, and it takes over the
  // member's place, which is why action still stands before requestId in the body below.
  EXPECT_EQ(f.Finish(f.client->AllianceCommand("donate", Values(R"({"resource":"Metal","action":"x"})"), f.Counter())),
            1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"alliance", "alliance"}));
  EXPECT_EQ(Shown(ClientFixture::Body(f.Request(1))),
            R"({"resource":"Metal","action":"donate","requestId":"ID","revision":7})");
  EXPECT_EQ(f.coreUploads, 1);
  f.ExpectStoredBeforeSent(&CommandsFixture::Saved::Alliance, 1);
  EXPECT_FALSE(f.client->Connection().PendingAlliance.has_value());
  // The last save must show the slot empty as well. If it were cleared only in memory, a restart
  // would find the paid donation still stored and send it again.
  EXPECT_FALSE(f.saved.back().Alliance.has_value());
  EXPECT_EQ(f.session.stock["Metal"], 1000);
  EXPECT_EQ(f.session.velix, 100);
  EXPECT_EQ(f.client->Connection().AppliedWorldRevision, 8);
}

TEST(AllianceCommandTest, ALaterActionResendsTheStoredBodyWithItsFirstRequestId) {
  CommandsFixture f;
  f.transport.Script(CommandsFixture::Reply(7));
  // After a 500 the client cannot know whether the donation was carried out, so the body has to
  // stay stored under its request id and nothing may be paid yet.
  f.transport.Script(ClientFixture::Status(500));
  f.Finish(f.client->AllianceCommand("donate", Values(R"({"resource":"Metal"})"), f.Counter()));
  ASSERT_TRUE(f.client->Error().has_value());
  ASSERT_TRUE(f.client->Connection().PendingAlliance.has_value());
  const Json::Value stored = *f.client->Connection().PendingAlliance;
  EXPECT_EQ(f.session.stock["Metal"], 1500);

  f.transport.Script(CommandsFixture::Reply(8, Donated));
  // The help action itself is not sent. The stored donation goes out in its place, and the
  // callback count reaches 2 because both commands ended.
  EXPECT_EQ(f.Finish(f.client->AllianceCommand("help", Values(R"({"job":"j"})"), f.Counter())), 2);
  // The three requests are the view read, the failed donation and its repeat. A repeat does no
  // view read and no further upload, so coreUploads stays at 1.
  ASSERT_EQ(f.transport.Requests().size(), 3u);
  EXPECT_EQ(f.Request(2).Body, Json::WriteCompact(stored));
  EXPECT_EQ(f.coreUploads, 1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  EXPECT_FALSE(f.client->Connection().PendingAlliance.has_value());
  EXPECT_EQ(f.session.stock["Metal"], 1000);
}

TEST(AllianceCommandTest, AReplyThatCannotBeAppliedKeepsTheBodyAndChangesNothing) {
  struct Case {
    const char* what;
    WebResponse reply;
    std::function<void(CommandsFixture&)> prepare;
    // An empty text marks the case that ends without an error and has its body cleared; the other
    // cases expect this error and a body that is kept.
    std::string text;
  };
  // The first case raises Metal from 1500 to 1600, which a reply to an alliance command may not
  // do. The second repeats revision 7, so its lower amounts are not new.
  const std::vector<Case> cases = {
      {"a resource that rose",
       CommandsFixture::Reply(8, R"({"Resources":{"Amounts":{"Metal":1600}},"Diamond":{"Balance":120}})"),
       {},
       AllianceWorldApply207::ResourceText},
      {"a reply of the revision already applied", CommandsFixture::Reply(7, Donated), {}, ""},
      {"saving blocked at the apply", CommandsFixture::Reply(8, Donated),
       [](CommandsFixture& f) {
         // Saving has to work until the donation has left, or it would be refused before sending.
         // When the body is stored only the view read has gone out, a count of 1, so that save
         // passes; once the donation is request 2, each save is blocked.
         f.session.onSave = [&f] {
           if (f.transport.Requests().size() < 2) return IRemoteClientSession::SaveResult::Saved;
           f.session.saveBlocked = true;
           return IRemoteClientSession::SaveResult::Blocked;
         };
       },
       "Kayıt engellendi."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandsFixture f;
    if (c.prepare) c.prepare(f);
    f.transport.Script(CommandsFixture::Reply(7));
    f.transport.Script(c.reply);
    EXPECT_EQ(f.Finish(f.client->AllianceCommand("donate", Json::Value(), f.Counter())), 1);
    if (c.text.empty()) {
      // Nothing new to apply is still the command's answer: it is acknowledged.
      EXPECT_EQ(f.client->Error(), std::nullopt);
      EXPECT_FALSE(f.client->Connection().PendingAlliance.has_value());
      continue;
    }
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_TRUE(f.client->Connection().PendingAlliance.has_value());
    if (c.text == AllianceWorldApply207::ResourceText) {
      EXPECT_EQ(f.session.stock["Metal"], 1500);
      EXPECT_EQ(f.client->Connection().AppliedWorldRevision, 7);
    }
  }
}

TEST(AllianceCommandTest, RefusalsBeforeSendingEndWithTheirText) {
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> record;
    std::function<void(CommandsFixture&)> prepare;
    std::optional<std::string> text;
    int finished;
    // Enough for a refusal that comes at once. The two busy cases need 300, because the command
    // waits for the connection before it gives up.
    int frames = 8;
  };
  // The record function edits the connection while the fixture is being built, and prepare acts on
  // the finished fixture. Whichever way a command is refused, the callback still runs once,
  // nothing is sent and no body is left behind.
  const std::vector<Case> cases = {
      {"unconfigured",
       [](ArenaConnection& c) { c.SetBearer(""); },
       {},
       "Birlik işlemi için hesap bağlantısını kontrol edin.",
       1},
      {"saving blocked", {}, [](CommandsFixture& f) { f.session.saveBlocked = true; }, "Kayıt engellendi.", 1},
      {"the transport busy for 25 s",
       {},
       [](CommandsFixture& f) { f.client->SetWorldUploadBusy(true); },
       "Bağlantı beklemesi uzadı. Birlik işlemi gönderilmedi; tekrar deneyin.",
       1,
       300},
      {"the colony link busy for 25 s",
       {},
       [](CommandsFixture& f) { f.session.linkBusy = true; },
       "Bağlantı beklemesi uzadı. Birlik işlemi gönderilmedi; tekrar deneyin.",
       1,
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandsFixture f(c.record);
    if (c.prepare) c.prepare(f);
    EXPECT_EQ(f.Finish(f.client->AllianceCommand("donate", Json::Value(), f.Counter()), c.frames), c.finished);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->Connection().PendingAlliance.has_value());
    EXPECT_FALSE(f.client->AllianceCommandBusy());
  }
}

// A reply that verifies the committee for "p1" and its profile.
WebResponse Verified() {
  // Holds what the plain view of ClientFixture::Ok() lacks for a confirmation: a profile for the
  // player and a committee section with its protocol and ledger.
  Json::Object view = ClientFixture::ViewObject();
  view.Set("Profile", Values(R"({"PlayerId":"p1"})"));
  view.Set("Committee", Values(R"({"Protocol":1,"Ledger":{}})"));
  return ClientFixture::Ok(view);
}

TEST(CommitteeCommandTest, AnActionIsAcknowledgedOnlyByANewVerifiedCommitteeView) {
  {
    CommandsFixture f;
    f.transport.Script(Verified());
    EXPECT_EQ(f.Finish(f.client->CommitteeCommand("claim", Values(R"({"week":3})"), f.Counter())), 1);
    EXPECT_EQ(f.client->Error(), std::nullopt);
    EXPECT_EQ(f.uploads, 1);
    ASSERT_EQ(f.Operations(), std::vector<std::string>{"committee"});
    EXPECT_EQ(Shown(ClientFixture::Body(f.Request(0))), R"({"week":3,"action":"claim","requestId":"ID","revision":7})");
    // Request 0 is the command itself, as no view read comes first, so the matching save must have
    // been made while the transport's count was still 0.
    f.ExpectStoredBeforeSent(&CommandsFixture::Saved::Committee, 0);
    EXPECT_FALSE(f.client->Connection().PendingCommittee.has_value());
    EXPECT_TRUE(f.client->HasVerifiedCommittee207());
  }
  {
    // A plain view does not confirm the committee: the body stays for the next attempt.
    CommandsFixture f;
    f.transport.Script(ClientFixture::Ok());
    EXPECT_EQ(f.Finish(f.client->CommitteeCommand("claim", Json::Value(), f.Counter())), 1);
    EXPECT_EQ(f.client->Error(), "Etkinlik sonucu doğrulanmadı. İşlem kaydı korunuyor.");
    ASSERT_TRUE(f.client->Connection().PendingCommittee.has_value());
    const Json::Value stored = *f.client->Connection().PendingCommittee;
    f.transport.Script(Verified());
    // The new action "other" is not sent: the stored claim goes out again, byte for byte, and
    // without a second upload.
    EXPECT_EQ(f.Finish(f.client->CommitteeCommand("other", Json::Value(), f.Counter())), 2);
    EXPECT_EQ(f.Request(1).Body, Json::WriteCompact(stored));
    EXPECT_EQ(f.uploads, 1);
    EXPECT_FALSE(f.client->Connection().PendingCommittee.has_value());
  }
  {
    CommandsFixture f;
    f.transport.Script(Verified());
    // A view skips the upload and the storing, and its body has no id or revision.
    EXPECT_EQ(f.Finish(f.client->CommitteeCommand("view", Json::Value(), f.Counter())), 1);
    EXPECT_EQ(f.Request(0).Body, R"({"action":"view"})");
    EXPECT_EQ(f.uploads, 0);
    EXPECT_FALSE(f.client->Connection().PendingCommittee.has_value());
  }
}

TEST(CommitteeCommandTest, RefusalsBeforeSendingEndWithTheirText) {
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> record;
    std::function<void(CommandsFixture&)> prepare;
    std::string text;
  };
  // Unlike the alliance and captain commands, a busy client refuses here within the default frames
  // instead of waiting. In the last case the profile changes while the upload runs, so the command
  // has to compare it again afterwards, before it stores or sends anything.
  const std::vector<Case> cases = {
      {"busy",
       {},
       [](CommandsFixture& f) { f.client->SetWorldUploadBusy(true); },
       "Hesap işlemi sürüyor. Yeniden deneyin."},
      {"unconfigured", [](ArenaConnection& c) { c.Url.clear(); }, {}, "Hesap bağlantısını kontrol edin."},
      {"saving blocked", {}, [](CommandsFixture& f) { f.session.saveBlocked = true; }, "Kayıt engellendi."},
      {"the profile changed during the upload",
       {},
       [](CommandsFixture& f) { f.duringUpload = [&f] { f.session.profile = "other"; }; },
       "Hesap veya sunucu değişti; etkinlik işlemi gönderilmedi."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandsFixture f(c.record);
    if (c.prepare) c.prepare(f);
    EXPECT_EQ(f.Finish(f.client->CommitteeCommand("claim", Json::Value(), f.Counter())), 1);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->Connection().PendingCommittee.has_value());
  }
}

TEST(CommitteeCommandTest, ARejectionClearsOnlyTheStoredCommand) {
  const Json::Value stored = Values(R"({"action":"claim","requestId":"c1","revision":7})");
  CommandsFixture f([&](ArenaConnection& c) { c.PendingCommittee = stored; });
  // The rejected body differs from the stored one only in its id, c2 against c1. It must not clear
  // the stored command, and as nothing changed there is no save either.
  f.client->RejectCommittee207(Values(R"({"action":"claim","requestId":"c2","revision":7})"));
  EXPECT_TRUE(f.client->Connection().PendingCommittee.has_value());
  EXPECT_TRUE(f.saved.empty());
  // Through the pipeline: a validation rejection of the stored body.
  f.transport.Script(ClientFixture::Status(400, R"({"error":"Geçersiz."})"));
  // The stored c1 is what gets sent. A 400 with an error text is a definite refusal, so the body
  // is dropped and the drop is saved, whereas a 500 would leave the outcome open.
  f.Finish(f.client->CommitteeCommand("claim", Json::Value(), f.Counter()));
  EXPECT_EQ(f.client->Error(), "Geçersiz.");
  EXPECT_FALSE(f.client->Connection().PendingCommittee.has_value());
  EXPECT_FALSE(f.saved.back().Committee.has_value());
}

// The captain command over a server that owns the colony economy.
WebResponse CaptainReply(int32_t protocol = 1) {
  // Protocol 1 marks the server as owner of the colony economy; 0 gives a reply without it. The
  // world is the unchanged one, so only the revision moves, from 7 to 8.
  return CommandsFixture::Reply(8, World,
                                [protocol](Json::Object& view) { view.Set("ColonyEconomyProtocol", protocol); });
}

TEST(CaptainCommandTest, APayloadGetsTheAppliedRevisionAndIsClearedOnceMerged) {
  CommandsFixture f;
  f.transport.Script(CaptainReply());
  // The payload's worldRevision of 99 must be replaced by the applied revision 7, while its own
  // requestId and revision are sent as given and the members keep their order.
  const Json::Value payload =
      Values(R"({"requestId":"r1","revision":7,"worldRevision":99,"action":"xp","captain":"c1","target":5})");
  EXPECT_EQ(f.Finish(f.client->DevelopCaptain(payload, f.Counter())), 1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"captain-develop"});
  EXPECT_EQ(f.Request(0).Body,
            R"({"requestId":"r1","revision":7,"worldRevision":7,"action":"xp","captain":"c1","target":5})");
  EXPECT_EQ(f.coreUploads, 1);
  f.ExpectStoredBeforeSent(&CommandsFixture::Saved::Captain, 0);
  // The pipeline merged the reply; the applier read that outcome rather than merging again.
  EXPECT_EQ(f.merges, 1);
  EXPECT_FALSE(f.client->Connection().PendingCaptain.has_value());
  EXPECT_FALSE(f.client->CaptainCommandBusy());
}

TEST(CaptainCommandTest, AReplyWithoutTheServerEconomyKeepsTheBodyForTheResend) {
  CommandsFixture f;
  // The reply arrives without an error status, yet with protocol 0 it cannot be merged, so it does
  // not acknowledge the command.
  f.transport.Script(CaptainReply(0));
  f.Finish(f.client->DevelopCaptain(Values(R"({"action":"xp","captain":"c1"})"), f.Counter()));
  EXPECT_EQ(f.client->Error(), AllianceWorldApply207::CaptainSyncText);
  ASSERT_TRUE(f.client->Connection().PendingCaptain.has_value());
  const Json::Value stored = *f.client->Connection().PendingCaptain;
  f.transport.Script(CaptainReply());
  // No payload means repeating the stored command. The repeat sends the same text and does not
  // upload the world again.
  f.Finish(f.client->DevelopCaptain(std::nullopt, f.Counter()));
  ASSERT_EQ(f.transport.Requests().size(), 2u);
  EXPECT_EQ(f.Request(1).Body, Json::WriteCompact(stored));
  EXPECT_EQ(f.coreUploads, 1);
  EXPECT_FALSE(f.client->Connection().PendingCaptain.has_value());
}

TEST(CaptainCommandTest, RefusalsBeforeSendingEndWithTheirText) {
  const Json::Value payload = Values(R"({"action":"xp","captain":"c1"})");
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> record;
    std::function<void(CommandsFixture&)> prepare;
    // Empty for the case that asks for a repeat; a value stands for a new command.
    std::optional<Json::Value> payload;
    std::string text;
    int frames = 8;
  };
  // A new payload is refused, not queued, while a captain or signal command is stored. In the
  // world case the cached view is at revision 6 while 7 is applied, so the upload that must come
  // first is not possible.
  const std::vector<Case> cases = {
      {"a new payload while one is stored",
       [](ArenaConnection& c) { c.PendingCaptain = Values(R"({"requestId":"old"})"); },
       {},
       payload,
       "Önce bekleyen kaptan işlemini tamamlayın."},
      {"a re-send without a stored command", {}, {}, std::nullopt, "Bekleyen kaptan işlemi bulunamadı."},
      {"a signal command stored",
       [](ArenaConnection& c) { c.PendingSignal = Values("{}"); },
       {},
       payload,
       "Önce bekleyen filo veya eşya işlemini tamamlayın."},
      {"a world that cannot be uploaded",
       [](ArenaConnection& c) { c.CachedView->WorldRevision = 6; },
       {},
       payload,
       "Kaptan gelişimi için hesap eşitlemesini tamamlayın."},
      {"the session not ready",
       {},
       [](CommandsFixture& f) { f.session.ready = false; },
       payload,
       "Hesap bağlantısını kontrol edin."},
      {"unconfigured", [](ArenaConnection& c) { c.SetBearer(""); }, {}, payload, "Hesap bağlantısını kontrol edin."},
      {"saving blocked", {}, [](CommandsFixture& f) { f.session.saveBlocked = true; }, payload, "Kayıt engellendi."},
      {"the transport busy for 25 s",
       {},
       [](CommandsFixture& f) { f.client->SetWorldUploadBusy(true); },
       payload,
       "Bağlantı beklemesi uzadı. İşlem gönderilmedi; tekrar deneyin.",
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandsFixture f(c.record);
    if (c.prepare) c.prepare(f);
    // Taken before the command because the first case already has a stored body, which the refusal
    // must leave alone. In the other cases the slot is empty and has to stay so.
    const std::optional<Json::Value> before = f.client->Connection().PendingCaptain;
    EXPECT_EQ(f.Finish(f.client->DevelopCaptain(c.payload, f.Counter()), c.frames), 1);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_EQ(f.client->Connection().PendingCaptain, before);
    EXPECT_EQ(f.coreUploads, 0);
  }
}

TEST(OperatorCommandTest, ASwitchIsStoredSentOnTheColonyRouteAndClearedOnSuccess) {
  CommandsFixture f;
  f.transport.Script(ClientFixture::Status(500));
  EXPECT_EQ(f.Finish(f.client->OperatorCommand("operator-war", true, f.Counter())), 1);
  ASSERT_TRUE(f.client->Error().has_value());
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"colony"});
  // The operation is "colony" and the switch is named by the action member. This body has an id
  // but no revision, unlike the alliance and committee commands.
  EXPECT_EQ(Shown(ClientFixture::Body(f.Request(0))), R"({"action":"operator-war","enabled":true,"requestId":"ID"})");
  f.ExpectStoredBeforeSent(&CommandsFixture::Saved::Operator, 0);
  ASSERT_TRUE(f.client->Connection().PendingOperator.has_value());

  // A new switch re-sends the stored one.
  f.transport.Script(ClientFixture::Ok());
  // The second switch, operator-velix to false, is not sent. Equal bodies show that operator-war
  // went out again under its first id.
  EXPECT_EQ(f.Finish(f.client->OperatorCommand("operator-velix", false, f.Counter())), 2);
  EXPECT_EQ(f.Request(1).Body, f.Request(0).Body);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  EXPECT_FALSE(f.client->Connection().PendingOperator.has_value());
}

TEST(OperatorCommandTest, NothingHappensWhileAColonyCommandRuns) {
  CommandsFixture f([](ArenaConnection& c) { c.ColonyEconomy = true; });
  // With this set, the colony command is still busy after two frames and has sent nothing, which
  // keeps the transport empty for the check below.
  f.client->SetBackgroundRefresh(true);
  f.Run(f.client->ColonyCommand("build", Json::Value(), {}, "colony", {}));
  f.Settle(2);
  ASSERT_TRUE(f.client->ColonyCommandBusy());
  // A count of 0 is the point here: the command returns without its callback and without an error,
  // where the refusals in the other tests report both.
  EXPECT_EQ(f.Finish(f.client->OperatorCommand("operator-war", true, f.Counter())), 0);
  EXPECT_TRUE(f.transport.Requests().empty());
  EXPECT_FALSE(f.client->Connection().PendingOperator.has_value());
  EXPECT_EQ(f.client->Error(), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Server
