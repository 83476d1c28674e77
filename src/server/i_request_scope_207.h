#pragma once

#include "server/request_situation_207.h"

namespace QuarnHalvane::Server {

class IClientRequestBoundary207;

// Implemented by the server client, so that a request's identity can be checked against it.
class IRequestScope207 {
 public:
  virtual ~IRequestScope207() = default;
  virtual RequestSituation207 Situation() const = 0;
  // The veto hook; none in this game.
  virtual IClientRequestBoundary207* RequestBoundary() const { return nullptr; }
};

}  // namespace QuarnHalvane::Server
