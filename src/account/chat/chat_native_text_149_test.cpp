/*
 * Checks how ChatNativeText149 turns a label into a picture: the size it asks for, when it draws
 * again, how it shrinks to fit, where the picture sits and when textures are freed. Each test
 * builds labels in a small UI tree, attaches the component, steps frames and reads the fake
 * bridge's recorded drawings. Labels from earlier loop passes stay in the tree, but unchanged ones
 * are not drawn again, so clearing the record is enough to isolate a pass.
 */
#include "account/chat/chat_native_text_149.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/fake_chat_bridge.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::Account {
namespace {

using Engine::UI::RectTransform;
using Engine::UI::Text;
using Testing::FakeChatBridge;

class ChatNativeText149Test : public ::testing::Test {
 protected:
  void SetUp() override { ChatNative149::SetBridge(bridge); }

  // Font 14 is drawn at 28, and the colour packs to 0xFF336699 (0.2, 0.4 and 0.6 of 255 are 51,
  // 102 and 153).
  Text& AddLabel(Engine::Vector2 size, const std::string& content = "merhaba") {
    RectTransform& rect = ui.AddSized("Label", size);
    Text* text = rect.GetGameObject().AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(14);
    text->SetColor({0.2f, 0.4f, 0.6f, 1});
    return *text;
  }

  // One frame runs LateUpdate, where all drawing happens; nothing is drawn by Attach itself.
  void Frame() { ui.Frames().Step(0.05); }

  // In the order drawn, so the list shows each step of the shrinking.
  std::vector<float> FontSizes() const {
    std::vector<float> sizes;
    for (const auto& call : bridge->renders) sizes.push_back(call.fontSize);
    return sizes;
  }

