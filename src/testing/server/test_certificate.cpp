/*
 * Builds a P-256 key and a certificate signed with it in memory, then derives the PEM text, the
 * DER bytes and the pin from the signed result. The order matters: every field and extension has
 * to be in place before signing, and the encodings must follow it.
 */
#include "testing/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

#include "server/certificate_pin.h"

namespace QuarnHalvane::Testing {
namespace {

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("[TestCertificate] ") + what);
}

void AddExtension(X509* certificate, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are the same certificate, as it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  Require(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  // Adding stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const Options& options) {
  key = EVP_EC_gen("P-256");
  Require(key != nullptr, "key");
  certificate = X509_new();
  Require(certificate != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Offsets are seconds from now: the default -3600 makes it valid from an hour ago.
  X509_gmtime_adj(X509_getm_notBefore(certificate), static_cast<long>(options.NotBefore));
  X509_gmtime_adj(X509_getm_notAfter(certificate), static_cast<long>(options.NotAfter));
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quarn loopback"), -1, -1,
                             0);
  X509_set_issuer_name(certificate, name);
  AddExtension(certificate, NID_subject_alt_name, options.SubjectAltName);
  Require(X509_sign(certificate, key, EVP_sha256()) > 0, "signature");

  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate);
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  // The data still belongs to the BIO, so it is copied out before the BIO is freed.
  pem.assign(data, static_cast<std::size_t>(length));
  BIO_free(bio);

  // With no output buffer, the call only returns the encoded length.
  const int size = i2d_X509(certificate, nullptr);
  Require(size > 0, "DER");
  der.resize(static_cast<std::size_t>(size));
  // Encoding moves the pointer past the bytes written, hence a separate cursor.
  unsigned char* cursor = der.data();
  i2d_X509(certificate, &cursor);
  pin = Server::CertificatePin::PinOf(der);
}

TestCertificate::~TestCertificate() {
  X509_free(certificate);
  EVP_PKEY_free(key);
}

}  // namespace QuarnHalvane::Testing
