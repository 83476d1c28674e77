#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// A one-line text field. A click focuses it (it becomes the selected object and gets the typed
// text and keys); Return or losing the focus ends the edit, Escape (CancelEdit) ends it and
// restores the text it had when focused. The placeholder object shows while the text is empty.
// The text element that draws DisplayText() is the builder's; the field only keeps the string
// and the caret. A password keeps at most PasswordLimit code points and shows one mask a point.
// A field of its own kind may take over what a cancel leaves (CancelEdit is virtual).
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, Password };
  static constexpr int PasswordLimit = 256;
  static constexpr std::string_view Mask = "\u2022";

  const std::string& Text() const { return text; }
  // Filtered by the content type and cut to the limit; raises OnValueChanged when it changed.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  ContentType GetContentType() const { return contentType; }
  void SetContentType(ContentType value);
  // Most characters (code points) kept; 0 for no limit (a password keeps PasswordLimit at most).
  int CharacterLimit() const { return characterLimit; }
  void SetCharacterLimit(int value);
  // What the field shows: the text, or a mask per code point for a password.
  std::string DisplayText() const;

  // A read-only field still focuses and moves its caret, but typing and deleting change nothing.
  bool ReadOnly() const { return readOnly; }
  void SetReadOnly(bool value) { readOnly = value; }
  // Ends an edit in progress with the text it had when focused (the change is raised); outside
  // an edit nothing happens.
  virtual void CancelEdit();
  // The last edit ended by a cancel; cleared when the field is focused again.
  bool WasCancelled() const { return cancelled; }
  // Empties the field without a change event, overwriting what it held first, the text kept for
  // a cancel included: for a typed secret that must not outlive a redraw.
  void Wipe();

  GameObject* Placeholder() const { return placeholder.Get(); }
  void SetPlaceholder(GameObject* value);

  bool IsFocused() const { return focused; }
  // Caret position in code points from the start.
  int CaretPosition() const { return caret; }
  void SetCaretPosition(int value);

  Engine::Event<const std::string&>& OnValueChanged() { return onValueChanged; }
  Engine::Event<const std::string&>& OnEndEdit() { return onEndEdit; }

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(KeyCode key) override;

 protected:
  void OnEnable() override;

 private:
  void Assign(std::string value, bool notify);
  int EffectiveLimit() const;
  void Insert(std::string_view utf8);
  void EndEdit();
  void UpdatePlaceholder();

  std::string text;
  std::string textAtFocus;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  Handle<GameObject> placeholder;
  bool focused = false;
  bool readOnly = false;
  bool cancelled = false;
  int caret = 0;
  Engine::Event<const std::string&> onValueChanged;
  Engine::Event<const std::string&> onEndEdit;
};

}  // namespace Engine::UI
