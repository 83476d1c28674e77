/*
 * Keeps a phone-drawn picture in step with a label's text. Attach prepares the label and adds the
 * component only where drawing is supported; LateUpdate compares the text and size with the last
 * drawing, draws again on a difference, swaps the texture and lets Place position it. The
 * component owns that texture and frees it on replacement and on destruction. A failed drawing
 * changes neither the picture nor its record, so the next frame tries again.
 */
#include "account/chat/chat_native_text_149.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/text/rounding.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::Account {

ChatNativeText149* ChatNativeText149::Attach(Engine::UI::Text& label, bool fixedHeight, bool fitHeight) {
  label.SetSupportRichText(false);
  Engine::GameObject& object = label.GetGameObject();
  if (fixedHeight && !object.GetComponent<Engine::UI::RectMask2D>()) object.AddComponent<Engine::UI::RectMask2D>();
  if (!ChatNative149::Supported()) return nullptr;
  auto* native = object.AddComponent<ChatNativeText149>();
  native->label = &label;
  // Read before the first drawing turns the label transparent; taken later, its alpha would be 0.
  // A colour set on the label afterwards does not reach the pictures.
  native->color = label.GetColor();
  native->Fixed = fixedHeight;
  native->fitHeight = fitHeight;
  return native;
}

void ChatNativeText149::Free(std::optional<ChatPicture>& picture) {
  if (picture) Engine::UI::PixelTextures::Remove(picture->texture);
  picture.reset();
}

void ChatNativeText149::LateUpdate() {
  Engine::UI::Text* text = label.Get();
  if (!text || text->GetText().empty()) {
    if (Engine::UI::RawImage* shown = image.Get()) shown->GetGameObject().SetActive(false);
    // Forgetting the text forces a new drawing even if the same words return. The hidden texture
    // is kept until then.
    rendered.reset();
    return;
  }
  // Sizes as this frame's layout leaves them.
  Engine::UI::LayoutRebuilder::RebuildPending();
  const Engine::Rect rect = Engine::UI::RectTransform::Require(text->GetGameObject()).Rect();
  const double scaledWidth = Engine::RoundHalfToEven(static_cast<double>(rect.width) * 2.0);
  // A width of 10 asks for 20 pixels and gets 32; 1500 asks for 3000 and gets 2048. Clamping
  // before the cast keeps a huge width from overflowing int.
  const int w = static_cast<int>(std::clamp(scaledWidth, double(MinWidth), double(MaxWidth)));
  const int h = std::max(1, static_cast<int>(std::floor(static_cast<double>(rect.height) * 2.0)));
  const std::string& content = text->GetText();
  if (rendered && *rendered == content && w == width && (!fitHeight || h == height)) return;

  const int alignment = static_cast<int>(text->Alignment());
  float size = static_cast<float>(text->FontSize()) * 2;
  std::optional<ChatPicture> picture = ChatNative149::Render(content, w, size, color, alignment % 3);
  if (!picture) return;
  if (fitHeight) {
    // Each pass scales the font by the overshoot and takes off at least one pixel, so the loop
    // ends. With h = 40, a picture 42 high at size 28 gives floor(26.67) = 26. At 16 the loop
    // stops even if the picture is still too tall.
    while (picture->height > h && size > MinFontSize) {
      size = std::max(MinFontSize, std::min(size - 1, std::floor(size * static_cast<float>(h) / picture->height)));
      std::optional<ChatPicture> smaller = ChatNative149::Render(content, w, size, color, alignment % 3);
      // The larger picture is kept, as it is better than none.
      if (!smaller) break;
      Free(picture);
      picture = smaller;
    }
  }
  // Freed only once a new picture is in hand. The image still names the removed texture until
  // SetTexture below, so nothing between may return early.
  Free(texture);
  texture = picture;
  rendered = content;
  width = w;
  height = h;

  if (!image.Get()) {
    Engine::GameObject* child = Engine::GameObject::Create("NativeText", &text->GetGameObject());
    Engine::UI::RectTransform& childRect = Engine::UI::RectTransform::Require(*child);
    childRect.SetAnchorMin({0, 0});
    childRect.SetAnchorMax({1, 1});
    childRect.SetOffsetMin({0, 0});
    childRect.SetOffsetMax({0, 0});
    auto* raw = child->AddComponent<Engine::UI::RawImage>();
    raw->SetRaycastTarget(false);
    image = raw;
  }
  Engine::UI::RawImage& shown = *image.Get();
  shown.GetGameObject().SetActive(true);
  shown.SetTexture(texture->texture, {static_cast<float>(texture->width), static_cast<float>(texture->height)});
  shown.SetUvRect({0, 0, 1, 1});
  Engine::Color hidden = text->GetColor();
  hidden.a = 0;
  text->SetColor(hidden);
  Place(*texture);
}

void ChatNativeText149::Place(const ChatPicture& picture) {
  const float shownHeight = static_cast<float>(picture.height) / 2;
  if (Fixed) {
    // The anchor's value divided by three is its row and the remainder its column, which
    // LateUpdate passes on as the alignment.
    const int vertical = static_cast<int>(label.Get()->Alignment()) / 3;
    const float y = vertical == 0 ? 1.0f : vertical == 1 ? 0.5f : 0.0f;
    Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Require(image.Get()->GetGameObject());
    rect.SetAnchorMin({0, y});
    rect.SetAnchorMax({1, y});
    rect.SetPivot({0, y});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, shownHeight});
    return;
  }
  Engine::GameObject& object = label.Get()->GetGameObject();
  Engine::UI::LayoutElement* element = layout.Get();
  // An element already on the label is reused, so its preferred height is overwritten.
  if (!element) element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  layout = element;
  element->SetPreferredHeight(shownHeight);
}

void ChatNativeText149::OnDestroy() {
  // The image lets go of the texture before it is removed.
  if (Engine::UI::RawImage* shown = image.Get()) shown->SetTexture(Engine::NoTexture, {0, 0});
  Free(texture);
}

}  // namespace QuarnHalvane::Account
