/*
 * Turns resource and reward ids into the colours and names the world screens show. Ids are matched
 * exactly, case included, and an unknown one falls back to a default colour, the id itself or the
 * title the caller passed, so no lookup here fails.
 */
#include "ui/screens/world/world_texts.h"

#include <array>

#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

namespace {

struct RewardName {
  std::string_view item;
  std::string_view english;
  std::string_view turkish;
};

// The count is part of the type: a row too many does not compile, while a count set too high would
// leave empty rows at the end. Raise it together with each new row.
constexpr std::array<RewardName, 9> RewardNames = {{
    {"CaptainExperiencePaper", "1,000 XP bottle", "1.000 XP şişesi"},
    {"GeneralSpeedup1Minute", "1 min General Speedup", "1 dk Genel Hızlandırma"},
    {"GeneralSpeedup5Minutes", "5 min General Speedup", "5 dk Genel Hızlandırma"},
    {"GeneralSpeedup10Minutes", "10 min General Speedup", "10 dk Genel Hızlandırma"},
    {"BlueCaptainSkillBook", "Blue Skill Book", "Mavi Beceri Kitabı"},
    {"PurpleCaptainPassiveSkillBook", "Purple Skill Book", "Mor Beceri Kitabı"},
    {"EnergyCrystal", "Crystal", "Kristal"},
    {"Water", "Water", "Su"},
    {"Diamond", "Velix", "Velix"},
}};

}  // namespace

Engine::Color WorldTexts::ResourceColor(std::string_view id) {
  if (id == "Metal") return {0.83f, 0.88f, 0.92f, 1};
  if (id == "Ionex") return {0.91f, 0.68f, 0.32f, 1};
  if (id == "Water") return {0.3f, 0.83f, 1, 1};
  return {0.73f, 0.49f, 1, 1};
}

std::string WorldTexts::WorldRewardName(std::string_view item, bool english) {
  for (const RewardName& name : RewardNames)
    if (name.item == item) return std::string(english ? name.english : name.turkish);
  return std::string(item);
}

// The title is taken by value so that it can be moved out when returned; for Metal it is ignored.
std::string WorldTexts::ResourceSiteTitle208(std::string_view id, bool english, std::string resourceTitle) {
  if (id == "Metal") return english ? "Metal Gathering Site" : "Metal Toplama Alanı";
  return resourceTitle;
}

// The context supplies the language and the title, which is fetched even for Metal, where it goes
// unused.
std::string WorldTexts::ResourceSiteTitle208(const HudContext& context, std::string_view id) {
  return ResourceSiteTitle208(id, context.English(), context.ResourceTitle(id));
}

}  // namespace QuarnHalvane::UI
