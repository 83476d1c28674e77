#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/chat/chat_bridge.h"
#include "engine/core/routine.h"
#include "engine/math/math_types.h"
#include "engine/render/texture_id.h"

namespace QuarnHalvane::Account {

// A picture the phone drew; the texture is a pixel texture its holder frees.
struct ChatPicture {
  Engine::TextureId texture = Engine::NoTexture;
  int width = 0;
  int height = 0;
};

// The chat's calls into the phone: drawing, the compose dialog, translation and the keyboard's
// height. Off the phone (desktop, editor) the bridge is unsupported and each call does the
// honest desktop thing.
class ChatNative149 {
 public:
  // The phone component's class, as the phone build names it.
  static constexpr const char* Bridge = "com.tolmane.quarnhalvane.chat.ChatBridge149";
  // The listener of one dialog or translation.
  using Callback = ChatCallback;
  // How long a translation may take, in real seconds.
  static constexpr double TranslateSeconds = 120;

  // The bridge in use; the desktop one unless start-up or a test sets another (null: desktop).
  static void SetBridge(std::shared_ptr<ChatBridge> bridge);
  static std::shared_ptr<ChatBridge> CurrentBridge();

  static bool Supported();

  // The text drawn by the phone into a new pixel texture, or none (unsupported, a raised call,
  // bytes that do not decode). `alignment`: 0 left, 1 centre, 2 right.
  static std::optional<ChatPicture> Render(const std::string& text, int width, float fontSize, Engine::Color color,
                                           int alignment);
  // Alpha, red, green and blue bytes from the high byte down, each channel clamped to 0..1 and
  // rounded half to even.
  static int32_t PackColor(Engine::Color color);

  // Opens the compose dialog and waits for its reply while valid() holds; done(text) only when
  // the player confirmed ("draft"). Start it on a behaviour.
  static Engine::Routine Compose(std::string draft, bool english, std::function<void(const std::string&)> done,
                                 std::function<bool()> valid);
  // Translates on the phone: done(status, text) once ("unsupported" with the text at once off
  // the phone, "error" when the call raised or after 120 s of real time), never after valid()
  // stopped holding.
  static Engine::Routine Translate(std::string text, std::string target, bool mobile,
                                   std::function<void(const std::string&, const std::string&)> done,
                                   std::function<bool()> valid);

  // The on-screen keyboard's height in screen pixels, 0 when none is shown. When the phone
  // cannot measure it, `engineKeyboardHeight` (the engine keyboard's area while it is visible,
  // else 0) stands in.
  static float KeyboardHeight(float screenHeight, float engineKeyboardHeight = 0);
};

}  // namespace QuarnHalvane::Account
