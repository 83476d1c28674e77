/*
 * Connects the chat to whichever bridge is installed, falling back to the desktop one. Text
 * drawing and keyboard height are answered at once, while composing and translating are routines
 * that hand the bridge a callback and poll it once a frame. Each routine keeps the bridge it
 * started with, checks that its caller is still valid before delivering a polled reply, and
 * cancels its request when its frame ends. Bridge errors become an empty result, a status or a
 * fallback height.
 */
#include "account/chat/chat_native_149.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/crypto/guid.h"
#include "engine/render/png_reader.h"
#include "engine/text/rounding.h"
#include "engine/ui/pixel_texture.h"

namespace QuarnHalvane::Account {
namespace {

// Guards the slot only; calls on the bridge itself are made after the lock is released.
std::mutex bridgeMutex;
std::shared_ptr<ChatBridge>& BridgeSlot() {
  static std::shared_ptr<ChatBridge> bridge;
  return bridge;
}

// NaN becomes 0 because clamp would let it through to the integer conversion. Halves go to the
// even neighbour: 0.5 gives 127.5, which becomes 128.
uint32_t Channel(float value) {
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1.0);
  return static_cast<uint32_t>(Engine::RoundHalfToEven(clamped * 255.0));
}

double RealNow() { return Engine::Runtime::Current().Time().RealtimeSinceStartup(); }

// The phone's exceptions are caught outside the routines' frames: a call that raised is false.
template <class F>
bool Call(F&& call) {
  // Only ChatBridgeError turns into false; any other exception still propagates.
  try {
    call();
    return true;
  } catch (const ChatBridgeError&) {
    return false;
  }
}

// Runs when the routine ends however it ends, its frame destroyed by a stop included.
template <class F>
class OnExit {
 public:
  explicit OnExit(F action) : action(std::move(action)) {}
  ~OnExit() { action(); }
  // A copy would run the action a second time.
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F action;
};

}  // namespace

// Routines already running hold their own reference to the earlier bridge, so a swap affects later
// calls only. Setting null makes the next lookup install the desktop bridge.
void ChatNative149::SetBridge(std::shared_ptr<ChatBridge> bridge) {
  std::lock_guard lock(bridgeMutex);
  BridgeSlot() = std::move(bridge);
}

std::shared_ptr<ChatBridge> ChatNative149::CurrentBridge() {
  std::lock_guard lock(bridgeMutex);
  if (!BridgeSlot()) BridgeSlot() = std::make_shared<DesktopChatBridge>();
  return BridgeSlot();
}

bool ChatNative149::Supported() { return CurrentBridge()->Supported(); }

// Puts alpha in the high byte, then red, green and blue. Opaque red is 0xFFFF0000, which reads as
// -65536 once signed.
int32_t ChatNative149::PackColor(Engine::Color color) {
  const uint32_t packed = Channel(color.a) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
  return static_cast<int32_t>(packed);
}

// Gives no picture when the bridge is unsupported, raises, or returns bytes that don't decode to a
// non-empty image, so callers need one fallback for all of these.
std::optional<ChatPicture> ChatNative149::Render(const std::string& text, int width, float fontSize,
                                                 Engine::Color color, int alignment) {
  const std::shared_ptr<ChatBridge> bridge = CurrentBridge();
  if (!bridge->Supported()) return std::nullopt;
  std::string bytes;
  try {
    bytes = bridge->Render(text, width, fontSize, PackColor(color), alignment);
  } catch (const ChatBridgeError&) {
    return std::nullopt;
  }
  Engine::PngReadResult decoded = Engine::DecodePng(bytes, "chat text");
  if (!decoded.ok || decoded.image.width <= 0 || decoded.image.height <= 0) return std::nullopt;
  Engine::UI::PixelTexture texture;
  texture.name = "ChatNativeText";
  texture.width = decoded.image.width;
  texture.height = decoded.image.height;
  texture.rgba = std::move(decoded.image.rgba);
  texture.mipmaps = false;
  texture.readable = false;
  ChatPicture picture;
  picture.width = texture.width;
  picture.height = texture.height;
  picture.texture = Engine::UI::PixelTextures::Add(std::move(texture));
  return picture;
}

namespace {

// The routines are member coroutines of a state each frame owns: Clang 14 fails to build free
// coroutines under the fuzzing build's instrumentation.
struct ComposeRun {
  std::string draft;
  bool english = false;
  std::function<void(const std::string&)> done;
  std::function<bool()> valid;

