/*
 * Reads X.509 certificates and PKCS #12 files through OpenSSL and hands their contents out as
 * plain strings and Key objects. Both readers load the providers, clear the old error, parse the
 * file, and on failure record a message for last_error() and return nullopt. The accessors read
 * the parsed certificate again at each call and keep no results.
 */
#include "platform/pki/certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdio>
#include <ctime>

#include "platform/pki/error.h"

namespace pki {
namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

std::string name_text(const X509_NAME* name) {
  Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
  // RFC 2253 form with UTF-8 kept as it is (not escaped as \XX).
  const unsigned long flags = XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB;
  if (!bio || X509_NAME_print_ex(bio.get(), name, 0, flags) < 0) return {};
  char* data = nullptr;
  // The data still belongs to the BIO, so it is copied into the string before bio is freed on
  // return.
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

std::string time_text(const ASN1_TIME* t) {
  std::tm tm{};
  // The null test matters because ASN1_TIME_to_tm takes a null time to mean the current time.
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
  char out[64];
  // tm counts years from 1900 and months from 0: tm_year 130 with tm_mon 0 prints as "2030-01".
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

}  // namespace

// Copies of a Certificate share one X509, which is freed with the last of them.
Certificate::Certificate(x509_st* cert) : cert_(cert, &X509_free) {}

std::optional<Certificate> Certificate::read(const std::string& path) {
  load_providers();
  detail::clear_error();
  Bio bio(BIO_new_file(path.c_str(), "rb"), &BIO_free);
  if (!bio) {
    detail::fail("cannot open certificate file '" + path + "'");
    return std::nullopt;
  }
  X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  if (!cert) {
    // The PEM attempt has consumed the file, so it is rewound before the same bytes are tried as
    // DER.
    BIO_reset(bio.get());
    cert = d2i_X509_bio(bio.get(), nullptr);
  }
  if (!cert) {
    detail::fail("no certificate in '" + path + "'");
    return std::nullopt;
  }
  // A DER file leaves the failed PEM attempt in OpenSSL's queue; clearing it keeps a successful
  // read from leaving errors behind.
  detail::clear_error();
  return Certificate(cert);
}

std::string Certificate::der() const {
  unsigned char* buf = nullptr;
  // With a null buf, i2d_X509 allocates the output itself, and the caller must release it with
  // OPENSSL_free.
  const int n = i2d_X509(cert_.get(), &buf);
  if (n <= 0) return {};
  std::string out(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n));
  OPENSSL_free(buf);
  return out;
}

namespace {
// The form argument picks the notation: serial number 10 gives "10" through BN_bn2dec and "0A"
// through BN_bn2hex.
std::string serial_text(X509* cert, char* (*form)(const BIGNUM*)) {
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
  if (!bn) return {};
  char* text = form(bn);
  std::string out = text ? text : "";
  OPENSSL_free(text);
  BN_free(bn);
  return out;
}
}  // namespace

std::string Certificate::serial_decimal() const { return serial_text(cert_.get(), &BN_bn2dec); }
std::string Certificate::serial_hex() const { return serial_text(cert_.get(), &BN_bn2hex); }

std::string Certificate::issuer() const { return name_text(X509_get_issuer_name(cert_.get())); }
std::string Certificate::subject() const { return name_text(X509_get_subject_name(cert_.get())); }
std::string Certificate::not_before() const { return time_text(X509_get0_notBefore(cert_.get())); }
std::string Certificate::not_after() const { return time_text(X509_get0_notAfter(cert_.get())); }

Key Certificate::public_key() const {
  // Unlike the get0 calls above, X509_get_pubkey returns a reference of its own, which the Key
  // takes over.
  EVP_PKEY* pkey = X509_get_pubkey(cert_.get());
  return Key(pkey, false);
}

std::optional<Pkcs12> read_pkcs12(const std::string& path, const std::string& password) {
  load_providers();
  detail::clear_error();
  Bio bio(BIO_new_file(path.c_str(), "rb"), &BIO_free);
  if (!bio) {
    detail::fail("cannot open PKCS #12 file '" + path + "'");
    return std::nullopt;
  }
  PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
  if (!p12) {
    detail::fail("not a PKCS #12 file: '" + path + "'");
    return std::nullopt;
  }
  EVP_PKEY* pkey = nullptr;
  X509* cert = nullptr;
  const int ok = PKCS12_parse(p12, password.c_str(), &pkey, &cert, nullptr);
  PKCS12_free(p12);
  // A file that opens but holds no private key is refused too. Either pointer may be null here,
  // which the free functions accept.
  if (ok != 1 || !pkey) {
    EVP_PKEY_free(pkey);
    X509_free(cert);
    detail::fail("the PKCS #12 file '" + path + "' does not open with this password");
    return std::nullopt;
  }
  detail::clear_error();
  Pkcs12 out{Key(pkey, true), std::nullopt};
  // The certificate is optional: a file with only a key still succeeds. Ownership of cert passes
  // to the Certificate.
  if (cert) out.certificate.emplace(cert);
  return out;
}

}  // namespace pki
