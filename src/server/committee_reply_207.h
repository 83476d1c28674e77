#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/save/committee_remote_view.h"

namespace QuarnHalvane::Server {

// What the proof reads of a server view. The committee is the view's own object, held by
// shared pointer, so that the proof can tell that very view from a copy of it.
struct CommitteeReply207 {
  bool HasError = false;
  std::string PlayerId;
  // The player id of the view's profile; none without a profile.
  std::optional<std::string> ProfilePlayerId;
  std::shared_ptr<const Core::CommitteeRemoteView> Committee;
};

}  // namespace QuarnHalvane::Server
