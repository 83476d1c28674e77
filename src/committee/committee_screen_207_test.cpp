/*
 * Checks the precedence of the screen states, the exact status lines in both languages and the
 * rule for drawing replies. The main test walks a table: each row's flags go through State, and
 * the state that comes back is fed to Message, so a wrong state also shows up as wrong text. The
 * other two tests cover numbers outside the enum and the four possible inputs of MayReturn.
 */
#include "committee/committee_screen_207.h"

#include <gtest/gtest.h>

#include <string_view>

namespace QuarnHalvane::Committee {
namespace {

using S = CommitteeScreenState207;

// Table rows fill this by position, so the member order is part of every row. Swapping two members
// would still compile and silently change what the rows test.
struct Flags {
  bool unlocked = true, local = false, configured = true, loading = false, busy = false, error = false,
       verified = false, hasDay = false;
};

struct StateCase {
  const char* name;
  Flags flags;
  S expected;
  std::string_view english;
  std::string_view turkish;
};

TEST(CommitteeScreen207, StateAndStatusLineOfEveryGateCombination) {
  // Rows about precedence also set flags that State tests later, to prove that the earlier gate
  // wins: the Loading row has busy, error, verified and hasDay true as well.
  const StateCase cases[] = {
      {"locked whatever else holds",
       {false, true, true, true, true, true, true, true},
       S::Locked,
       "Requires Command Centre level 5 and completed prologue.",
       "Komuta Merkezi 5. seviye ve tamamlanmış eğitim gerekli."},
      {"local wins over every connection state",
       {true, true, false, true, true, true, false, false},
       S::Local,
       "Local test progress",
       "Yerel deneme ilerlemesi"},
      {"no configured client",
       {true, false, false, true, true, true, true, true},
       S::Disconnected,
       "Connect your account to view shared event progress.",
       "Ortak etkinlik ilerlemesini görmek için hesabına bağlan."},
      {"loading wins over an error",
       {true, false, true, true, true, true, true, true},
       S::Loading,
       "An event request is in progress…",
       "Etkinlik isteği sürüyor…"},
      {"an error wins over verified data",
       {true, false, true, false, false, true, true, true},
       S::Failed,
       "Event progress could not be verified. Retry when connected.",
       "Etkinlik ilerlemesi doğrulanamadı. Bağlantını kontrol edip yeniden dene."},
      {"verified for today",
       {true, false, true, false, true, false, true, true},
       S::Ready,
       "Server-confirmed event progress",
       "Sunucuda doğrulanmış etkinlik ilerlemesi"},
      {"verified without today, client busy",
       {true, false, true, false, true, false, true, false},
       S::Waiting,
       "Waiting for the current account operation to finish.",
       "Devam eden hesap işleminin tamamlanması bekleniyor."},
      {"verified without today, client idle",
       {true, false, true, false, false, false, true, false},
       S::Unavailable,
       "Current event data has not been verified.",
       "Güncel etkinlik bilgisi henüz doğrulanmadı."},
      {"today without verification",
       {true, false, true, false, false, false, false, true},
       S::Unavailable,
       "Current event data has not been verified.",
       "Güncel etkinlik bilgisi henüz doğrulanmadı."},
  };
  for (const StateCase& c : cases) {
    // A failed EXPECT does not end the loop, so the row's name is attached to tell which case
    // broke.
    SCOPED_TRACE(c.name);
    const Flags& f = c.flags;
    // State does not read the argument after busy, so 12345 has no influence on the expected
    // states.
    const S state = CommitteeScreen207::State(f.unlocked, f.local, f.configured, f.loading, f.busy, 12345, f.error,
                                              f.verified, f.hasDay);
    EXPECT_EQ(state, c.expected);
    EXPECT_EQ(CommitteeScreen207::Message(state, true), c.english);
    EXPECT_EQ(CommitteeScreen207::Message(state, false), c.turkish);
  }
}

TEST(CommitteeScreen207, AValueOutsideTheStatesReadsAsServerConfirmed) {
  // The enum has a fixed int32_t base, so casting 42 or -1 to it is well defined. Neither matches
  // a case in Message, and both reach its final return.
  EXPECT_EQ(CommitteeScreen207::Message(static_cast<S>(42), true), "Server-confirmed event progress");
  EXPECT_EQ(CommitteeScreen207::Message(static_cast<S>(-1), false), "Sunucuda doğrulanmış etkinlik ilerlemesi");
}

TEST(CommitteeScreen207, AReplyReturnsOnlyToTheSameScreenInTheSameSession) {
  EXPECT_TRUE(CommitteeScreen207::MayReturn(true, true));
  EXPECT_FALSE(CommitteeScreen207::MayReturn(true, false));
  EXPECT_FALSE(CommitteeScreen207::MayReturn(false, true));
  EXPECT_FALSE(CommitteeScreen207::MayReturn(false, false));
}

}  // namespace
}  // namespace QuarnHalvane::Committee
