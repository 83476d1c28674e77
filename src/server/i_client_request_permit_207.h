#pragma once

namespace QuarnHalvane::Server {

// An outside host's permit for one web request: whether it may still be sent or its reply
// applied.
class IClientRequestPermit207 {
 public:
  virtual ~IClientRequestPermit207() = default;
  virtual bool IsCurrent() const = 0;
};

}  // namespace QuarnHalvane::Server
