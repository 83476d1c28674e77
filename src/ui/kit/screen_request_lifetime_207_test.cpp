#include "ui/kit/screen_request_lifetime_207.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::UI {
namespace {

TEST(ScreenRequestLifetime207Test, EveryShowingHasItsOwnTokenAndHidingOrDestroyingCancelsIt) {
  Testing::FrameDriver frames;
  auto* object = Engine::GameObject::Create("Screen");
  object->SetActive(false);
  auto* lifetime = object->AddComponent<ScreenRequestLifetime207>();
  // Never enabled: no token, so a request started now has no owner the screen could cancel.
  EXPECT_EQ(lifetime->Current(), nullptr);

  object->SetActive(true);
  const auto first = lifetime->Current();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsCancelled());

  object->SetActive(false);  // hidden: the showing's requests are cancelled
  EXPECT_TRUE(first->IsCancelled());
  EXPECT_EQ(lifetime->Current(), first);

  object->SetActive(true);  // shown again: a fresh token, the old one stays cancelled
  const auto second = lifetime->Current();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsCancelled());
  EXPECT_TRUE(first->IsCancelled());

  lifetime->SetEnabled(false);  // the component alone
  EXPECT_TRUE(second->IsCancelled());
  lifetime->SetEnabled(true);
  const auto third = lifetime->Current();
  EXPECT_FALSE(third->IsCancelled());

  Engine::Object::Destroy(object);
  frames.Step(0.1);
  EXPECT_TRUE(third->IsCancelled());
}

}  // namespace
}  // namespace QuarnHalvane::UI
