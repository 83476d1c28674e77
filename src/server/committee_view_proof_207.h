#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/committee_remote_view.h"
#include "server/committee_reply_207.h"
#include "server/shared_world_session_207.h"

namespace QuarnHalvane::Server {

// Remembers which committee view a verified reply confirmed, so that the screens trust the
// committee ledger only while the client still shows that very view to the same identity.
class CommitteeViewProof207 {
 public:
  // Replaces the proof with the one this reply gives: none unless it succeeded with a committee
  // of protocol 1 that has a ledger and it names the request's account as player and profile.
  void Accept(const SharedWorldSession207* request, const CommitteeReply207* response);
  // The view is the confirmed one (the same committee object) and the proof's owner is Ready
  // for the identity given.
  bool Matches(const CommitteeReply207* view, std::string_view url, std::string_view account, std::string_view token,
               std::string_view profile, std::string_view linkedAccount) const;

 private:
  std::optional<SharedWorldSession207> owner;
  std::shared_ptr<const Core::CommitteeRemoteView> confirmed;
};

}  // namespace QuarnHalvane::Server
