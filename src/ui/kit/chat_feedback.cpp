/*
 * Polls the source once a frame and writes to the label only when the text has changed.
 */
#include "ui/kit/chat_feedback.h"

#include <utility>

#include "engine/ui/text.h"

namespace QuarnHalvane::UI {

void ChatFeedback::Update() {
  Engine::UI::Text* label = Label.Get();
  if (label == nullptr) return;
  std::string value = Read ? Read() : std::string();
  if (label->GetText() != value) label->SetText(std::move(value));
}

}  // namespace QuarnHalvane::UI
