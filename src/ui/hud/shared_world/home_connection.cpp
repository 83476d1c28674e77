/*
 * Checks an operator connection and maps it to JSON; the two are separate, so a record that parses
 * can still fail IsValid.
 */
#include "ui/hud/shared_world/home_connection.h"

#include "core/home_test_endpoint.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::UI {

bool HomeConnection::IsValid() const { return Core::HomeTestEndpoint::IsValid(Url, Token, CertificateSha256); }

const Engine::Json::RecordFields<HomeConnection>& JsonFields(Engine::Json::Tag<HomeConnection>) {
  using D = HomeConnection;
  // Built once, on the first call, and returned by reference from then on.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Url", &D::Url)
                                 .Field("Token", &D::Token)
                                 .Field("CertificateSha256", &D::CertificateSha256);
  return fields;
}

}  // namespace QuarnHalvane::UI
