/*
 * Pins the canonical encoding byte by byte, both digests, the choice between them and the merge
 * that a valid proof permits; the last test covers the guard that puts a pending body back. The
 * merge tests start from MergeFixture, which is valid as built, and spoil it case by case to see
 * the refusal. A test that changes the body has to renew the proof afterwards, unless the stale
 * digest is what it checks.
 */
#include "server/world_save_acknowledgement_207.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_world_save_ack_207.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/colony_economy_snapshot.h"
#include "server/pending_world_save_207.h"

namespace QuarnHalvane::Server {
namespace {

using Engine::Json::Object;
using Engine::Json::Value;
using Ack = WorldSaveAcknowledgement207;

Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  // A parse failure is recorded but does not stop the test, so the text in the message shows which
  // input was bad.
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

std::vector<int> Bytes(const Value& value) {
  std::string out;
  Ack::WriteCanonicalV1(out, value);
  std::vector<int> bytes;
  // Without the unsigned cast, C8 would come out as -56 where char is signed and would not equal
  // the expected 200.
  for (const char c : out) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

struct EncodingCase {
  const char* name;
  Value value;
  std::vector<int> bytes;
};

TEST(WorldSaveAcknowledgement, CanonicalEncodingIsByteExact) {
  // 200 needs two count bytes: its low seven bits, 72, with the high bit set give C8, and the
  // remaining 1 gives 01.
  std::vector<int> longString = {0x05, 0xC8, 0x01};
  longString.insert(longString.end(), 200, 'x');
  // The number 1.0 has the bits 3FF0000000000000, which come out lowest byte first and so end in
  // F0 3F. Members are not sorted: b stays before a.
  const std::vector<EncodingCase> cases = {
      {"object {\"a\":1}", Json(R"({"a":1})"), {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x61, 0x03, 0x01, 0x31}},
      {"integer 1", Json("1"), {0x03, 0x01, 0x31}},
      {"decimal 1.0 as binary64", Json("1.0"), {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
      {"double -2.5", Value(-2.5), {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}},
      {"negative integer", Json("-12"), {0x03, 0x03, '-', '1', '2'}},
      {"integer beyond 64 bits keeps its digits",
       Json("123456789012345678901"),
       {0x03, 0x15, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
        '1',  '2',  '3', '4', '5', '6', '7', '8', '9', '0', '1'}},
      {"string counts UTF-8 bytes", Value("ğ"), {0x05, 0x02, 0xC4, 0x9F}},
      {"string of 200 bytes has a two-byte count", Value(std::string(200, 'x')), longString},
      {"array in order", Json(R"([true,false,null])"), {0x02, 0x03, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x07}},
      {"members in document order",
       Json(R"({"b":1,"a":2})"),
       {0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 'b', 0x03, 0x01, '1', 0x01, 'a', 0x03, 0x01, '2'}},
  };
  for (const EncodingCase& c : cases) EXPECT_EQ(Bytes(c.value), c.bytes) << c.name;
}

TEST(WorldSaveAcknowledgement, DigestsOfBothVersions) {
  const Value body = Json(R"({"a":1})");
  // A fixed digest also catches a change in the compact text or the hash that comparing two fresh
  // digests would miss.
  EXPECT_EQ(Ack::Digest(&body), "015ABD7F5CC57A2DD94B7590F04AD8084273905EE33EC5CEBEAE62276A97F862");
  // The tag as a string, then the object's bytes above.
  EXPECT_EQ(Ack::CanonicalDigestV1(&body), "258E8DB17A6A7F3B6B8F7CFFC8A510E6E955F72B8C43302BFCD827F0BD769B50");

  // 1 and 1.0 name different bodies in both versions; 1.50 and 1.5 are one binary64 but two texts.
  const Value one = Json(R"({"a":1.0})");
  // The integer encodes as 03 01 31, the decimal as 04 and eight bytes of binary64.
  EXPECT_NE(Ack::CanonicalDigestV1(&one), Ack::CanonicalDigestV1(&body));
  EXPECT_NE(Ack::Digest(&one), Ack::Digest(&body));
  const Value longer = Json(R"({"a":1.50})");
  const Value shorter = Json(R"({"a":1.5})");
  EXPECT_EQ(Ack::CanonicalDigestV1(&longer), Ack::CanonicalDigestV1(&shorter));
  EXPECT_NE(Ack::Digest(&longer), Ack::Digest(&shorter));
  // A double from code digests as the decimal the server reads.
  Object made;
  made.Set("a", Value(1.5));
  const Value fromCode(std::move(made));
  EXPECT_EQ(Ack::CanonicalDigestV1(&fromCode), Ack::CanonicalDigestV1(&shorter));
}

TEST(WorldSaveAcknowledgement, DigestsRefuseWhatTheyCannotEncode) {
  // Gives the text of a digest error, or a marker when nothing was thrown; another exception type
  // would escape and fail the test.
  const auto message = [](const std::function<void()>& digest) {
    try {
      digest();
    } catch (const WorldSaveDigestError& refused) {
      return std::string(refused.what());
    }
    return std::string("<none>");
  };
  EXPECT_EQ(message([] { Ack::CanonicalDigestV1(nullptr); }), Ack::MissingRequestText);
  EXPECT_EQ(message([] { Ack::Digest(nullptr); }), Ack::MissingRequestText);
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    Object body;
    // The bad number sits one object down, so the check has to descend into members to find it.
    body.Set("save", Object());
    body.Find("save")->AsObject().Set("x", Value(bad));
    const Value request(std::move(body));
    EXPECT_EQ(message([&] { Ack::CanonicalDigestV1(&request); }), Ack::NonFiniteText) << bad;
  }
}

// Builds a proof that matches the body: player p1, uploaded from revision 42 and accepted as 43.
// The canonical digest is filled for version 1 only, because version 0 is refused when it has one.
// The body needs a requestId member, since the result of Find is used directly.
Core::ArenaWorldSaveAck207 ProofFor(const Value& body, int32_t version) {
  Core::ArenaWorldSaveAck207 proof;
  proof.PlayerId = "p1";
  const std::string* requestId = body.Find("requestId")->TryGetString();
  // An id that is not text falls back to r1, so the case with a numeric id still gets a proof and
  // meets the type check in MergeCore.
  proof.RequestId = requestId ? *requestId : "r1";
  proof.PayloadHash = Ack::Digest(&body);
  proof.CanonicalVersion = version;
  if (version == 1) proof.CanonicalPayloadHash = Ack::CanonicalDigestV1(&body);
  proof.SourceRevision = 42;
  proof.AcceptedRevision = 43;
  return proof;
}

TEST(WorldSaveAcknowledgement, MatchesPayloadOnlyByTheDigestItsVersionNames) {
  const Value body = Json(R"({"requestId":"r1","revision":42,"save":{"a":1}})");
  struct Case {
    const char* name;
    std::function<void(Core::ArenaWorldSaveAck207&)> change;
    bool matches;
  };
  // The version 0 entry made by ProofFor covers a body without revision and save, so it fails on
  // the digest. Version 0 over the right body is checked after the loop.
  const std::vector<Case> cases = {
      {"version 1 with both digests", [](auto&) {}, true},
      {"version 0 with its digest alone", [](auto& p) { p = ProofFor(Json(R"({"requestId":"r1"})"), 0); }, false},
      {"version 1 with an empty payload hash", [](auto& p) { p.PayloadHash.clear(); }, false},
      {"version 1 without its canonical digest", [](auto& p) { p.CanonicalPayloadHash.clear(); }, false},
      {"version 1 with another body's digest", [](auto& p) { p.CanonicalPayloadHash = std::string(64, 'A'); }, false},
      {"version 0 that also carries a canonical digest", [](auto& p) { p.CanonicalVersion = 0; }, false},
      {"version 2", [](auto& p) { p.CanonicalVersion = 2; }, false},
  };
  for (const Case& c : cases) {
    // A fresh proof for each case keeps one change from leaking into the next.
    Core::ArenaWorldSaveAck207 proof = ProofFor(body, 1);
    c.change(proof);
    EXPECT_EQ(Ack::MatchesPayload(&body, &proof), c.matches) << c.name;
  }
  const Core::ArenaWorldSaveAck207 v0 = ProofFor(body, 0);
  EXPECT_TRUE(Ack::MatchesPayload(&body, &v0));
  EXPECT_FALSE(Ack::MatchesPayload(nullptr, &v0));
  EXPECT_FALSE(Ack::MatchesPayload(&body, nullptr));
}

// Only Current varies between calls, so two of these differ by that number alone.
Value FluxOf(int32_t current) {
  Object flux;
  flux.Set("Current", current);
  flux.Set("LastRegenAt", 1000);
  flux.Set("PaidPacketsToday", 0);
  flux.Set("PaidPacketDayKey", 0);
  return Value(std::move(flux));
}

// The checkpoint had 100 flux, the upload and the server 80, and the phone has spent down to 70
// since: the ordinary merge sees three fluxes, the proof one change of the phone's own.
struct MergeFixture {
  Value baseline;
  Value local;
  Value server;
  Value body;
  Core::ArenaWorldSaveAck207 proof;
  std::string owner = "p1";
  int64_t checkpointRevision = 42;
  int64_t worldRevision = 43;
  std::optional<Value> merged;
  std::string error;

  MergeFixture() {
    Core::GameSaveData record;
    record.ResourceModelVersion = 79;
    // The three worlds and the uploaded save are all built from this one document, so they differ
    // in Flux alone and no other field can cause a refusal.
    const Value document = ColonyEconomySnapshot::ServerDocument(record);
    baseline = document;
    baseline.AsObject().Set("Flux", FluxOf(100));
    local = document;
    local.AsObject().Set("Flux", FluxOf(70));
    server = document;
    server.AsObject().Set("Flux", FluxOf(80));
    Object save = document.AsObject();
    save.Set("Flux", FluxOf(80));
    Object made;
    made.Set("requestId", "r1");
    made.Set("revision", 42);
    made.Set("save", Value(std::move(save)));
    body = Value(std::move(made));
    // Has to come last, as the proof hashes the finished body.
    Prove(1);
  }
  // Replaces the whole proof, so changes made to its fields before the call are lost.
  void Prove(int32_t version) { proof = ProofFor(body, version); }
  bool Run() {
    return Ack::TryMerge(&baseline, &local, &server, &body, &proof, owner, checkpointRevision, worldRevision, merged,
                         error);
  }
};

TEST(WorldSaveAcknowledgement, AVerifiedProofMergesThePhonesLaterChangeOverTheServersWorld) {
  for (const int32_t version : {0, 1}) {
    MergeFixture f;
    f.Prove(version);
    std::optional<Value> ordinary;
    std::string ordinaryError;
    // Shows that the proof makes the difference: without it the same three documents, at 100, 70
    // and 80, are refused.
    ASSERT_FALSE(ColonyEconomySnapshot::TryMerge(&f.baseline, &f.local, &f.server, ordinary, ordinaryError, "p1"));
    ASSERT_TRUE(f.Run()) << f.error;
    // The base moves from 100 to the server's 80, so the phone's 70 is the only change left and
    // wins.
    EXPECT_EQ(Engine::Json::WriteCompact(*f.merged->Find("Flux")), Engine::Json::WriteCompact(FluxOf(70)));
    // The documents given are left as they were.
    EXPECT_EQ(f.baseline.Find("Flux")->Find("Current")->AsInt64(), 100);
  }
  MergeFixture atAccepted;
  // At revision 43 the checkpoint must already carry the server's flux, hence 80 in place of 100.
  atAccepted.checkpointRevision = 43;
  atAccepted.baseline.AsObject().Set("Flux", FluxOf(80));
  EXPECT_TRUE(atAccepted.Run()) << atAccepted.error;
}

TEST(WorldSaveAcknowledgement, MergeCoreRefusesEveryUnprovenAcknowledgement) {
  struct Case {
    const char* name;
    std::function<void(MergeFixture&)> change;
  };
  // Proves the changed body again, so that a stale digest can't be what refuses it and the check
  // the case is about has to.
  const auto setBody = [](MergeFixture& f, std::string_view member, Value value) {
    f.body.AsObject().Set(std::string(member), std::move(value));
    f.Prove(1);
  };
  // In the last entry the baseline still has 100 flux against the server's 80, which is allowed
  // for a checkpoint at revision 42 but not at 43.
  const std::vector<Case> cases = {
      {"empty owner", [](MergeFixture& f) { f.owner.clear(); }},
      {"revision 42.0", [&](MergeFixture& f) { setBody(f, "revision", Json("42.0")); }},
      {"revision as text", [&](MergeFixture& f) { setBody(f, "revision", Value("42")); }},
      {"request id as a number", [&](MergeFixture& f) { setBody(f, "requestId", Value(1)); }},
      {"another player", [](MergeFixture& f) { f.proof.PlayerId = "p2"; }},
      {"empty proof request id", [](MergeFixture& f) { f.proof.RequestId.clear(); }},
      {"another request id", [](MergeFixture& f) { f.proof.RequestId = "r2"; }},
      {"payload changed after the proof", [](MergeFixture& f) { f.body.AsObject().Set("extra", true); }},
      {"source revision 0",
       [](MergeFixture& f) {
         // The digests are set by hand because Prove would put the source revision back to 42.
         // Body and proof agree on 0, so the refusal comes from the rule that it must be positive.
         f.proof.SourceRevision = 0;
         f.body.AsObject().Set("revision", 0);
         f.proof.PayloadHash = Ack::Digest(&f.body);
         f.proof.CanonicalPayloadHash = Ack::CanonicalDigestV1(&f.body);
       }},
      {"source revision not the body's", [](MergeFixture& f) { f.proof.SourceRevision = 41; }},
      {"accepted revision not above the source",
       [](MergeFixture& f) {
         // The world revision moves along to 42 and equals the accepted one, so the refusal comes
         // from 42 not being above the source revision 42.
         f.proof.AcceptedRevision = 42;
         f.worldRevision = 42;
       }},
      {"view at another revision", [](MergeFixture& f) { f.worldRevision = 44; }},
      {"checkpoint at neither revision", [](MergeFixture& f) { f.checkpointRevision = 41; }},
      {"save without Flux",
       [](MergeFixture& f) {
         // Proving again after the removal makes the missing Flux, not a digest mismatch, the
         // reason for the refusal.
         f.body.AsObject().Find("save")->AsObject().Remove("Flux");
         f.Prove(1);
       }},
      {"save not an object", [&](MergeFixture& f) { setBody(f, "save", Value(1)); }},
      {"server without Flux", [](MergeFixture& f) { f.server.AsObject().Remove("Flux"); }},
      {"local flux not an object", [](MergeFixture& f) { f.local.AsObject().Set("Flux", Value(nullptr)); }},
      {"uploaded flux not the server's", [](MergeFixture& f) { f.server.AsObject().Set("Flux", FluxOf(81)); }},
      {"checkpoint at the accepted revision with an older flux", [](MergeFixture& f) { f.checkpointRevision = 43; }},
  };
  for (const Case& c : cases) {
    MergeFixture f;
    c.change(f);
    EXPECT_FALSE(f.Run()) << c.name;
    // The text tells an unproven acknowledgement from a body that could not be read, which would
    // give UnreadableText.
    EXPECT_EQ(f.error, Ack::NotVerifiedText) << c.name;
    EXPECT_FALSE(f.merged.has_value()) << c.name;
  }
  MergeFixture f;
  // MergeCore tests its pointers before using them, so a null baseline or proof ends in the
  // ordinary refusal, not in an exception.
  EXPECT_FALSE(Ack::TryMerge(nullptr, &f.local, &f.server, &f.body, &f.proof, "p1", 42, 43, f.merged, f.error));
  EXPECT_EQ(f.error, Ack::NotVerifiedText);
  EXPECT_FALSE(Ack::TryMerge(&f.baseline, &f.local, &f.server, &f.body, nullptr, "p1", 42, 43, f.merged, f.error));
}

TEST(WorldSaveAcknowledgement, ABodyTheDigestCannotReadIsTheUnreadableProof) {
  MergeFixture f;
  // The proof is now stale too, but RefuseNonFinite throws before the digests can be compared, so
  // the text is the unreadable one.
  f.body.AsObject().Set("bad", Value(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.error, Ack::UnreadableText);
  EXPECT_FALSE(f.merged.has_value());
}

TEST(PendingWorldSave, PutsTheBodyBackOnlyIntoAnEmptiedRecordAndNotOnceReturned) {
  struct Case {
    const char* name;
    std::function<void(Core::ArenaConnection&, PendingWorldSave207&)> during;
    std::optional<std::string> after;
  };
  // The record starts with r1. That body is expected back only if the record is empty at the end
  // and Returned was not called; a newer r2 stays.
  const std::vector<Case> cases = {
      {"emptied by the send", [](auto& c, auto&) { c.PendingProgress.reset(); }, R"({"requestId":"r1"})"},
      {"a newer body stored meanwhile", [](auto& c, auto&) { c.PendingProgress = Json(R"({"requestId":"r2"})"); },
       R"({"requestId":"r2"})"},
      {"returned after a rejection emptied it",
       [](auto& c, auto& guard) {
         c.PendingProgress.reset();
         guard.Returned();
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    Core::ArenaConnection connection;
    connection.PendingProgress = Json(R"({"requestId":"r1"})");
    {
      // The guard ends with this block, before the record is read, so the result includes what its
      // destructor does.
      PendingWorldSave207 guard(connection);
      c.during(connection, guard);
    }
    // An emptied record becomes an empty optional, which keeps it distinct from a stored body in
    // the comparison.
    const std::optional<std::string> after =
        connection.PendingProgress ? std::optional(Engine::Json::WriteCompact(*connection.PendingProgress))
                                   : std::nullopt;
    EXPECT_EQ(after, c.after) << c.name;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
