#pragma once

#include <memory>

namespace QuarnHalvane::Server {

// The cancellation token of one showing of a screen: the screen passes it as the owner of the
// server requests it starts. Once cancelled it stays cancelled; a new showing gets a new token.
class ClientRequestCancellation207 {
 public:
  bool IsCancelled() const { return cancelled; }
  void Cancel() { cancelled = true; }

  // Whether a request of this owner may still act: no owner, or one not cancelled.
  static bool IsCurrent(const std::shared_ptr<const ClientRequestCancellation207>& owner) {
    return !owner || !owner->IsCancelled();
  }

 private:
  bool cancelled = false;
};

}  // namespace QuarnHalvane::Server
