/*
 * Checks that a failure's title is shown only to the identity that recorded it and only for the
 * same error text. Each row records "boom" as seen by one fixed identity, then asks for the badge
 * with an error and identity of its own, in both languages. Rows that differ in a single part of
 * the identity must all fall back to the neutral notice. The second test fixes the wording of the
 * unconfirmed notices.
 */
#include "ui/screens/world/frontier_failure_record_208.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QuarnHalvane::UI {
namespace {

using Kind = FrontierFailure208;

// The defaults for server and profile let a row name just the part it changes.
FrontierFailureContext208 Identity(const void* session, std::string player, int64_t generation,
                                   std::string address = "https://world.example", std::string profile = "main") {
  return {session, std::move(player), std::move(address), std::move(profile), generation};
}

TEST(FrontierFailureRecord208Test, TheBadgeBelongsToTheIdentityThatSawTheFailure) {
  // Two separate objects with equal values: the session is compared by address, so only their
  // different addresses matter.
  const int sessionA = 0;
  const int sessionB = 0;
  const FrontierFailureContext208 seen = Identity(&sessionA, "p1", 3);
  struct Case {
    const char* what;
    Kind kind;
    std::optional<std::string> homeError;
    FrontierFailureContext208 current;
    const char* english;
    const char* turkish;
  };
  // A Notice gives the same text as a mismatch, so the mismatch rows use Connection or Rejected,
  // whose own titles would reveal a wrong match.
  const Case cases[] = {
      {"connection lost, same identity", Kind::Connection, "boom", seen, "Connection lost", "Bağlantı kesildi"},
      {"rejected", Kind::Rejected, "boom", seen, "Action rejected", "İşlem reddedildi"},
      {"unconfirmed", Kind::Unconfirmed, "boom", seen, "Result unconfirmed", "Sonuç doğrulanamadı"},
      {"a notice", Kind::Notice, "boom", seen, "Action notice", "İşlem bildirimi"},
      {"signed in again: the credentials moved on", Kind::Connection, "boom", Identity(&sessionA, "p1", 4),
       "Action notice", "İşlem bildirimi"},
      {"another player", Kind::Rejected, "boom", Identity(&sessionA, "p2", 3), "Action notice", "İşlem bildirimi"},
      {"another session object", Kind::Rejected, "boom", Identity(&sessionB, "p1", 3), "Action notice",
       "İşlem bildirimi"},
      {"another server", Kind::Rejected, "boom", Identity(&sessionA, "p1", 3, "https://other.example"), "Action notice",
       "İşlem bildirimi"},
      {"another link profile", Kind::Rejected, "boom", Identity(&sessionA, "p1", 3, "https://world.example", "alt"),
       "Action notice", "İşlem bildirimi"},
      {"a later error text", Kind::Rejected, "other", seen, "Action notice", "İşlem bildirimi"},
      {"no error at all", Kind::Rejected, std::nullopt, seen, "Action notice", "İşlem bildirimi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontierFailureRecord208 record;
    // Record hands back the stored message, which the caller can then show as the error.
    EXPECT_EQ(record.Record("boom", c.kind, seen), "boom");
    EXPECT_EQ(record.Badge(c.homeError, c.current, true), c.english);
    EXPECT_EQ(record.Badge(c.homeError, c.current, false), c.turkish);
  }
  // Nothing recorded yet: an error of the same text still reads as a plain notice.
  FrontierFailureRecord208 empty;
  // The empty error equals the new record's empty message and both contexts are defaults, so the
  // comparisons alone would match; the `recorded` flag is still false.
  EXPECT_EQ(empty.Badge(std::string(), FrontierFailureContext208{}, true), "Action notice");
}

TEST(FrontierFailureRecord208Test, UnconfirmedNotices) {
  // The first flag changes just the opening sentence; the advice to refresh is the same in both
  // cases.
  EXPECT_EQ(FrontierFailureRecord208::UnconfirmedNotice208(true, true),
            "Could not reach the server. Action and fee status are unconfirmed; refresh to check.");
  EXPECT_EQ(FrontierFailureRecord208::UnconfirmedNotice208(false, true),
            "The server response could not be confirmed. Action and fee status are unconfirmed; refresh to check.");
  EXPECT_EQ(FrontierFailureRecord208::UnconfirmedNotice208(true, false),
            "Sunucuya ulaşılamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.");
  EXPECT_EQ(FrontierFailureRecord208::UnconfirmedNotice208(false, false),
            "Sunucu yanıtı doğrulanamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.");
}

}  // namespace
}  // namespace QuarnHalvane::UI
