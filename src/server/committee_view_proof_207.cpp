/*
 * Remembers the committee object of the last accepted reply together with the owner the session
 * verified for it, and later confirms only a view holding that same object.
 */
#include "server/committee_view_proof_207.h"

namespace QuarnHalvane::Server {

void CommitteeViewProof207::Accept(const SharedWorldSession207* request, const CommitteeReply207* response) {
  const bool success = response && !response->HasError && response->Committee &&
                       response->Committee->Protocol == Core::CommitteeRemoteView::SupportedProtocol &&
                       response->Committee->Ledger.has_value();
  // Cleared first, so that a null request or reply also ends the earlier proof.
  owner.reset();
  if (request && response) {
    std::optional<std::string_view> profile;
    if (response->ProfilePlayerId) profile = *response->ProfilePlayerId;
    owner = request->Verify(response->PlayerId, profile, success);
  }
  confirmed = owner ? response->Committee : nullptr;
}

bool CommitteeViewProof207::Matches(const CommitteeReply207* view, std::string_view url, std::string_view account,
                                    std::string_view token, std::string_view profile,
                                    std::string_view linkedAccount) const {
  if (view && view->HasError) return false;
  // Compares addresses, not contents: an equal copy does not match.
  if (!confirmed || confirmed.get() != (view ? view->Committee.get() : nullptr)) return false;
  return owner && owner->Ready(url, account, token, profile, linkedAccount);
}

}  // namespace QuarnHalvane::Server
