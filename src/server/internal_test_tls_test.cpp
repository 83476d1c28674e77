#include "server/internal_test_tls.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "server/integration_request_208.h"
#include "server/web_request.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Server {
namespace {

TEST(InternalTestTlsTest, TheGameNamesNoTestServerSoEveryRequestKeepsFullVerification) {
  for (const char* url :
       {"https://192.168.1.20:8443/arena/state", "https://127.0.0.1:8443/", "https://localhost:8443"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(InternalTestTls::Matches(url));
    WebRequest request;
    request.Url = url;
    InternalTestTls::Configure(request);
    EXPECT_EQ(request.Certificate, nullptr);
  }
}

TEST(InternalTestTlsTest, OnlyTheExactTestServerAddressIsPinned) {
  Testing::InternalTestTlsSeam::Aim("10.0.0.7", 8443, "PIN");
  struct Case {
    const char* url;
    bool matches;
  };
  const Case cases[] = {
      {"https://10.0.0.7:8443/arena/state", true},
      {"HTTPS://10.0.0.7:8443", true},
      {"http://10.0.0.7:8443/arena/state", false},
      {"https://10.0.0.7/arena/state", false},
      {"https://10.0.0.7:8444/", false},
      {"https://10.0.0.70:8443/", false},
      {"https://user@10.0.0.7:8443/", false},
      {"https://@10.0.0.7:8443/", false},
      {"/arena/state", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(InternalTestTls::Matches(c.url), c.matches);
    WebRequest request;
    request.Url = c.url;
    InternalTestTls::Configure(request);
    const auto* pinned = dynamic_cast<const InternalTestTls::PinnedCertificate*>(request.Certificate.get());
    EXPECT_EQ(pinned != nullptr, c.matches);
    if (pinned) {
      EXPECT_EQ(pinned->Pin(), "PIN");
    }
  }
}

TEST(CertificatePinTest, AcceptsOnlyTheValidPinnedCertificate) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const Testing::TestCertificate current;
  const Testing::TestCertificate expired({"IP:127.0.0.1", -7200, -3600});
  const Testing::TestCertificate early({"IP:127.0.0.1", 3600, 7200});
  std::vector<unsigned char> trailing = current.Der();
  trailing.push_back(0);
  std::vector<unsigned char> cut(current.Der().begin(), current.Der().end() - 1);
  struct Case {
    const char* what;
    const std::vector<unsigned char>* der;
    std::string pin;
    int64_t at;
    bool accepted;
  };
  const std::vector<unsigned char> garbage = {1, 2, 3};
  const std::vector<unsigned char> none;
  const Case cases[] = {
      {"the pinned certificate", &current.Der(), current.Pin(), now, true},
      {"a pin in lower case", &current.Der(),
       [&] {
         std::string lower = current.Pin();
         for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return lower;
       }(),
       now, false},
      {"another certificate's pin", &current.Der(), expired.Pin(), now, false},
      {"an expired certificate with its own pin", &expired.Der(), expired.Pin(), now, false},
      {"a certificate not yet valid with its own pin", &early.Der(), early.Pin(), now, false},
      {"the not-yet-valid one once its time came", &early.Der(), early.Pin(), now + 5400, true},
      {"bytes after the certificate", &trailing, current.Pin(), now, false},
      {"a cut certificate", &cut, current.Pin(), now, false},
      {"no certificate", &garbage, current.Pin(), now, false},
      {"nothing", &none, current.Pin(), now, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InternalTestTls::PinnedCertificate(c.pin).ValidateCertificate(*c.der, c.at), c.accepted);
  }
  // No integration server exists, so its check accepts nothing.
  EXPECT_FALSE(IntegrationRequest208::TestCertificate().ValidateCertificate(current.Der(), now));
}

}  // namespace
}  // namespace QuarnHalvane::Server
