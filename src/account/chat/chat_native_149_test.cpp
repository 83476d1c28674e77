/*
 * Drives ChatNative149 through a recording fake bridge: drawing, colour packing, the compose and
 * translate routines, and the keyboard's height. The fixture puts the fake in place before a test
 * and runs routines on a host behaviour; a test then queues replies, steps frames by hand and
 * counts what reached the callback and the bridge. `open` is the valid() condition of both
 * routines, so clearing it stands for the overlay closing. The bridge in use is static state that
 * outlives a test, which is why SetUp sets it each time.
 */
#include "account/chat/chat_native_149.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/pixel_texture.h"
#include "testing/fake_chat_bridge.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::Account {
namespace {

using Testing::FakeChatBridge;

// Owns the started routines, so a test can also stop one from outside through it.
class RoutineHost final : public Engine::Behaviour {};

// Calls are counted apart from the values because an empty text is a real result, and because a
// second call with the same values would otherwise go unseen.
struct Done {
  int calls = 0;
  std::string status;
  std::string text;
};

class ChatNative149Test : public ::testing::Test {
 protected:
  void SetUp() override { ChatNative149::SetBridge(bridge); }

  Engine::RoutineHandle Start(Engine::Routine routine) { return host->StartRoutine(std::move(routine)); }

  // The record is captured by reference, so it must outlive the routine's last step. The same
  // holds for TranslateInto.
  Engine::Routine ComposeInto(Done& done, bool english = true) {
    return ChatNative149::Compose(
        "draft text", english,
        [&done](const std::string& text) {
          ++done.calls;
          done.text = text;
        },
        [this] { return open; });
  }

  Engine::Routine TranslateInto(Done& done) {
    return ChatNative149::Translate(
        "merhaba", "en", true,
        [&done](const std::string& status, const std::string& text) {
          ++done.calls;
          done.status = status;
          done.text = text;
        },
        [this] { return open; });
  }

  Testing::FrameDriver frames;
  // Shared with ChatNative149, so the test can read the recorded calls. A test that puts a new
  // fake here must pass it to SetBridge as well, or the routines keep talking to the old one.
  std::shared_ptr<FakeChatBridge> bridge = std::make_shared<FakeChatBridge>();
  RoutineHost* host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
  bool open = true;
};

TEST_F(ChatNative149Test, DesktopBridgeIsUnsupportedAndDoesTheDesktopThing) {
  ChatNative149::SetBridge(nullptr);
  EXPECT_FALSE(ChatNative149::Supported());
  EXPECT_FALSE(ChatNative149::Render("hi", 100, 28, {1, 1, 1, 1}, 0));
  // The engine's 120 is not used: it stands in when a phone fails to measure, not on the desktop.
  EXPECT_EQ(ChatNative149::KeyboardHeight(844, 120), 0);

  Done translated;
  const Engine::RoutineHandle translation = Start(TranslateInto(translated));
  EXPECT_EQ(translated.calls, 1);  // at once, before any frame
  EXPECT_EQ(translated.status, "unsupported");
  EXPECT_EQ(translated.text, "merhaba");
  EXPECT_FALSE(translation.IsRunning());

  Done composed;
  const Engine::RoutineHandle compose = Start(ComposeInto(composed));
  // The routine ends inside StartRoutine, with no reply to wait for; the frame below shows that
  // nothing follows later.
  EXPECT_FALSE(compose.IsRunning());
  frames.Step();
  EXPECT_EQ(composed.calls, 0);
}

TEST_F(ChatNative149Test, RenderPacksTheColourAndDecodesThePicture) {
  const struct {
    Engine::Color color;
    uint32_t packed;
  } cases[] = {
      {{1, 0, 0, 1}, 0xFFFF0000u},
      {{0, 0.5f, 0.2f, 1}, 0xFF008033u},  // 127.5 rounds to the even 128
      {{-1, 2, 0, 0.25f}, 0x4000FF00u},   // clamped; 63.75 rounds to 64
      {{0.1f, 0.1f, 0.1f, 0}, 0x001A1A1Au},
  };
  // The packed value is signed and negative whenever alpha is 0.5 or more, so it is compared as
  // unsigned. In the last row 0.1 gives 25.5, which goes to 26 (0x1A).
  for (const auto& c : cases) EXPECT_EQ(static_cast<uint32_t>(ChatNative149::PackColor(c.color)), c.packed);

  const std::optional<ChatPicture> picture = ChatNative149::Render("selam", 120, 28, {1, 0, 0, 1}, 2);
  ASSERT_TRUE(picture);
  ASSERT_EQ(bridge->renders.size(), 1u);
  EXPECT_EQ(bridge->renders[0].text, "selam");
  EXPECT_EQ(bridge->renders[0].width, 120);
  EXPECT_EQ(bridge->renders[0].fontSize, 28);
  EXPECT_EQ(static_cast<uint32_t>(bridge->renders[0].color), 0xFFFF0000u);
  EXPECT_EQ(bridge->renders[0].alignment, 2);
  EXPECT_EQ(picture->width, 120);
  EXPECT_EQ(picture->height, 35);
  const Engine::UI::PixelTexture* pixels = Engine::UI::PixelTextures::Find(picture->texture);
  ASSERT_NE(pixels, nullptr);
  EXPECT_FALSE(pixels->mipmaps);
  ASSERT_EQ(pixels->rgba.size(), 120u * 35u * 4u);
  // The texture's bytes run red, green, blue, alpha, while the packed colour has alpha in its high
  // byte; pure red shows whether the order was converted.
  EXPECT_EQ(std::vector<uint8_t>(pixels->rgba.begin(), pixels->rgba.begin() + 4),
            (std::vector<uint8_t>{255, 0, 0, 255}));
  // The receiver holds the texture, so the test must remove it.
  Engine::UI::PixelTextures::Remove(picture->texture);

  bridge->renderUndecodable = true;
  EXPECT_FALSE(ChatNative149::Render("selam", 120, 28, {1, 1, 1, 1}, 0));
  // Cleared first, so that the next refusal can only come from the raised call.
  bridge->renderUndecodable = false;
  bridge->raiseOnRender = true;
  EXPECT_FALSE(ChatNative149::Render("selam", 120, 28, {1, 1, 1, 1}, 0));
}

TEST_F(ChatNative149Test, ComposeCallsDoneOnceOnADraftAndClosesTheDialog) {
  Done done;
  const Engine::RoutineHandle routine = Start(ComposeInto(done, false));
  ASSERT_EQ(bridge->composes.size(), 1u);
  EXPECT_EQ(bridge->composes[0].draft, "draft text");
  EXPECT_EQ(bridge->composes[0].hint, "Mesaj \u00B7 en fazla 240 karakter");
  EXPECT_EQ(bridge->composes[0].doneCaption, "Tamam");
  EXPECT_EQ(bridge->composes[0].cancelCaption, "Vazge\u00E7");
  frames.StepFrames(5);
  EXPECT_TRUE(routine.IsRunning());  // no time limit

  bridge->ReplyFromThread("draft", "edited");
  bridge->ReplyFromThread("draft", "again");  // read by no one
  EXPECT_EQ(done.calls, 0);                   // taken off on the main thread only
  frames.Step();
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.text, "edited");
  // The dialog is closed after a confirmation too, not only when the wait is given up.
  EXPECT_EQ(bridge->cancelComposerCalls, 1);
  EXPECT_FALSE(routine.IsRunning());
  // The second reply is still queued here; further frames must not deliver it.
  frames.StepFrames(3);
  EXPECT_EQ(done.calls, 1);

