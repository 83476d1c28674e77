/*
 * Works out how a colony relates to the viewer and which alliance name goes with it. The relation
 * comes from ids alone and picks the colour; the name is looked up by alliance id in up to three
 * sources, each of which may be null, and a blank name counts as none, so the search goes on.
 * Blank and trimmed texts follow one white space rule.
 */
#include "ui/screens/world/world_marker_identity_177.h"

#include "core/blank_text.h"
#include "core/save/test_colony.h"
#include "core/save/world_chat_reply.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::UI {

namespace {

bool Blank(const std::optional<std::string>& text) { return !text || Core::IsBlank(*text); }

// Without the white space around it, by the same rule as Core::IsBlank.
std::string Trimmed(std::string_view text) {
  // While first equals the text's size nothing visible has been met. For " Ay " first becomes 1
  // and end 3, giving "Ay"; white space alone leaves end at 0 and gives an empty text.
  size_t first = text.size();
  size_t end = 0;
  for (size_t at = 0; at < text.size();) {
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(text, at);
    // A length of 0 would never move on, so it counts as one byte; bytes that do not decode are
    // kept as visible text.
    const size_t length = decoded.length > 0 ? decoded.length : 1;
    if (!decoded.valid || !Engine::IsWhiteSpace(decoded.codePoint)) {
      if (first == text.size()) first = at;
      end = at + length;
    }
    at += length;
  }
  return first < end ? std::string(text.substr(first, end - first)) : std::string();
}

}  // namespace

WorldMarkerRelation177 WorldMarkerIdentity177::Relation(const Core::TestColony* colony, std::string_view viewerId,
                                                        std::string_view viewerAlliance) {
  if (!colony) return WorldMarkerRelation177::Other;
  // A blank viewer id is ruled out before the comparison, since it could otherwise equal a
  // colony's blank id and make the colony the viewer's own.
  if (!Core::IsBlank(viewerId) && colony->Id && *colony->Id == viewerId) return WorldMarkerRelation177::Own;
  if (Core::IsBlank(viewerAlliance)) return WorldMarkerRelation177::Other;
  return colony->Alliance && *colony->Alliance == viewerAlliance ? WorldMarkerRelation177::Alliance
                                                                 : WorldMarkerRelation177::Other;
}

Engine::Color WorldMarkerIdentity177::ColorFor(WorldMarkerRelation177 relation) {
  switch (relation) {
    case WorldMarkerRelation177::Own:
      return OwnColour;
    case WorldMarkerRelation177::Alliance:
      return AllianceColour;
    default:
      return OtherColour;
  }
}

std::optional<std::string> WorldMarkerIdentity177::AllianceName(const Core::TestColony* colony,
                                                                const AllianceNames* names,
                                                                const Core::WorldChatReply* membership,
                                                                const Core::WorldChatReply* directory) {
  if (!colony || !colony->Alliance) return std::nullopt;
  return AllianceNameForId(*colony->Alliance, names, membership, directory);
}

std::optional<std::string> WorldMarkerIdentity177::AllianceNameForId(std::string_view id, const AllianceNames* names,
                                                                     const Core::WorldChatReply* membership,
                                                                     const Core::WorldChatReply* directory) {
  if (Core::IsBlank(id)) return std::nullopt;
  if (names) {
    // AllianceNames compares with std::less<>, so the view is looked up without making a string of
    // it. An id listed with a blank name falls through to the membership reply.
    if (const auto found = names->find(id); found != names->end() && !Core::IsBlank(found->second))
      return Trimmed(found->second);
  }
  if (membership && membership->AllianceId && *membership->AllianceId == id && !Blank(membership->AllianceName))
    return Trimmed(*membership->AllianceName);
  if (directory) {
    // An entry with the right id but no name does not end the search; a later one may still name
    // it.
    for (const Core::WorldAllianceSummary& summary : directory->Directory)
      if (summary.Id && *summary.Id == id && !Blank(summary.Name)) return Trimmed(*summary.Name);
  }
  return std::nullopt;
}

std::string WorldMarkerIdentity177::Label(std::string_view playerName, std::string_view allianceName) {
  std::string label(playerName);
  // Only the alliance name is trimmed; the player's name goes in as given.
  if (!Core::IsBlank(allianceName)) label += " [" + Trimmed(allianceName) + "]";
  return label;
}

}  // namespace QuarnHalvane::UI
