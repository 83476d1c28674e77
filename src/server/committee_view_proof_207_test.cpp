/*
 * Checks when a view counts as confirmed by a reply. The helpers build replies by hand, with or
 * without a ledger, and a test passes one to Accept and then asks Matches about the same reply, a
 * copy or a changed identity. The last test takes its committees from parsed JSON instead, because
 * there the sharing between copies of a view decides the result.
 */
#include "server/committee_view_proof_207.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Server {
namespace {

constexpr const char* Url = "https://game.example";

std::shared_ptr<const Core::CommitteeRemoteView> Committee(int32_t protocol, bool ledger) {
  auto committee = std::make_shared<Core::CommitteeRemoteView>();
  committee->Protocol = protocol;
  // An empty ledger will do, since these tests depend on its presence and not on its content.
  if (ledger) committee->Ledger.emplace();
  return committee;
}

// The defaults describe a reply that confirms its committee for "p1", so a case spells out only
// what it breaks.
CommitteeReply207 Reply(std::shared_ptr<const Core::CommitteeRemoteView> committee, std::string player = "p1",
                        std::optional<std::string> profilePlayer = "p1", bool error = false) {
  return CommitteeReply207{error, std::move(player), std::move(profilePlayer), std::move(committee)};
}

// Asks with the identity the requests here are made with and no linked account, so a false comes
// from the proof or the view.
bool Trusted(const CommitteeViewProof207& proof, const CommitteeReply207* view) {
  return proof.Matches(view, Url, "p1", "tok", "prof", "");
}

TEST(CommitteeViewProof207Test, OnlyAVerifiedReplyWithALedgerOfProtocolOneConfirmsItsCommittee) {
  struct Case {
    const char* what;
    CommitteeReply207 reply;
    bool trusted;
  };
  // Each refused row departs from the first in one respect. In "another player" the reply agrees
  // with itself, "p2" twice, and fails only against the request's "p1".
  const Case cases[] = {
      {"a verified committee", Reply(Committee(1, true)), true},
      {"protocol 2", Reply(Committee(2, true)), false},
      {"no ledger", Reply(Committee(1, false)), false},
      {"no committee", Reply(nullptr), false},
      {"a reply with an error", Reply(Committee(1, true), "p1", "p1", true), false},
      {"another profile player", Reply(Committee(1, true), "p1", "p2"), false},
      {"no profile", Reply(Committee(1, true), "p1", std::nullopt), false},
      {"another player", Reply(Committee(1, true), "p2", "p2"), false},
  };
  const SharedWorldSession207 request(Url, "p1", "tok", "prof");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new proof for each row, so that no result leans on the row before.
    CommitteeViewProof207 proof;
    proof.Accept(&request, &c.reply);
    EXPECT_EQ(Trusted(proof, &c.reply), c.trusted);
  }
}

TEST(CommitteeViewProof207Test, TheProofHoldsForThatVeryViewAndThatIdentityAlone) {
  const SharedWorldSession207 request(Url, "p1", "tok", "prof");
  const CommitteeReply207 reply = Reply(Committee(1, true));
  CommitteeViewProof207 proof;
  proof.Accept(&request, &reply);
  ASSERT_TRUE(Trusted(proof, &reply));

  // A view whose committee is an equal copy is not the confirmed one.
  CommitteeReply207 copied = reply;
  copied.Committee = std::make_shared<Core::CommitteeRemoteView>(*reply.Committee);
  EXPECT_FALSE(Trusted(proof, &copied));
  EXPECT_FALSE(Trusted(proof, nullptr));
  // This copy still shares the confirmed committee; the error alone must make it fail.
  CommitteeReply207 failed = reply;
  failed.HasError = true;
  EXPECT_FALSE(Trusted(proof, &failed));

  EXPECT_FALSE(proof.Matches(&reply, Url, "p1", "tok2", "prof", ""));
  EXPECT_FALSE(proof.Matches(&reply, "https://other.example", "p1", "tok", "prof", ""));
  // The linked account may be empty or the player's own "p1"; another one, "p9", breaks the match.
  EXPECT_FALSE(proof.Matches(&reply, Url, "p1", "tok", "prof", "p9"));
  EXPECT_TRUE(proof.Matches(&reply, Url, "p1", "tok", "prof", "p1"));

  // A later reply without a committee clears the proof, so the old view is no longer trusted.
  const CommitteeReply207 later = Reply(nullptr);
  proof.Accept(&request, &later);
  EXPECT_FALSE(Trusted(proof, &reply));
  // Here neither side has a committee, and two nulls must not pass for the same view.
  EXPECT_FALSE(Trusted(proof, &later));

  // Without a request nothing is confirmed.
  proof.Accept(nullptr, &reply);
  EXPECT_FALSE(Trusted(proof, &reply));
}

// The view holds its committee in common with its copies: the proof of a view holds for its
// copies, not for the same reply read again, and a read into a copy leaves the original alone.
TEST(CommitteeViewProof207Test, ACopyOfTheViewIsThatViewAndTheSameReplyReadAgainIsNot) {
  const auto read = [](std::string_view text, Core::ArenaRemoteView& view) {
    Engine::Json::ReadContext context;
    EXPECT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(text).Value, view, context));
  };
  // Uses the view's player as both player and profile, so that these replies differ only in their
  // committee object.
  const auto replyOf = [](const Core::ArenaRemoteView& view) {
    return Reply(view.Committee.Shared(), view.PlayerId.value_or(""), view.PlayerId);
  };
  constexpr std::string_view Text = R"({"PlayerId":"p1","Committee":{"Protocol":1,"Ledger":{}}})";
  Core::ArenaRemoteView first;
  read(Text, first);
  ASSERT_TRUE(first.Committee);
  Core::ArenaRemoteView copy = first;
  Core::ArenaRemoteView again;
  // Parsing the same text gives equal values in a new object, which is what the proof has to tell
  // apart.
  read(Text, again);

  const SharedWorldSession207 request(Url, "p1", "tok", "prof");
  CommitteeViewProof207 proof;
  const CommitteeReply207 confirmed = replyOf(first);
  proof.Accept(&request, &confirmed);
  const CommitteeReply207 copied = replyOf(copy);
  const CommitteeReply207 reread = replyOf(again);
  EXPECT_TRUE(Trusted(proof, &copied));
  EXPECT_FALSE(Trusted(proof, &reread));

  read(R"({"Committee":{"Protocol":2}})", copy);
  // Had the read written through the shared committee, the first view would show 2 as well.
  EXPECT_EQ(first.Committee->Protocol, 1);
  EXPECT_EQ(copy.Committee->Protocol, 2);
  const CommitteeReply207 changed = replyOf(copy);
  EXPECT_FALSE(Trusted(proof, &changed));
}

}  // namespace
}  // namespace QuarnHalvane::Server
