#pragma once

#include <optional>
#include <string>
#include <string_view>

// The player's notices for refusals of the colony's link: the server's (or the link's own) text
// is matched exactly, and anything unknown gets the general notice, which still says what to do.
namespace QuarnHalvane::ColonyLink {

std::string DispatchRejectionNotice208(std::string_view refusal, bool english);
// None for none: an accepted recall has nothing to say.
std::optional<std::string> RecallNotice208(const std::optional<std::string>& refusal, bool english);

}  // namespace QuarnHalvane::ColonyLink
