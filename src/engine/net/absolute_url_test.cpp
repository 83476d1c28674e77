/*
 * Drives AbsoluteUrl::Parse with literal texts and compares what comes back, part by part, with
 * the expected values. Accepted texts sit in tables that run through one loop; one such table also
 * goes through ToString and Parse again to show that writing loses nothing. Refused texts have a
 * table of their own, where the one thing checked is that no value comes back. The tests share no
 * state, so their order does not matter.
 */
#include "engine/net/absolute_url.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Net {
namespace {

using Kind = AbsoluteUrl::HostKind;

// One accepted text and the parts it must give. Port holds the scheme's default when the text
// writes none, and -1 for ftp, which has no default here.
struct ReadCase {
  const char* Text;
  const char* Scheme;
  const char* Host;
  Kind HostKind;
  int32_t Port;
  const char* Path;
};

TEST(AbsoluteUrlTest, ReadsSchemeHostPortAndPath) {
  const ReadCase cases[] = {
      {"https://world.example", "https", "world.example", Kind::Name, 443, "/"},
      {"HTTPS://World.EXAMPLE/", "https", "world.example", Kind::Name, 443, "/"},
      {"http://10.0.0.7:8443/api/v1/", "http", "10.0.0.7", Kind::IPv4, 8443, "/api/v1/"},
      {"http://host_1.internal-x", "http", "host_1.internal-x", Kind::Name, 80, "/"},
      {"wss://a.b:443", "wss", "a.b", Kind::Name, 443, "/"},
      {"ws://a.b/x", "ws", "a.b", Kind::Name, 80, "/x"},
      {"ftp://files.example/pub", "ftp", "files.example", Kind::Name, -1, "/pub"},
      {"https://255.255.255.255:65535", "https", "255.255.255.255", Kind::IPv4, 65535, "/"},
      {"https://0.0.0.0", "https", "0.0.0.0", Kind::IPv4, 443, "/"},
      {"https://[::1]:8443/", "https", "::1", Kind::IPv6, 8443, "/"},
      {"https://[FE80::a:1]", "https", "fe80::a:1", Kind::IPv6, 443, "/"},
      {"https://[1:2:3:4:5:6:7:8]", "https", "1:2:3:4:5:6:7:8", Kind::IPv6, 443, "/"},
      {"https://[::ffff:192.168.0.1]", "https", "::ffff:192.168.0.1", Kind::IPv6, 443, "/"},
      {"https://1.2.example", "https", "1.2.example", Kind::Name, 443, "/"},
      {"https://h/a%20b/~c", "https", "h", Kind::Name, 443, "/a%20b/~c"},
      {"https://h//x", "https", "h", Kind::Name, 443, "//x"},
  };
  // No row carries user info, a query or a fragment, so one loop can expect all three to be
  // absent.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto url = AbsoluteUrl::Parse(c.Text);
    // Fatal, because the lines after it read through the optional; a row that does not parse ends
    // the test and leaves later rows unread.
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->Scheme, c.Scheme);
    EXPECT_EQ(url->Host, c.Host);
    EXPECT_EQ(url->Kind, c.HostKind);
    EXPECT_EQ(url->Port, c.Port);
    EXPECT_EQ(url->Path, c.Path);
    EXPECT_FALSE(url->UserInfo.has_value());
    EXPECT_FALSE(url->Query.has_value());
    EXPECT_FALSE(url->Fragment.has_value());
  }
}

TEST(AbsoluteUrlTest, KeepsUserInfoQueryAndFragmentApartFromTheirAbsence) {
  // The first '?' ends the path and the first '#' ends the query, so the later '/' and '?' are
  // plain characters of the part they stand in.
  const auto full = AbsoluteUrl::Parse("https://op:pw@h.example:444/p?a=1&b=/?#top?x/");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->UserInfo, "op:pw");
  EXPECT_EQ(full->Host, "h.example");
  EXPECT_EQ(full->Port, 444);
  EXPECT_TRUE(full->PortWritten);
  EXPECT_EQ(full->Path, "/p");
  EXPECT_EQ(full->Query, "a=1&b=/?");
  EXPECT_EQ(full->Fragment, "top?x/");

  // A bare '@', '?' or '#' is there, only empty.
  const auto bare = AbsoluteUrl::Parse("https://@h?#");
  ASSERT_TRUE(bare.has_value());
  // An absent optional never equals a string, so comparing with "" also proves that the part is
  // present.
  EXPECT_EQ(bare->UserInfo, "");
  EXPECT_EQ(bare->Query, "");
  EXPECT_EQ(bare->Fragment, "");
  EXPECT_EQ(bare->Path, "/");
  EXPECT_FALSE(bare->PortWritten);

  const auto ipv4 = AbsoluteUrl::Parse("https://192.168.1.20:8443");
  ASSERT_TRUE(ipv4.has_value());
  EXPECT_EQ(ipv4->Ipv4, (std::array<std::uint8_t, 4>{192, 168, 1, 20}));
}

