#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiPointer;
using QuarnHalvane::Testing::UiTree;

class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() {
    RectTransform& rect = ui.AddSized("Field", {300, 60});
    rect.GetGameObject().AddComponent<Image>();
    placeholder = &ui.Add("Placeholder", &rect).GetGameObject();
    field = rect.GetGameObject().AddComponent<InputField>();
    field->SetPlaceholder(placeholder);
    field->OnValueChanged().Subscribe([this](const std::string& text) { changes.push_back(text); });
    field->OnEndEdit().Subscribe([this](const std::string& text) { ends.push_back(text); });
    pointer.Frame();
  }

  void Type(const std::string& text) {
    pointer.Input().Text(text);
    pointer.Frame();
  }
  void Press(KeyCode key) {
    pointer.Input().Key(key);
    pointer.Frame();
  }

  UiTree ui;
  UiPointer pointer{ui};
  InputField* field = nullptr;
  GameObject* placeholder = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusFromAClick) {
  Type("lost");
  EXPECT_EQ(field->Text(), "");
  pointer.Click({500, 400});
  EXPECT_TRUE(field->IsFocused());
  Type("Ş");
  Type("ehir");
  EXPECT_EQ(field->Text(), "Şehir");
  EXPECT_FALSE(placeholder->ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{"Ş", "Şehir"}));
}

TEST_F(InputFieldTest, IntegerContentKeepsDigitsAndOneLeadingMinus) {
  field->SetContentType(InputField::ContentType::IntegerNumber);
  pointer.Click({500, 400});
  Type("1a2-3.5");
  EXPECT_EQ(field->Text(), "1235");
  Press(KeyCode::Home);
  Type("--");
  EXPECT_EQ(field->Text(), "-1235");
  Press(KeyCode::Home);
  Type("9");  // nothing before the minus
  EXPECT_EQ(field->Text(), "-1235");
  Press(KeyCode::Right);
  Type("9");
  EXPECT_EQ(field->Text(), "-91235");

  field->SetText("4x-2");  // text from code goes through the same filter
  EXPECT_EQ(field->Text(), "42");
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
  field->SetCharacterLimit(3);
  pointer.Click({500, 400});
  Type("ğüşi");
  EXPECT_EQ(field->Text(), "ğüş");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->Text(), "ğü");
}

TEST_F(InputFieldTest, CaretKeysEditInPlace) {
  pointer.Click({500, 400});
  Type("abcd");
  Press(KeyCode::Left);
  Press(KeyCode::Backspace);  // removes c
  Type("X");
  EXPECT_EQ(field->Text(), "abXd");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  EXPECT_EQ(field->Text(), "bXd");
  EXPECT_EQ(field->CaretPosition(), 0);
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndEscapeRestoresTheText) {
  field->SetText("12");
  pointer.Click({500, 400});
  Type("3");
  Press(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"123"}));
  Type("4");  // no focus any more
  EXPECT_EQ(field->Text(), "123");

  pointer.Click({500, 400});
  Type("45");
  Press(KeyCode::Escape);
  EXPECT_EQ(field->Text(), "123");
  EXPECT_EQ(ends, (std::vector<std::string>{"123", "123"}));
}

TEST_F(InputFieldTest, KeysTheFocusedFieldTakesAreNotLeftForTheScreens) {
  EventSystem& events = pointer.Events();
  Press(KeyCode::Escape);
  EXPECT_TRUE(events.TakeKey(KeyCode::Escape)) << "no field has the focus";
  EXPECT_FALSE(events.TakeKey(KeyCode::Escape)) << "taken once a press";
  Press(KeyCode::Escape);
  pointer.Frame();
  EXPECT_FALSE(events.TakeKey(KeyCode::Escape)) << "an untaken key goes with the next frame's input";

  pointer.Click({500, 400});
  Type("x");
  Press(KeyCode::Escape);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(events.TakeKey(KeyCode::Escape)) << "the field ended its edit with it";
  Press(KeyCode::Escape);
  EXPECT_TRUE(events.TakeKey(KeyCode::Escape)) << "the focus has gone";
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEdit) {
  pointer.Click({500, 400});
  Type("x");
  pointer.Click({10, 10});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
}

TEST_F(InputFieldTest, PlaceholderShowsWhileEmptyAndWithoutNotifyIsSilent) {
  EXPECT_TRUE(placeholder->ActiveSelf());
  field->SetTextWithoutNotify("hello");
  EXPECT_FALSE(placeholder->ActiveSelf());
  EXPECT_TRUE(changes.empty());
  field->SetText("");
  EXPECT_TRUE(placeholder->ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace Engine::UI
