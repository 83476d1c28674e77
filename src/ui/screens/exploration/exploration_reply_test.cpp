// How the exploration panel takes a server reply: the three world-record refusals fetch the
// world wherever they stand in the server's text, any other refusal is shown, a success stages a
// world it carries.
#include "ui/screens/exploration/exploration_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QuarnHalvane::UI {
namespace {

TEST(ExplorationReplyTest, EachReplyLeadsToOneStepAndOneMessage) {
  using Step = ExplorationReply::Step;
  struct Case {
    const char* name;
    std::optional<std::string> error;
    bool carriesWorld;
    Step step;
    std::string message;
  };
  const Case cases[] = {
      {"success", std::nullopt, false, Step::Draw, "Server record updated."},
      {"success with a world", std::nullopt, true, Step::StageWorld, "Server record updated."},
      {"another error", std::string("Sinyal uygun değil."), true, Step::Draw, "Sinyal uygun değil."},
      {"world changed", std::string("Dünya kaydı değişti; yeniden dene."), false, Step::FetchWorld,
       "Dünya kaydı değişti; yeniden dene."},
      {"new world record", std::string("Önce Yeni dünya kaydını yükle."), false, Step::FetchWorld,
       "Önce Yeni dünya kaydını yükle."},
      {"fleet on the server", std::string("Keşif filosu sunucuda çalışıyor"), true, Step::FetchWorld,
       "Keşif filosu sunucuda çalışıyor"},
      {"near miss", std::string("dünya kaydı değişti"), false, Step::Draw, "dünya kaydı değişti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExplorationReply::Decide(c.error, c.carriesWorld), c.step);
    EXPECT_EQ(ExplorationReply::Message(c.error, true), c.message);
  }
  EXPECT_EQ(ExplorationReply::Message(std::nullopt, false), "Sunucu kaydı güncellendi.");
}

}  // namespace
}  // namespace QuarnHalvane::UI
