/*
 * Searches a server error for known fragments to choose the next step and the shown text.
 */
#include "ui/screens/exploration/exploration_reply.h"

#include <algorithm>

namespace QuarnHalvane::UI {

bool ExplorationReply::WorldRecordChanged(const std::optional<std::string>& error) {
  if (!error) return false;
  // The fragment may stand anywhere, compared byte by byte, so other letter case does not match.
  return std::any_of(WorldRecordErrors.begin(), WorldRecordErrors.end(),
                     [&error](std::string_view text) { return error->find(text) != std::string::npos; });
}

ExplorationReply::Step ExplorationReply::Decide(const std::optional<std::string>& error, bool carriesWorld) {
  // Tested first, since these refusals are errors too and would otherwise just be drawn.
  if (WorldRecordChanged(error)) return Step::FetchWorld;
  if (error) return Step::Draw;
  return carriesWorld ? Step::StageWorld : Step::Draw;
}

std::string ExplorationReply::Message(const std::optional<std::string>& error, bool english) {
  if (error) return *error;
  return english ? "Server record updated." : "Sunucu kaydı güncellendi.";
}

}  // namespace QuarnHalvane::UI
