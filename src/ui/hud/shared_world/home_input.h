#pragma once

#include <string>

namespace Engine::UI {
class InputField;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// One text input row of a card: a raised panel named `id`, 48 high, holding the field with its
// drawn "Value" and the hint as "Placeholder". A secret row draws only its mask and keeps up to
// 256 code points, another up to 32. What is typed is never rich text.
Engine::UI::InputField& HomeInput(Engine::UI::RectTransform& content, const std::string& id, const std::string& hint,
                                  bool secret);

}  // namespace QuarnHalvane::UI
