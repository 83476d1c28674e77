#pragma once

#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::UI {

// The operator connection of debug builds: a test administrator's server, token and the pin of
// its certificate, as a developer writes them into "home-test-connection.json".
struct HomeConnection {
  std::string Url;
  std::string Token;
  // The certificate's SHA-256 as 64 hexadecimal digits; empty for the public host.
  std::string CertificateSha256;

  // The address, token and fingerprint pass HomeTestEndpoint::IsValid.
  bool IsValid() const;
};

const Engine::Json::RecordFields<HomeConnection>& JsonFields(Engine::Json::Tag<HomeConnection>);

}  // namespace QuarnHalvane::UI
