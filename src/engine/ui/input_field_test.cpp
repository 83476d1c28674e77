/*
 * Runs an input field through simulated frames and checks its text, focus, caret and events. The
 * fixture builds a 300 by 60 field with a placeholder and records both of the field's events, so a
 * test can compare what was announced with what the field holds. Type and Press queue one input
 * and run a frame, which delivers it. Clicks at {500, 400} hit the field and give it the focus;
 * the one at {10, 10} misses it.
 */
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
  // The field is wired up before the first frame runs, so a test body starts with its
  // subscriptions in place and one frame behind it.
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

  // The tree is declared before the pointer because the pointer is built from it; members are
  // constructed in this order and destroyed in reverse.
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
  // Two calls make two frames, and each frame gives one change carrying the whole text, so "ehir"
  // adds a single entry and not four.
  Type("Ş");
  Type("ehir");
  EXPECT_EQ(field->Text(), "Şehir");
  EXPECT_FALSE(placeholder->ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{"Ş", "Şehir"}));
}

TEST_F(InputFieldTest, IntegerContentKeepsDigitsAndOneLeadingMinus) {
  field->SetContentType(InputField::ContentType::IntegerNumber);
  pointer.Click({500, 400});
  // The letter and the point are dropped, and so is the minus, because it does not come first: 1,
  // 2, 3, 5 remain.
  Type("1a2-3.5");
  EXPECT_EQ(field->Text(), "1235");
  Press(KeyCode::Home);
  // At caret 0 the first minus is accepted and the second is refused, since the text already has
  // one.
  Type("--");
  EXPECT_EQ(field->Text(), "-1235");
  Press(KeyCode::Home);
  Type("9");  // nothing before the minus
  EXPECT_EQ(field->Text(), "-1235");
  // The caret steps from 0 to 1, past the minus, so the 9 lands between it and the 1.
  Press(KeyCode::Right);
  Type("9");
  EXPECT_EQ(field->Text(), "-91235");

  field->SetText("4x-2");  // text from code goes through the same filter
  EXPECT_EQ(field->Text(), "42");
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
  field->SetCharacterLimit(3);
  pointer.Click({500, 400});
  // The first three letters take two bytes each in UTF-8, so a limit counted in bytes would cut
  // inside the second one.
  Type("ğüşi");
  EXPECT_EQ(field->Text(), "ğüş");
  // Lowering the limit trims text already held, without waiting for the next edit.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->Text(), "ğü");
}

TEST_F(InputFieldTest, CaretKeysEditInPlace) {
  pointer.Click({500, 400});
  Type("abcd");
  // The caret goes from 4 to 3, between c and d; Backspace then leaves "abd" with the caret at 2,
  // where X goes in.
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
  // The digit lands after "12", so focusing by this click leaves the caret at the end.
  Type("3");
  Press(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(field->WasCancelled());
  EXPECT_EQ(ends, (std::vector<std::string>{"123"}));
  Type("4");  // no focus any more
  EXPECT_EQ(field->Text(), "123");

  pointer.Click({500, 400});
  Type("45");
  // Escape goes back to the text this edit began with, "123", not to the "12" set earlier. The end
  // event fires on a cancel too, with the restored text, so WasCancelled is what tells the two
  // endings apart.
  Press(KeyCode::Escape);
  EXPECT_EQ(field->Text(), "123");
  EXPECT_TRUE(field->WasCancelled());
  EXPECT_EQ(ends, (std::vector<std::string>{"123", "123"}));
  pointer.Click({500, 400});
  EXPECT_FALSE(field->WasCancelled()) << "a new edit starts uncancelled";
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
  // The field loses the focus in the same frame that delivers the key, so a screen must ask
  // TakeKey; looking at the focus would make the key seem free.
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
  // Silent means no change event; the placeholder is still updated.
  field->SetTextWithoutNotify("hello");
  EXPECT_FALSE(placeholder->ActiveSelf());
  EXPECT_TRUE(changes.empty());
  field->SetText("");
  EXPECT_TRUE(placeholder->ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{""}));
}

