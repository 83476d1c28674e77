#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace QuarnHalvane::Testing {

// A key and a self-signed certificate made by the test, never stored on disk.
class TestCertificate {
 public:
  struct Options {
    // The subject alternative name, as OpenSSL writes it.
    std::string SubjectAltName = "IP:127.0.0.1";
    // Validity relative to now, in seconds.
    int64_t NotBefore = -3600;
    int64_t NotAfter = 86400;
  };

  explicit TestCertificate(const Options& options);
  TestCertificate() : TestCertificate(Options{}) {}
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  X509* Certificate() const { return certificate; }
  EVP_PKEY* Key() const { return key; }
  const std::string& Pem() const { return pem; }
  const std::vector<unsigned char>& Der() const { return der; }
  // SHA-256 of the DER bytes in upper-case hexadecimal.
  const std::string& Pin() const { return pin; }

 private:
  X509* certificate = nullptr;
  EVP_PKEY* key = nullptr;
  std::string pem;
  std::vector<unsigned char> der;
  std::string pin;
};

}  // namespace QuarnHalvane::Testing