  Engine::Routine Run(std::shared_ptr<ComposeRun> self);
};

// The unnamed parameter lives in the coroutine frame and keeps this object alive, so the members
// stay usable after each suspension.
Engine::Routine ComposeRun::Run(std::shared_ptr<ComposeRun>) {
  const std::shared_ptr<ChatBridge> bridge = ChatNative149::CurrentBridge();
  if (!bridge->Supported()) co_return;
  auto callback = std::make_shared<ChatCallback>();
  const bool opened = Call([&] {
    bridge->Compose(draft, english ? "Message \u00B7 up to 240 characters" : "Mesaj \u00B7 en fazla 240 karakter",
                    english ? "Done" : "Tamam", english ? "Cancel" : "Vazge\u00E7", callback);
  });
  if (!opened) co_return;
  // Holds the bridge by value, so the dialog is closed on the bridge that opened it. Call matters
  // here because this runs in a destructor, where an escaping exception would end the program.
  const auto closeDialog = [bridge] { Call([&] { bridge->CancelComposer(); }); };
  OnExit<decltype(closeDialog)> close(closeDialog);
  // Validity is tested before the reply is taken, so a draft arriving after the caller has gone is
  // dropped. Any status other than "draft" ends the routine without calling done.
  while (valid()) {
    if (std::optional<ChatReply> reply = callback->TryTake()) {
      if (reply->status == "draft") done(reply->text);
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

struct TranslateRun {
  std::string text;
  std::string target;
  bool mobile = false;
  std::function<void(const std::string&, const std::string&)> done;
  std::function<bool()> valid;

  Engine::Routine Run(std::shared_ptr<TranslateRun> self);
};

// Reports through done at most once: "unsupported" with the original text, "error" with empty
// text, or the bridge's own reply. A caller that turns invalid while waiting, or a stopped
// routine, gets no report.
Engine::Routine TranslateRun::Run(std::shared_ptr<TranslateRun>) {
  const std::shared_ptr<ChatBridge> bridge = ChatNative149::CurrentBridge();
  if (!bridge->Supported()) {
    done("unsupported", text);
    co_return;
  }
  const std::string id = Engine::Guid::NewGuid().ToString();
  auto callback = std::make_shared<ChatCallback>();
  if (!Call([&] { bridge->Translate(id, text, target, mobile, callback); })) {
    done("error", "");
    co_return;
  }
  // Also runs after a reply or a timeout; the fresh id limits the cancel to this request.
  const auto cancel = [bridge, id] { Call([&] { bridge->Cancel(id); }); };
  OnExit<decltype(cancel)> stop(cancel);
  const double until = RealNow() + ChatNative149::TranslateSeconds;
  while (true) {
    if (!valid()) co_return;
    // The deadline comes before the reply, so an answer first seen on the frame where time runs
    // out is reported as "error".
    if (RealNow() >= until) {
      done("error", "");
      co_return;
    }
    if (std::optional<ChatReply> reply = callback->TryTake()) {
      done(reply->status, reply->text);
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

}  // namespace

Engine::Routine ChatNative149::Compose(std::string draft, bool english, std::function<void(const std::string&)> done,
                                       std::function<bool()> valid) {
  auto run = std::make_shared<ComposeRun>(ComposeRun{std::move(draft), english, std::move(done), std::move(valid)});
  // The reference is taken before run is moved from; the object itself stays in place, now owned
  // by the routine's parameter.
  ComposeRun& state = *run;
  return state.Run(std::move(run));
}

Engine::Routine ChatNative149::Translate(std::string text, std::string target, bool mobile,
                                         std::function<void(const std::string&, const std::string&)> done,
                                         std::function<bool()> valid) {
  auto run = std::make_shared<TranslateRun>(
      TranslateRun{std::move(text), std::move(target), mobile, std::move(done), std::move(valid)});
  TranslateRun& state = *run;
  return state.Run(std::move(run));
}

// Returns 0 for no keyboard. If the window query raises, the engine's own height is used, with
// negatives raised to 0.
float ChatNative149::KeyboardHeight(float screenHeight, float engineKeyboardHeight) {
  const std::shared_ptr<ChatBridge> bridge = CurrentBridge();
  if (!bridge->Supported()) return 0;
  ChatKeyboardWindow window;
  try {
    window = bridge->KeyboardWindow();
  } catch (const ChatBridgeError&) {
    return std::max(0.0f, engineKeyboardHeight);
  }
  if (window.sdkInt >= 30) return window.insetsExist && window.imeVisible ? window.imeBottom : 0;
  const float gap = screenHeight - window.visibleFrameBottom;
  // Gaps of up to 15% of the screen don't count as a keyboard. On a screen 2000 high the limit is
  // 300: a visible bottom at 1800 gives 0, one at 1200 gives 800.
  return gap > 0.15f * screenHeight ? gap : 0;
}

}  // namespace QuarnHalvane::Account
