/*
 * Keeps the string, the caret and the edit state of a one-line text field. Whole values come in
 * through Assign and typed text through Insert; both split the input into code points, filter them
 * with Accepts and stop at EffectiveLimit before storing the result. OnSelect opens an edit and
 * saves the text for a cancel, and EndEdit closes it, whichever of Return, Escape or a deselect
 * came first. The caret counts code points and not bytes, so it must never index the string
 * directly.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace Engine::UI {

namespace {

// The byte ranges of the code points of a UTF-8 string; a malformed byte counts as one.
std::vector<std::string_view> CodePoints(std::string_view utf8) {
  // The views point into the argument, which must outlive them and stay unchanged while they are
  // used.
  std::vector<std::string_view> points;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The top bits of the lead byte give the length: 0xE2, which starts the mask character, has
    // 0xE as its upper half and so announces 3 bytes.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > utf8.size()) length = 1;
    // Each following byte must have the form 10xxxxxx. If one does not, only the lead byte is
    // taken, so the loop still advances and Join gives back the same bytes.
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    points.push_back(utf8.substr(i, length));
    i += length;
  }
  return points;
}

std::string Join(const std::vector<std::string_view>& points) {
  std::string joined;
  for (std::string_view point : points) joined += point;
  return joined;
}

// Whether the code point may go at the position among the points already there.
bool Accepts(InputField::ContentType type, const std::vector<std::string_view>& points, size_t at,
             std::string_view point) {
  if (point.size() == 1 && (point[0] == '\n' || point[0] == '\r' || point[0] == '\t')) return false;
  if (point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x20) return false;
  if (type != InputField::ContentType::IntegerNumber) return true;
  if (point.size() != 1) return false;
  const char c = point[0];
  // A digit may not go in front of a leading minus: a 3 typed at the start of "-5" would make
  // "3-5".
  if (c >= '0' && c <= '9') return !(at == 0 && !points.empty() && points[0] == "-");
  if (c == '-') return at == 0 && (points.empty() || points[0] != "-");
  return false;
}

}  // namespace

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdatePlaceholder();
}

void InputField::SetText(std::string_view value) { Assign(std::string(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(std::string(value), false); }

int InputField::EffectiveLimit() const {
  // For a password, a limit of 0 or 300 gives 256 and a limit of 20 stays 20.
  if (contentType != ContentType::Password) return characterLimit;
  return characterLimit > 0 ? std::min(characterLimit, PasswordLimit) : PasswordLimit;
}

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text;
  std::string masked;
  for (size_t i = CodePoints(text).size(); i > 0; --i) masked += Mask;
  return masked;
}

void InputField::CancelEdit() {
  if (!focused) return;
  // Set before the events below are raised, so their handlers can already tell a cancel from a
  // normal end.
  cancelled = true;
  const std::string restored = textAtFocus;
  Assign(restored, true);
  // Closes the edit before the selection is dropped, so an OnDeselect that follows finds nothing
  // to end and the end event is raised once.
  EndEdit();
  if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelected() == &GetGameObject())
    events->SetSelectedGameObject(nullptr);
}

namespace {

void Overwrite(std::string& secret) {
  // Through a volatile pointer, so that the stores are not dropped as dead before the clear.
  volatile char* bytes = secret.data();
  // Has to run before the clear, which sets the size to 0 and would leave nothing to loop over.
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
  secret.clear();
}

}  // namespace

// The focus is not touched: an edit in progress goes on, and a cancel would then restore the empty
// text.
void InputField::Wipe() {
  Overwrite(text);
  Overwrite(textAtFocus);
  caret = 0;
  UpdatePlaceholder();
}

void InputField::Assign(std::string value, bool notify) {
  std::vector<std::string_view> kept;
  const int limit = EffectiveLimit();
  for (std::string_view point : CodePoints(value)) {
    if (limit > 0 && static_cast<int>(kept.size()) >= limit) break;
    // Judged against what was kept so far, so "12a-3" becomes "123" in a number field. Rejected
    // points do not use up the limit.
    if (Accepts(contentType, kept, kept.size(), point)) kept.push_back(point);
  }
  std::string filtered = Join(kept);
  caret = std::min(caret, static_cast<int>(kept.size()));
  // Without focus the caret goes to the end; during an edit it keeps its place unless the text
  // became shorter.
  if (!focused) caret = static_cast<int>(kept.size());
  if (filtered == text) return;
  text = std::move(filtered);
  UpdatePlaceholder();
  if (notify) onValueChanged.Raise(text);
}

void InputField::SetContentType(ContentType value) {
  if (contentType == value) return;
  contentType = value;
  // Runs the present text through the new rules: "12a" turned into a number field becomes "12" and
  // raises the change.
  Assign(text, true);
}

void InputField::SetCharacterLimit(int value) {
  characterLimit = std::max(0, value);
  Assign(text, true);
}

void InputField::SetPlaceholder(GameObject* value) {
  placeholder = value;
  UpdatePlaceholder();
}

void InputField::SetCaretPosition(int value) {
  caret = std::clamp(value, 0, static_cast<int>(CodePoints(text).size()));
}

void InputField::UpdatePlaceholder() {
  // The active state is set only when it differs, so typing on in a filled field does not switch
  // the placeholder again.
  if (GameObject* shown = placeholder.Get())
    if (shown->ActiveSelf() != text.empty()) shown->SetActive(text.empty());
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  // The click only selects; the edit itself starts in OnSelect, so selecting the field by other
  // means works the same.
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&GetGameObject());
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  // A repeated select during an edit must not replace the saved text, or a cancel would restore a
  // half-typed value.
  if (!IsInteractable() || focused) return;
  focused = true;
  cancelled = false;
  textAtFocus = text;
  caret = static_cast<int>(CodePoints(text).size());
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  EndEdit();
}

void InputField::EndEdit() {
  if (!focused) return;
  // Cleared before the event, so a handler that ends the edit again returns at the check above.
  focused = false;
  onEndEdit.Raise(text);
}

void InputField::Insert(std::string_view utf8) {
  std::vector<std::string_view> points = CodePoints(text);
  std::vector<std::string_view> typed = CodePoints(utf8);
  std::vector<std::string_view> result(points.begin(), points.end());
  size_t at = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(result.size())));
  bool changed = false;
  const int limit = EffectiveLimit();
  for (std::string_view point : typed) {
    if (limit > 0 && static_cast<int>(result.size()) >= limit) break;
    // Skips a refused point and goes on with the next: "x9" typed into the number "12" at caret 1
    // gives "192" and moves the caret to 2.
    if (!Accepts(contentType, result, at, point)) continue;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), point);
    ++at;
    changed = true;
  }
  if (!changed) return;
  std::string joined = Join(result);  // views into text and utf8: join before assigning
  // Caret and text are both up to date before the event, so a handler sees them agree.
  caret = static_cast<int>(at);
  text = std::move(joined);
  UpdatePlaceholder();
  onValueChanged.Raise(text);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused || !IsInteractable() || readOnly) return;
  Insert(utf8);
}

void InputField::OnKey(KeyCode key) {
  if (!focused || !IsInteractable()) return;
  std::vector<std::string_view> points = CodePoints(text);
  const int count = static_cast<int>(points.size());
  caret = std::clamp(caret, 0, count);
  // The index must be below count. The points are views into text, so they are joined into a new
  // string before text is replaced.
  const auto erase = [&](int at) {
    points.erase(points.begin() + at);
    std::string joined = Join(points);
    text = std::move(joined);
    UpdatePlaceholder();
    onValueChanged.Raise(text);
  };
  switch (key) {
    case KeyCode::Backspace:
      if (caret > 0 && !readOnly) {
        // Moved before erasing, so the handler sees the final caret: at 2 in "abc" this removes
        // the "b" and leaves the caret at 1.
        --caret;
        erase(caret);
      }
      break;
    case KeyCode::Delete:
      if (caret < count && !readOnly) erase(caret);
      break;
    case KeyCode::Left:
      caret = std::max(0, caret - 1);
      break;
    case KeyCode::Right:
      caret = std::min(count, caret + 1);
      break;
    case KeyCode::Home:
      caret = 0;
      break;
    case KeyCode::End:
      caret = count;
      break;
    case KeyCode::Return:
      EndEdit();
      if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelected() == &GetGameObject())
        events->SetSelectedGameObject(nullptr);
      break;
    case KeyCode::Escape:
      CancelEdit();
      break;
    case KeyCode::Tab:
    case KeyCode::None:
      break;
  }
}

}  // namespace Engine::UI
