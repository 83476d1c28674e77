/*
 * Builds one input row out of a panel, two labels and an input field, and wires them together. The
 * field does not draw the typed text itself: a change handler copies its display text into the
 * "Value" label. The returned field lives on the panel's game object.
 */
#include "ui/hud/shared_world/home_input.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

namespace {
constexpr float RowHeight = 48;
constexpr float Inset = 10;
constexpr int ValueFont = 17;
constexpr int HintFont = 16;
constexpr int PlainLimit = 32;
}  // namespace

Engine::UI::InputField& HomeInput(Engine::UI::RectTransform& content, const std::string& id, const std::string& hint,
                                  bool secret) {
  Engine::UI::Image& face = UiBuilder::Panel(id, content, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(face.GetGameObject(), RowHeight);
  Engine::UI::RectTransform& rect = *face.GetRectTransform();

  Engine::UI::Text& value = UiBuilder::Label("Value", rect, ValueFont, ColonyHudTables::Ink, Engine::FontStyle::Normal,
                                             Engine::UI::TextAnchor::MiddleLeft);
  // Typed markup such as "<b>" has to appear as characters and must not style the label.
  value.SetSupportRichText(false);
  // Long text runs on in one line instead of wrapping out of the fixed-height row.
  value.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  UiBuilder::Stretch(*value.GetRectTransform(), Inset);

  Engine::UI::Text& placeholder = UiBuilder::Label("Placeholder", rect, HintFont, ColonyHudTables::Muted,
                                                   Engine::FontStyle::Normal, Engine::UI::TextAnchor::MiddleLeft);
  placeholder.SetSupportRichText(false);
  placeholder.SetText(hint);
  UiBuilder::Stretch(*placeholder.GetRectTransform(), Inset);

  auto* field = face.GetGameObject().AddComponent<Engine::UI::InputField>();
  field->SetTargetGraphic(&face);
  // The password type is what makes DisplayText return a mask, which the handler below relies on
  // to keep a secret off the screen.
  field->SetContentType(secret ? Engine::UI::InputField::ContentType::Password
                               : Engine::UI::InputField::ContentType::Standard);
  field->SetCharacterLimit(secret ? Engine::UI::InputField::PasswordLimit : PlainLimit);
  field->SetPlaceholder(&placeholder.GetGameObject());
  // The drawn text follows every change; a secret only ever draws its mask.
  Engine::Handle<Engine::UI::Text> drawn = &value;
  // The handler can outlive either object, so it holds handles and checks both on each change
  // instead of keeping raw pointers.
  Engine::Handle<Engine::UI::InputField> owner = field;
  field->OnValueChanged().Subscribe([drawn, owner](const std::string&) {
    if (Engine::UI::Text* text = drawn.Get())
      if (Engine::UI::InputField* input = owner.Get()) text->SetText(input->DisplayText());
  });
  return *field;
}

}  // namespace QuarnHalvane::UI
