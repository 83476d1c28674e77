/*
 * Walks the live interface for its visible texts and passes them to the one installed check
 * whenever a picture is reported as written. With no check installed the walk is skipped.
 */
#include "testing/review_pictures.h"

#include <filesystem>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::Testing {
namespace {

ReviewPictures::TextCheck& Check() {
  static ReviewPictures::TextCheck check;
  return check;
}

void Collect(const Engine::GameObject& object, std::vector<std::string>& texts) {
  // Hides the whole subtree, whereas a disabled text below loses only its own words and its
  // children are still visited.
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  if (const auto* text = object.GetComponent<Engine::UI::Text>(); text && text->IsActiveAndEnabled())
    if (std::string shown = text->VisibleText(); !shown.empty()) texts.push_back(std::move(shown));
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (const Engine::GameObject* child = object.Child(i)) Collect(*child, texts);
}

}  // namespace

ReviewPictures::TextCheck ReviewPictures::SetTextCheck(TextCheck check) {
  return std::exchange(Check(), std::move(check));
}

std::vector<std::string> ReviewPictures::ShownTexts() {
  std::vector<std::string> texts;
  for (const Engine::UI::Canvas* canvas : Engine::UI::Canvas::LiveCanvases())
    if (canvas->IsRootCanvas()) Collect(canvas->GetGameObject(), texts);
  return texts;
}

void ReviewPictures::Written(const std::string& path) {
  if (const TextCheck& check = Check()) check(std::filesystem::path(path).filename().string(), ShownTexts());
}

}  // namespace QuarnHalvane::Testing
