/*
 * Checks header replacement on a request, then drives the scripted transport through several
 * exchanges. Replies scripted beforehand are used up by the first sends; later sends stay open
 * until the test answers or destroys them. The record of sent requests is read last, so it shows
 * the disposal as well.
 */
#include "server/web_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testing/scripted_web_transport.h"

namespace QuarnHalvane::Server {
namespace {

using Testing::ScriptedWebTransport;

TEST(WebRequestTest, SettingAHeaderAgainReplacesItInItsPlace) {
  WebRequest request;
  request.SetRequestHeader("A", "1");
  request.SetRequestHeader("B", "2");
  // Lower-case "a" hits the entry "A": its value becomes 3, while its spelling and first place
  // stay.
  request.SetRequestHeader("a", "3");
  EXPECT_EQ(request.Headers, (std::vector<WebHeader>{{"A", "3"}, {"B", "2"}}));
  ASSERT_NE(request.RequestHeader("b"), nullptr);
  EXPECT_EQ(*request.RequestHeader("b"), "2");
  EXPECT_EQ(request.RequestHeader("C"), nullptr);
}

TEST(WebRequestTest, TheScriptedTransportRecordsEachRequestAndAnswersInOrder) {
  ScriptedWebTransport transport;
  transport.Script(ScriptedWebTransport::Reply(200, "first", {{"X-One", "1"}}));
  transport.Script(ScriptedWebTransport::Reply(302, ""));

  WebRequest first;
  first.Url = "https://game.example/a";
  first.Headers = {{"Z", "1"}, {"A", "2"}};
  first.Body = "body";
  first.TimeoutSeconds = 7.5;
  const auto a = transport.Send(first);
  WebRequest second;
  second.Method = "GET";
  second.Url = "https://game.example/b";
  const auto b = transport.Send(second);
  // Both scripted replies are spent on a and b, so c and d stay open.
  const auto c = transport.Send(WebRequest{});
  auto d = transport.Send(WebRequest{});

  ASSERT_TRUE(a->IsDone());
  EXPECT_EQ(a->Response().Body, "first");
  EXPECT_EQ(*a->Response().Header("x-one"), "1");
  ASSERT_TRUE(b->IsDone());
  EXPECT_EQ(b->Response().Outcome, WebOutcome::Redirected);
  // Nothing scripted is left: the rest wait for the test, oldest first.
  EXPECT_FALSE(c->IsDone());
  d.reset();
  EXPECT_TRUE(transport.AnswerNext(ScriptedWebTransport::Reply(500)));
  ASSERT_TRUE(c->IsDone());
  EXPECT_EQ(c->Response().Outcome, WebOutcome::HttpError);
  // d was destroyed and c has its answer, so no request is left to take this reply.
  EXPECT_FALSE(transport.AnswerNext(ScriptedWebTransport::Reply(200)));

  const std::vector<ScriptedWebTransport::Sent>& sent = transport.Requests();
  // Disposal does not remove an entry: the destroyed request still counts as the fourth.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].Url, first.Url);
  EXPECT_EQ(sent[0].Headers, first.Headers);
  EXPECT_EQ(sent[0].Body, "body");
  EXPECT_EQ(sent[0].TimeoutSeconds, 7.5);
  EXPECT_EQ(sent[1].Method, "GET");
  EXPECT_FALSE(sent[2].Disposed);
  EXPECT_TRUE(sent[3].Disposed);
}

}  // namespace
}  // namespace QuarnHalvane::Server
