#pragma once

#include <optional>
#include <string>

#include "ui/hud/hooks/frontier_failure_208.h"
#include "ui/screens/world/frontier_failure_context_208.h"

namespace QuarnHalvane::UI {

// The last recorded shared-world failure, badged only to the identity that saw it.
class FrontierFailureRecord208 {
 public:
  // Keeps the message, its kind and the identity; returns the message for `homeError`.
  std::string Record(std::string message, FrontierFailure208 kind, FrontierFailureContext208 context);
  // The kind's short title while `homeError` is the recorded message and the identity is the
  // one that recorded it; "Action notice" in every other case.
  std::string Badge(const std::optional<std::string>& homeError, const FrontierFailureContext208& current,
                    bool english) const;
  const std::string& Message() const { return message; }
  FrontierFailure208 Kind() const { return kind; }
  const FrontierFailureContext208& Context() const { return context; }

  static std::string UnconfirmedNotice208(bool connectionLost, bool english);

 private:
  std::string message;
  FrontierFailure208 kind = FrontierFailure208::Notice;
  FrontierFailureContext208 context;
  bool recorded = false;
};

}  // namespace QuarnHalvane::UI
