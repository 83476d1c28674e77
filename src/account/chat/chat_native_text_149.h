#pragma once

#include <optional>
#include <string>

#include "account/chat/chat_native_149.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"

namespace Engine::UI {
class LayoutElement;
class RawImage;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::Account {

// Shows a label's chat text as a picture the phone drew (emoji and every script as the phone
// draws them). Pictures are drawn at twice the label's size and shown at half size, so they
// stay sharp; the engine text stays underneath, transparent, for layout.
class ChatNativeText149 final : public Engine::Behaviour {
 public:
  // Smallest and largest picture widths, and the smallest fit-height font, in pixels.
  static constexpr int MinWidth = 32;
  static constexpr int MaxWidth = 2048;
  static constexpr float MinFontSize = 16;

  // Prepares a label for native drawing: rich text off, a clip mask for a fixed height (the
  // picture may be taller than the label), and off the phone nothing more (null).
  static ChatNativeText149* Attach(Engine::UI::Text& label, bool fixedHeight, bool fitHeight);

  bool Fixed = false;

  // For tests and diagnostics.
  const std::optional<ChatPicture>& Texture() const { return texture; }
  const std::optional<std::string>& Rendered() const { return rendered; }
  int Width() const { return width; }
  int Height() const { return height; }
  Engine::UI::RawImage* Image() const { return image.Get(); }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static void Free(std::optional<ChatPicture>& picture);
  void Place(const ChatPicture& picture);

  Engine::Handle<Engine::UI::Text> label;
  Engine::Handle<Engine::UI::RawImage> image;
  Engine::Handle<Engine::UI::LayoutElement> layout;
  std::optional<ChatPicture> texture;
  Engine::Color color;
  std::optional<std::string> rendered;
  int width = 0;
  int height = 0;
  bool fitHeight = false;
};

}  // namespace QuarnHalvane::Account
