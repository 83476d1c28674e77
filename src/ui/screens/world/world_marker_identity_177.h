#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "ui/screens/world/world_marker_relation_177.h"

namespace QuarnHalvane::Core {
struct TestColony;
struct WorldChatReply;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// What a shared-world colony is to the viewer: its relation, colour, alliance name and caption.
// The world screens use it when they build colony and fleet markers.
struct WorldMarkerIdentity177 {
  // Alliance id → display name.
  using AllianceNames = std::map<std::string, std::string, std::less<>>;

  static constexpr Engine::Color OwnColour{0.96f, 0.76f, 0.38f, 1};
  static constexpr Engine::Color AllianceColour{0.39f, 0.86f, 0.92f, 1};
  static constexpr Engine::Color OtherColour{0.80f, 0.85f, 0.88f, 1};

  // Own when the viewer's id is not blank and is the colony's; else Alliance when the viewer
  // has an alliance and it is the colony's; else Other. Other for no colony.
  static WorldMarkerRelation177 Relation(const Core::TestColony* colony, std::string_view viewerId,
                                         std::string_view viewerAlliance);
  static Engine::Color ColorFor(WorldMarkerRelation177 relation);
  static std::optional<std::string> AllianceName(const Core::TestColony* colony, const AllianceNames* names,
                                                 const Core::WorldChatReply* membership,
                                                 const Core::WorldChatReply* directory);
  // The trimmed display name of an alliance id: from the names, else the viewer's own alliance
  // in the membership reply, else the first named directory entry; none for a blank id or
  // when nobody names it.
  static std::optional<std::string> AllianceNameForId(std::string_view id, const AllianceNames* names,
                                                      const Core::WorldChatReply* membership,
                                                      const Core::WorldChatReply* directory);
  // "Player [Alliance]", or the player alone when the alliance name is blank. The texts are
  // the server's: whoever draws it escapes markup.
  static std::string Label(std::string_view playerName, std::string_view allianceName);
};

}  // namespace QuarnHalvane::UI