  Done english;
  Start(ComposeInto(english, true));
  // Index 1, because the first dialog was recorded on the same fake. No frame is needed: the call
  // is made while the routine starts.
  EXPECT_EQ(bridge->composes[1].hint, "Message \u00B7 up to 240 characters");
  EXPECT_EQ(bridge->composes[1].doneCaption, "Done");
  EXPECT_EQ(bridge->composes[1].cancelCaption, "Cancel");
}

TEST_F(ChatNative149Test, ComposeLeavesTheInputAloneOtherwise) {
  const struct {
    const char* name;
    bool raiseOnCompose;
    const char* status;  // the reply, none when the overlay closes instead
    int cancelComposerCalls;
  } cases[] = {
      {"cancelled", false, "cancel", 1},
      {"error", false, "error", 1},
      {"overlay closed", false, nullptr, 1},
      {"the call raised", true, nullptr, 0},
  };
  for (const auto& c : cases) {
    // A fresh fake for each row, so the cancel count starts at zero.
    bridge = std::make_shared<FakeChatBridge>();
    bridge->raiseOnCompose = c.raiseOnCompose;
    bridge->raiseOnCancelComposer = true;  // ignored
    ChatNative149::SetBridge(bridge);
    open = true;
    Done done;
    const Engine::RoutineHandle routine = Start(ComposeInto(done));
    frames.Step();
    if (c.status)
      bridge->ReplyFromThread(c.status, "text");
    else
      open = false;
    frames.StepFrames(2);
    // Comes after the routine has ended, so nobody may act on it even though it is a confirmed
    // draft.
    if (!c.status) bridge->ReplyFromThread("draft", "late");
    frames.StepFrames(2);
    EXPECT_EQ(done.calls, 0) << c.name;
    EXPECT_FALSE(routine.IsRunning()) << c.name;
    // One close for each dialog that opened, even though closing raises, and none when opening
    // itself raised.
    EXPECT_EQ(bridge->cancelComposerCalls, c.cancelComposerCalls) << c.name;
  }
}