  Testing::UiTree ui{{390, 844}};
  std::shared_ptr<FakeChatBridge> bridge = std::make_shared<FakeChatBridge>();
};

TEST_F(ChatNativeText149Test, OffThePhoneAttachOnlyPreparesTheLabel) {
  ChatNative149::SetBridge(nullptr);
  for (bool fixed : {false, true}) {
    Text& label = AddLabel({100, 20});
    EXPECT_EQ(ChatNativeText149::Attach(label, fixed, fixed), nullptr);
    EXPECT_FALSE(label.SupportRichText());
    EXPECT_EQ(label.GetGameObject().GetComponent<Engine::UI::RectMask2D>() != nullptr, fixed);
    EXPECT_EQ(label.GetGameObject().GetComponent<ChatNativeText149>(), nullptr);
    Frame();
    EXPECT_EQ(label.GetGameObject().ChildCount(), 0u);
    // Without a picture the engine text is all there is to see, so it must stay opaque.
    EXPECT_EQ(label.GetColor().a, 1);
  }
}

TEST_F(ChatNativeText149Test, DrawsAtTwiceTheLabelsSizeWithinBounds) {
  // 10 and 1500 meet the limits. 100.25 doubles to 200.5 and 100.75 to 201.5; halves go to the
  // even number, hence 200 and 202.
  const struct {
    float width;
    int pixels;
  } cases[] = {{10, 32}, {1500, 2048}, {100.25f, 200}, {100.75f, 202}, {150, 300}};
  for (const auto& c : cases) {
    bridge->renders.clear();
    Text& label = AddLabel({c.width, 20});
    label.SetAlignment(Engine::UI::TextAnchor::LowerRight);
    ChatNativeText149* native = ChatNativeText149::Attach(label, true, false);
    ASSERT_NE(native, nullptr);
    Frame();
    ASSERT_EQ(bridge->renders.size(), 1u) << c.width;
    EXPECT_EQ(bridge->renders[0].width, c.pixels) << c.width;
    EXPECT_EQ(bridge->renders[0].fontSize, 28);
    EXPECT_EQ(bridge->renders[0].alignment, 2);
    EXPECT_EQ(static_cast<uint32_t>(bridge->renders[0].color), 0xFF336699u);
    // The height is recorded in picture pixels too: 20 doubled.
    EXPECT_EQ(native->Height(), 40);
  }
}

TEST_F(ChatNativeText149Test, RendersAgainOnlyWhenSomethingItDependsOnChanged) {
  // The default picture, 35 pixels high, fits the label's 40, so fitting never shrinks here and
  // each redraw is a single call.
  for (bool fit : {false, true}) {
    bridge->renders.clear();
    Text& label = AddLabel({100, 20});
    ChatNativeText149::Attach(label, true, fit);
    RectTransform& rect = RectTransform::Require(label.GetGameObject());
    Frame();
    // A second frame with nothing changed must not draw.
    Frame();
    EXPECT_EQ(bridge->renders.size(), 1u);
    rect.SetSizeDelta({100, 30});  // height only
    Frame();
    // The height decides the font size only when fitting; otherwise the picture does not depend on
    // it.
    EXPECT_EQ(bridge->renders.size(), fit ? 2u : 1u) << fit;
    // Counted from here because the two modes have made different numbers of drawings by now.
    const size_t before = bridge->renders.size();
    rect.SetSizeDelta({120, 30});
    Frame();
    EXPECT_EQ(bridge->renders.size(), before + 1);
    label.SetText("yeni");
    Frame();
    EXPECT_EQ(bridge->renders.size(), before + 2);
    EXPECT_EQ(bridge->renders.back().text, "yeni");
  }
}

TEST_F(ChatNativeText149Test, FitHeightShrinksTheFontButNotBelowSixteen) {
  // For a height of 40: at 1.5 the first picture is 42 high, the font goes to floor(28 * 40 / 42)
  // = 26, and 39 fits. At 3.0 it is 84 high, the scaled size 13 is raised to 16, and its picture
  // of 48 stays although it is too tall.
  const struct {
    const char* name;
    float lineFactor;  // picture height per font pixel
    std::vector<float> sizes;
  } cases[] = {
      {"one step", 1.5f, {28, 26}},
      {"stops at sixteen", 3.0f, {28, 16}},
      {"fits at once", 1.0f, {28}},
  };
  for (const auto& c : cases) {
    bridge->renders.clear();
    bridge->pictureHeight = [&c](const FakeChatBridge::RenderCall& call) {
      return static_cast<int>(std::ceil(call.fontSize * c.lineFactor));
    };
    Text& label = AddLabel({100, 20});  // 40 pixels high
    ChatNativeText149* native = ChatNativeText149::Attach(label, true, true);
    Frame();
    EXPECT_EQ(FontSizes(), c.sizes) << c.name;
    ASSERT_TRUE(native->Texture()) << c.name;
    EXPECT_EQ(native->Texture()->height, static_cast<int>(std::ceil(c.sizes.back() * c.lineFactor))) << c.name;
  }

  // A smaller drawing that fails keeps the last picture.
  bridge->renders.clear();
  // The first picture, 90 high, is over the limit of 40 and so asks for a second drawing, which
  // raises. The fake records that call as well, hence two.
  bridge->pictureHeight = [this](const FakeChatBridge::RenderCall&) {
    bridge->raiseOnRender = true;  // every later call raises
    return 90;
  };
  Text& label = AddLabel({100, 20});
  ChatNativeText149* native = ChatNativeText149::Attach(label, true, true);
  Frame();
  EXPECT_EQ(bridge->renders.size(), 2u);
  ASSERT_TRUE(native->Texture());
  EXPECT_EQ(native->Texture()->height, 90);
}

TEST_F(ChatNativeText149Test, FixedPicturesSitByTheLabelsVerticalAlignment) {
  // The y is used for both anchors and the pivot, so a picture taller than its label overflows
  // away from the edge it is aligned to, or evenly on both sides when centred.
  const struct {
    Engine::UI::TextAnchor alignment;
    float y;
  } cases[] = {
      {Engine::UI::TextAnchor::UpperCenter, 1},
      {Engine::UI::TextAnchor::MiddleLeft, 0.5f},
      {Engine::UI::TextAnchor::LowerRight, 0},
  };
  for (const auto& c : cases) {
    Text& label = AddLabel({100, 20});
    label.SetAlignment(c.alignment);
    ChatNativeText149* native = ChatNativeText149::Attach(label, true, false);
    Frame();
    Engine::GameObject* child = label.GetGameObject().FindChild("NativeText");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(native->Image(), child->GetComponent<Engine::UI::RawImage>());
    EXPECT_FALSE(native->Image()->RaycastTarget());
    EXPECT_EQ(native->Image()->Texture(), native->Texture()->texture);
    const RectTransform& rect = RectTransform::Require(*child);
    EXPECT_EQ(rect.AnchorMin().x, 0);
    EXPECT_EQ(rect.AnchorMax().x, 1);
    EXPECT_EQ(rect.AnchorMin().y, c.y);
    EXPECT_EQ(rect.AnchorMax().y, c.y);
    EXPECT_EQ(rect.Pivot().x, 0);
    EXPECT_EQ(rect.Pivot().y, c.y);
    EXPECT_EQ(rect.SizeDelta().y, 35 / 2.0f);  // the picture is 35 pixels high
    EXPECT_EQ(label.GetColor().a, 0);          // the engine text is no longer seen
    // A fixed label keeps the height it was given, so nothing may be told to the layout.
    EXPECT_EQ(label.GetGameObject().GetComponent<Engine::UI::LayoutElement>(), nullptr);
  }
}

TEST_F(ChatNativeText149Test, InLayoutTheLabelTakesTheDrawnTextsHeight) {
  // Drawn at twice the size, 130 pixels stand for 65 units of label height.
  bridge->pictureHeight = [](const FakeChatBridge::RenderCall&) { return 130; };
  RectTransform& column = ui.AddSized("Column", {200, 600});
  auto* group = column.GetGameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
  group->SetChildControlHeight(true);
  group->SetChildControlWidth(true);
  // With expansion on, the column would share out its spare height and the label would not end at
  // its preferred 65.
  group->SetChildForceExpandHeight(false);
  RectTransform& rect = ui.Add("Body", &column);
  Text* label = rect.GetGameObject().AddComponent<Text>();
  label->SetText("a long message");
  ChatNativeText149::Attach(*label, false, false);
  Frame();
  auto* element = rect.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->PreferredHeight(), 65);
  // The preferred height is set in LateUpdate, after that frame's layout was read, so another
  // layout pass is needed before the label has it.
  ui.Layout();
  EXPECT_EQ(rect.Rect().height, 65);
  // A label that grows with its text has nothing to clip.
  EXPECT_EQ(rect.GetGameObject().GetComponent<Engine::UI::RectMask2D>(), nullptr);
}

