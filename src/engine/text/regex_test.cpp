/*
 * Runs small patterns through Regex and checks the spans, the case option and the two ways a
 * search can end without a result: a pattern that did not compile and a time limit that was hit.
 */
#include "engine/text/regex.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// Turns matches into pairs, which have the equality that Match lacks.
std::vector<std::pair<size_t, size_t>> Spans(const Regex::FindResult& found) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (const Regex::Match& match : found.matches) spans.emplace_back(match.start, match.end);
  return spans;
}

TEST(RegexTest, FindsEveryMatchInUtf16Units) {
  const Regex regex("(?<![\\p{L}])ab+(?![\\p{L}])", {});
  ASSERT_TRUE(regex.Valid());
  // The emoji before the second match is two units.
  const Regex::FindResult found = regex.FindAll(u"ab xab \U0001F600abbb abx");
  EXPECT_EQ(found.outcome, Regex::Outcome::Ok);
  using Spans_ = std::vector<std::pair<size_t, size_t>>;
  // The look-arounds reject "xab" and "abx". The emoji takes units 7 and 8, so "abbb" covers 9 up
  // to 13.
  EXPECT_EQ(Spans(found), (Spans_{{0, 2}, {9, 13}}));
}

TEST(RegexTest, CaseInsensitiveOnlyWhenAsked) {
  EXPECT_TRUE(Regex("abc", {}).FindAll(u"ABC").matches.empty());
  EXPECT_EQ(Regex("abc", {true, 0}).FindAll(u"xABC").matches.size(), 1u);
}

TEST(RegexTest, BrokenPatternIsUnusable) {
  const Regex regex("a(b", {});
  EXPECT_FALSE(regex.Valid());
  EXPECT_FALSE(regex.Error().empty());
  EXPECT_EQ(regex.FindAll(u"ab").outcome, Regex::Outcome::Failed);
}

TEST(RegexTest, TimeLimitEndsARunawayMatch) {
  // The nested repeats can split 40 letters in exponentially many ways, and the final "b" makes
  // every one fail.
  const Regex regex("(a+)+$", {false, 1});
  const Regex::FindResult found = regex.FindAll(std::u16string(40, u'a') + u"b");
  EXPECT_EQ(found.outcome, Regex::Outcome::TimedOut);
  EXPECT_TRUE(found.matches.empty());
}

}  // namespace
}  // namespace Engine