TEST_F(ChatNative149Test, ComposeStoppedFromOutsideClosesTheDialog) {
  Done done;
  const Engine::RoutineHandle routine = Start(ComposeInto(done));
  frames.Step();
  host->StopRoutine(routine);
  // Already counted without another frame: a stopped routine is not resumed, so the closing has to
  // happen as it is torn down and not in a step after its wait.
  EXPECT_EQ(bridge->cancelComposerCalls, 1);
  EXPECT_EQ(done.calls, 0);
}

TEST_F(ChatNative149Test, TranslatePassesTheReplyOnAndCancelsItsRequest) {
  // The status is handed on word for word, so failures such as "wifi" and "busy" take the same
  // path as "ok".
  for (const char* status : {"ok", "wifi", "error", "busy"}) {
    bridge = std::make_shared<FakeChatBridge>();
    ChatNative149::SetBridge(bridge);
    Done done;
    Start(TranslateInto(done));
    ASSERT_EQ(bridge->translations.size(), 1u);
    const FakeChatBridge::TranslateCall call = bridge->translations[0];
    EXPECT_EQ(call.requestId.size(), 32u);
    EXPECT_EQ(call.requestId.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    EXPECT_EQ(call.text, "merhaba");
    EXPECT_EQ(call.target, "en");
    EXPECT_TRUE(call.mobile);
    frames.Step();
    EXPECT_EQ(done.calls, 0);
    bridge->ReplyFromThread(status, std::string("hello ") + status);
    frames.Step();
    EXPECT_EQ(done.calls, 1) << status;
    EXPECT_EQ(done.status, status);
    EXPECT_EQ(done.text, std::string("hello ") + status);
    // The request is cancelled once under its own id even after it was answered.
    EXPECT_EQ(bridge->cancels, std::vector<std::string>{call.requestId}) << status;
  }
}

TEST_F(ChatNative149Test, TranslateGivesUpAfterTwoMinutesOfRealTime) {
  Done done;
  Start(TranslateInto(done));
  // 119 s is still inside the limit of 120. The two further steps lead to 121 s, so the test does
  // not depend on whether exactly 120 s already counts as too long.
  frames.StepFrames(119, 1.0);
  EXPECT_EQ(done.calls, 0);
  EXPECT_TRUE(bridge->cancels.empty());
  frames.StepFrames(2, 1.0);
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.status, "error");
  EXPECT_EQ(done.text, "");
  EXPECT_EQ(bridge->cancels, std::vector<std::string>{bridge->translations[0].requestId});
  bridge->ReplyFromThread("ok", "too late");
  frames.Step();
  EXPECT_EQ(done.calls, 1);
}

TEST_F(ChatNative149Test, TranslateEndsQuietlyOrWithAnErrorWhenItCannotGoOn) {
  Done stopped;
  bridge->raiseOnCancel = true;  // ignored
  Start(TranslateInto(stopped));
  frames.Step();
  open = false;
  // The flag is cleared before the reply is queued, so the next step finds both; the closed
  // overlay must win over the waiting reply.
  bridge->ReplyFromThread("ok", "unread");
  frames.Step();
  EXPECT_EQ(stopped.calls, 0);
  EXPECT_EQ(bridge->cancels.size(), 1u);

  open = true;
  bridge->raiseOnTranslate = true;
  Done failed;
  const Engine::RoutineHandle routine = Start(TranslateInto(failed));
  EXPECT_EQ(failed.calls, 1);
  EXPECT_EQ(failed.status, "error");
  EXPECT_EQ(failed.text, "");
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_EQ(bridge->cancels.size(), 1u);  // no cancel for a call that never started
}

TEST_F(ChatNative149Test, KeyboardHeightFollowsTheWindow) {
  // The older rows go by the gap below the visible window: 844 - 500 = 344 counts as a keyboard,
  // while 844 - 800 = 44 is taken for a bar and gives 0. The 612 counts only when both flags
  // before it are set. The engine's 90 appears only when measuring raised; a measured 0 stays 0.
  const struct {
    const char* name;
    ChatKeyboardWindow window;
    bool raise;
    float height;
  } cases[] = {
      {"insets show the keyboard", {30, true, true, 612, 0}, false, 612},
      {"insets without the keyboard", {33, true, false, 612, 0}, false, 0},
      {"no insets", {30, false, true, 612, 0}, false, 0},
      {"older: a tall gap", {29, false, false, 0, 500}, false, 344},
      {"older: a bar-sized gap", {29, false, false, 0, 800}, false, 0},
      {"measurement raised", {}, true, 90},
  };
  for (const auto& c : cases) {
    bridge->keyboard = c.window;
    bridge->raiseOnKeyboard = c.raise;
    EXPECT_EQ(ChatNative149::KeyboardHeight(844, 90), c.height) << c.name;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Account
