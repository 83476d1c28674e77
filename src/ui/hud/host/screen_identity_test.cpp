/*
 * Checks that a captured identity holds while nothing changes and goes stale when the sheet,
 * session, client, player or credential generation does. The fixture builds a canvas and a context
 * with a fake client; one test applies a table of changes to a bound and an unbound identity, the
 * other covers a context without a client. The table's loop puts the shared fixture state back
 * before each case, so the cases don't depend on their order.
 */
#include "ui/hud/host/screen_identity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::UI {
namespace {

// The identity only compares sessions by address: two distinct objects stand for two sessions.
struct SessionStandIns {
  // These bytes serve as addresses only: nothing may read through the pointers, as no GameSession
  // is constructed here.
  alignas(8) unsigned char first[8]{};
  alignas(8) unsigned char second[8]{};
  Session::GameSession* First() { return reinterpret_cast<Session::GameSession*>(first); }
  Session::GameSession* Second() { return reinterpret_cast<Session::GameSession*>(second); }
};

class ScreenIdentityTest : public ::testing::Test {
 protected:
  ScreenIdentityTest() : context(state) {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    auto* root = Engine::GameObject::Create("Hud");
    root->AddComponent<Engine::UI::Canvas>();
    context.SetSafe(&Engine::UI::RectTransform::Require(*root));
    client.connection.PlayerId = "p-1";
    client.credentialGeneration = 4;
    context.SetSession(sessions.First());
    context.SetRemote(&client);
  }

  Testing::FrameDriver frames;  // the engine runtime, made first
  // Members are built in this order and destroyed in reverse, so the state exists before the
  // context constructed from it and outlives it.
  HudProcessState state;
  HudContext context;
  SessionStandIns sessions;
  Testing::FakeArenaRemoteClient client;
  Testing::FakeArenaRemoteClient otherClient;
};

TEST_F(ScreenIdentityTest, AnyChangeOfSheetSessionClientPlayerOrCredentialMakesItStale) {
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool current;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, true},
      {"the sheet replaced", [this] { context.Sheets().OpenSheet("B"); }, false},
      {"the sheet closed", [this] { context.Sheets().CloseSheet(); }, false},
      {"another session", [this] { context.SetSession(sessions.Second()); }, false},
      {"no session", [this] { context.SetSession(nullptr); }, false},
      {"another client", [this] { context.SetRemote(&otherClient); }, false},
      {"signed out of the client", [this] { context.SetRemote(nullptr); }, false},
      {"another player", [this] { client.connection.PlayerId = "p-2"; }, false},
      {"a new token", [this] { client.credentialGeneration = 5; }, false},
  };
  for (const Case& c : cases) {
    client.connection.PlayerId = "p-1";
    client.credentialGeneration = 4;
    context.SetSession(sessions.First());
    context.SetRemote(&client);
    SheetScope* scope = context.Sheets().OpenSheet("A");
    ASSERT_NE(scope, nullptr);
    const ScreenIdentity bound = ScreenIdentity::Capture(context, *scope);
    // Both are taken before the change and from the same context, so they differ only in the sheet
    // binding.
    const ScreenIdentity unbound = ScreenIdentity::Capture(context);
    c.apply();
    EXPECT_EQ(bound.Current(context), c.current) << c.change;
    // Without a sheet only the sheet's changes pass.
    const bool sheetChange = std::string(c.change).find("sheet") != std::string::npos;
    // For `the sheet closed` the bound identity is stale but the unbound one still holds, so false
    // || true expects true; for `another player` both are stale.
    EXPECT_EQ(unbound.Current(context), c.current || sheetChange) << c.change;
  }
}

// With no client, Capture leaves the player id empty, and Current returns true once session and
// client match, without reading a client field.
TEST_F(ScreenIdentityTest, OfflineTheSessionAloneDecidesAndTheTokenIsNeverKept) {
  context.SetRemote(nullptr);
  const ScreenIdentity offline = ScreenIdentity::Capture(context);
  EXPECT_TRUE(offline.Current(context));
  EXPECT_TRUE(offline.playerId.empty());
  context.SetRemote(&client);  // signing in makes an offline drawing stale
  EXPECT_FALSE(offline.Current(context));
}

}  // namespace
}  // namespace QuarnHalvane::UI
