/*
 * Checks the alias and name tables against each other, the exact matching of symbols, and the
 * cache in front of KitResources. The cache test puts in a loader that records the paths asked
 * for, so the number of loads can be compared with the number of lookups.
 */
#include "ui/kit/quarn_hud_art.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui/kit/kit_resources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::UI {
namespace {

TEST(QuarnHudArtTest, EveryAliasNamesAPictureAndShadowsNoName) {
  for (const auto& [alias, id] : QuarnHudArt::Aliases) {
    EXPECT_NE(std::find(QuarnHudArt::Names.begin(), QuarnHudArt::Names.end(), id), QuarnHudArt::Names.end())
        << "alias \"" << alias << "\" names no picture: " << id;
    // An alias spelled like a picture id would hide that picture.
    EXPECT_EQ(std::find(QuarnHudArt::Names.begin(), QuarnHudArt::Names.end(), alias), QuarnHudArt::Names.end())
        << alias;
    // Also catches a repeated alias with a different id, since the first match would answer for
    // both.
    EXPECT_EQ(QuarnHudArt::Resolve(alias), id) << alias;
  }
}

TEST(QuarnHudArtTest, SymbolsResolveToPictureIds) {
  struct Case {
    std::string_view symbol;
    std::optional<std::string_view> id;
  };
  const std::vector<Case> cases = {
      // Aliases: a glyph, an older name, a resource id.
      {"\u2605", "captains"},
      {"gift", "offers"},
      {"P", "population"},
      {"EnergyCrystal", "crystal"},
      {"Diamond", "velix"},
      {"home", "colony"},
      // Picture ids stand for themselves.
      {"vip", "vip"},
      {"fleet", "fleet"},
      {"velix", "velix"},
      {"market", "market"},
      // Exact comparison: no case folding, no trimming.
      {"Crystal", std::nullopt},
      {"VIP", std::nullopt},
      {"fleet ", std::nullopt},
      {"p", std::nullopt},
      // Drawn symbols without a picture.
      {"research", std::nullopt},
      {"\u2713", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuarnHudArt::Resolve(c.symbol), c.id) << "symbol \"" << c.symbol << "\"";
  }
}

TEST(QuarnHudArtTest, EveryPictureIdResolvesToItselfAndOutlivesTheAskedText) {
  ASSERT_EQ(QuarnHudArt::Names.size(), 25u);
  EXPECT_EQ(QuarnHudArt::Names.front(), "market");
  EXPECT_EQ(QuarnHudArt::Names.back(), "velix");
  for (std::string_view name : QuarnHudArt::Names) {
    std::string asked(name);
    const std::optional<std::string_view> id = QuarnHudArt::Resolve(asked);
    // Overwriting the text in place exposes a result that still points into it: it would then read
    // as a run of # signs.
    asked.assign(asked.size(), '#');
    ASSERT_TRUE(id.has_value()) << name;
    EXPECT_EQ(*id, name);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

TEST(QuarnHudArtTest, PicturesLoadOncePerIdAndMissingOnesAreAskedAgain) {
  std::vector<std::string> asked;
  auto velix = std::make_shared<Engine::Sprite>();
  KitResources::SetLoader([&](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    asked.emplace_back(path);
    return path == "QuarnHudIcons/velix" ? velix : nullptr;
  });
  // Pictures cached earlier would keep requests from reaching the recording loader.
  QuarnHudArt::ClearCache();

  EXPECT_EQ(QuarnHudArt::Get("Diamond"), velix);
  // Both spellings lead to the id velix, so the second call is served from the cache.
  EXPECT_EQ(QuarnHudArt::Get("diamond"), velix);
  EXPECT_EQ(QuarnHudArt::Get("mail"), nullptr);
  EXPECT_EQ(QuarnHudArt::Get("mail"), nullptr);
  // This symbol has no id, so Get returns before the loader and no path is recorded.
  EXPECT_EQ(QuarnHudArt::Get("Crystal"), nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"QuarnHudIcons/velix", "QuarnHudIcons/mail", "QuarnHudIcons/mail"}));

  QuarnHudArt::ClearCache();
  EXPECT_EQ(QuarnHudArt::Get("velix"), velix);
  // Three loads came before; clearing the cache makes velix the fourth.
  EXPECT_EQ(asked.size(), 4u);
  // The loader refers to local variables and must be removed before they go out of scope. Clearing
  // the cache afterwards keeps this test's sprite from later ones.
  KitResources::SetLoader(nullptr);
  QuarnHudArt::ClearCache();
}

}  // namespace
}  // namespace QuarnHalvane::UI