TEST_F(ChatNativeText149Test, PicturesAreFreedWhenReplacedOrDestroyed) {
  Text& label = AddLabel({100, 20});
  ChatNativeText149* native = ChatNativeText149::Attach(label, true, false);
  Frame();
  // The id is copied, since the component's picture is replaced by the next drawing.
  const Engine::TextureId first = native->Texture()->texture;
  label.SetText("ikinci");
  Frame();
  const Engine::TextureId second = native->Texture()->texture;
  EXPECT_NE(second, first);
  EXPECT_EQ(Engine::UI::PixelTextures::Find(first), nullptr);
  EXPECT_NE(Engine::UI::PixelTextures::Find(second), nullptr);

  // A failed drawing keeps what is shown.
  bridge->raiseOnRender = true;
  label.SetText("ucuncu");
  Frame();
  EXPECT_EQ(native->Texture()->texture, second);
  // The record still names the text that is shown and not the label's, so the component will keep
  // trying to draw the new one.
  EXPECT_EQ(native->Rendered(), "ikinci");

  Engine::Object::Destroy(&label.GetGameObject());
  Frame();
  // Looked up after a frame, by which time OnDestroy has freed the picture.
  EXPECT_EQ(Engine::UI::PixelTextures::Find(second), nullptr);
}

TEST_F(ChatNativeText149Test, AnEmptyTextHidesThePicture) {
  Text& label = AddLabel({100, 20});
  ChatNativeText149* native = ChatNativeText149::Attach(label, true, false);
  Frame();
  label.SetText("");
  Frame();
  // The image object is kept and switched off, so the same one can be shown again below.
  EXPECT_FALSE(native->Image()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(native->Rendered());
  label.SetText("merhaba");
  Frame();
  EXPECT_TRUE(native->Image()->GetGameObject().ActiveSelf());
  EXPECT_EQ(bridge->renders.size(), 2u);  // drawn again once the text was forgotten
}

}  // namespace
}  // namespace QuarnHalvane::Account