TEST_F(InputFieldTest, APasswordShowsOneMaskAPointAndKeepsAtMostItsLimit) {
  EXPECT_EQ(field->DisplayText(), "");
  field->SetText("görünür");
  EXPECT_EQ(field->DisplayText(), "görünür") << "an ordinary field shows its text";
  field->SetText("");
  field->SetContentType(InputField::ContentType::Password);
  pointer.Click({500, 400});
  // Seven code points but eight bytes, as Ş takes two; one mask a byte would show eight.
  Type("Şif re1");
  EXPECT_EQ(field->Text(), "Şif re1");
  std::string masks;
  for (int i = 0; i < 7; ++i) masks += InputField::Mask;
  EXPECT_EQ(field->DisplayText(), masks);

  field->SetText(std::string(300, 'a'));
  EXPECT_EQ(field->Text(), std::string(InputField::PasswordLimit, 'a'));
  Type("b");
  EXPECT_EQ(field->Text().size(), static_cast<size_t>(InputField::PasswordLimit)) << "typing stops at the limit";
  // The smaller of the two limits holds: 1000 changes nothing, while 8 below cuts the stored text
  // at once.
  field->SetCharacterLimit(1000);
  field->SetText(std::string(300, 'c'));
  EXPECT_EQ(field->Text().size(), static_cast<size_t>(InputField::PasswordLimit)) << "a larger limit does not lift it";
  field->SetCharacterLimit(8);
  EXPECT_EQ(field->Text(), "cccccccc");
}

TEST_F(InputFieldTest, AReadOnlyFieldTakesTheFocusAndCaretButNoEdit) {
  field->SetText("kod-1234");
  field->SetReadOnly(true);
  // The SetText above was itself announced, so the record is emptied before checking that no edit
  // gets through.
  changes.clear();
  pointer.Click({500, 400});
  EXPECT_TRUE(field->IsFocused());
  Type("x");
  Press(KeyCode::Backspace);
  // Home puts characters ahead of the caret, so Delete has something to remove and its lack of
  // effect comes from the read-only state.
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  EXPECT_EQ(field->Text(), "kod-1234");
  EXPECT_EQ(field->CaretPosition(), 0) << "the caret still moves";
  EXPECT_TRUE(changes.empty());
  field->SetReadOnly(false);
  Type("x");
  EXPECT_EQ(field->Text(), "xkod-1234");
}

TEST_F(InputFieldTest, CancelRevertsAnEditInProgressAndNothingElse) {
  field->SetText("eski");
  field->CancelEdit();
  EXPECT_EQ(field->Text(), "eski");
  EXPECT_TRUE(ends.empty()) << "no edit to cancel";
  pointer.Click({500, 400});
  Type("yeni");
  // The revert is announced both as a change and as an end, and the event system's selection is
  // cleared along with the focus.
  field->CancelEdit();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->Text(), "eski");
  EXPECT_EQ(ends, (std::vector<std::string>{"eski"}));
  EXPECT_EQ(changes.back(), "eski");
  EXPECT_EQ(pointer.Events().CurrentSelected(), nullptr);
}

TEST_F(InputFieldTest, WipeEmptiesSilentlyAndLeavesNothingForACancelToBringBack) {
  field->SetContentType(InputField::ContentType::Password);
  field->SetText("önceki");
  pointer.Click({500, 400});
  Type("gizli");
  changes.clear();
  // The wipe comes in the middle of an edit that began with "önceki"; the cancel below would bring
  // that back if the field still kept it.
  field->Wipe();
  EXPECT_EQ(field->Text(), "");
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(placeholder->ActiveSelf());
  field->CancelEdit();
  EXPECT_EQ(field->Text(), "") << "the text kept for a cancel went too";
}

}  // namespace
}  // namespace Engine::UI