TEST(AbsoluteUrlTest, WritesTextThatReadsBackAsTheSameAddress) {
  struct Case {
    const char* Text;
    const char* Written;
  };
  // User info and path keep their case while scheme and host lose theirs, and :443 stays because
  // it was written, though it is the https default.
  const Case cases[] = {
      {"HTTPS://Op:PW@Game.Example:444/a/B?q=1#f", "https://Op:PW@game.example:444/a/B?q=1#f"},
      {"https://h.example", "https://h.example/"},
      {"https://h.example:443/x", "https://h.example:443/x"},
      {"https://[::1]:8443/p?", "https://[::1]:8443/p?"},
      {"https://@h#", "https://@h/#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto url = AbsoluteUrl::Parse(c.Text);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->ToString(), c.Written);
    // Compares whole values through the defaulted operator==, so PortWritten has to survive the
    // round trip as well as Port.
    EXPECT_EQ(AbsoluteUrl::Parse(url->ToString()), url);
  }
}

TEST(AbsoluteUrlTest, RefusesWhatAnotherReaderCouldReadOtherwise) {
  // Many rows are near misses of accepted texts. For example, 65536 is one past the last port,
  // seven IPv6 groups without "::" are one short, and "%2e%2E" stands for "..", so it counts as a
  // dot segment even though it is escaped.
  const char* refused[] = {
      "",
      "world.example",
      "/relative/path",
      "https:world.example",
      "https:/world.example",
      "1https://h",
      "ht tp://h",
      "https://",
      "https:///path",
      "https://h ost",
      "https://h/a b",
      " https://h",
      "https://h\t",
      "https://h/\x01",
      "https://h\\x",
      "https:\\\\h",
      "https://h/\x7f",
      "https://h\xc3\xa9.example",
      "https://h/<x>",
      "https://h/{x}",
      "https://h/a|b",
      "https://h/`x`",
      "https://h/\"x\"",
      "https://h/^",
      "https://h/%",
      "https://h/%4",
      "https://h/%zz",
      "https://h%41",
      "https://h#a#b",
      "https://h/[x]",
      "https://a@b@h",
      "https://us er@h",
      "https://h:",
      "https://h:0",
      "https://h:08443",
      "https://h:65536",
      "https://h:-1",
      "https://h:8a",
      "https://h:1:2",
      "https://010.1.1.1",
      "https://10.1",
      "https://10.0.0.256",
      "https://10.0.0.1.",
      "https://1.2.3.4.5",
      "https://10..0.1",
      "https://0x0a.0.0.1",
      "https://example.0x1f",
      "https://example.123",
      "https://4294967295",
      "https://.example",
      "https://example.",
      "https://exa..mple",
      "https://ex!ample",
      "https://[::1",
      "https://[::1]x",
      "https://[1:2:3:4:5:6:7:8:9]",
      "https://[1:2:3:4:5:6:7]",
      "https://[1::2::3]",
      "https://[:::1]",
      "https://[12345::]",
      "https://[fe80::1%25eth0]",
      "https://[v1.x]",
      "https://[::ffff:010.0.0.1]",
      "https://::1",
      "https://h/./x",
      "https://h/a/../b",
      "https://h/..",
      "https://h/%2e%2E/x",
      "https://h/.%2e",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(AbsoluteUrl::Parse(text).has_value());
  }
}

TEST(AbsoluteUrlTest, DefaultPortsFollowTheSchemeIgnoringCase) {
  EXPECT_EQ(AbsoluteUrl::DefaultPort("HTTPS"), 443);
  EXPECT_EQ(AbsoluteUrl::DefaultPort("http"), 80);
  EXPECT_EQ(AbsoluteUrl::DefaultPort("gopher"), -1);
  // A written port that equals the default still counts as written.
  const auto url = AbsoluteUrl::Parse("https://h:443");
  ASSERT_TRUE(url.has_value());
  EXPECT_TRUE(url->PortWritten);
  // The braces fill the members in the order they are declared, so a member added or moved in
  // AbsoluteUrl shifts these values; true is PortWritten.
  EXPECT_EQ(*url,
            (AbsoluteUrl{"https", std::nullopt, "h", Kind::Name, {}, 443, true, "/", std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace Engine::Net
