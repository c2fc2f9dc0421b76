// X.509 certificates read from PEM or DER files, and PKCS #12 files.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/pki/key.h"

struct x509_st;

namespace pki {

class Certificate {
 public:
  // Takes ownership of cert (an X509).
  explicit Certificate(x509_st* cert);

  // The certificate of a PEM or DER file; nullopt when the file is missing or holds none.
  static std::optional<Certificate> read(const std::string& path);

  // The DER encoding.
  std::string der() const;
  // The serial number as a decimal integer text.
  std::string serial_decimal() const;
  // The serial number in upper-case hexadecimal.
  std::string serial_hex() const;
  // The issuer's and the subject's names in the RFC 2253 string form, UTF-8
  // (e.g. "CN=Issuer CA,O=Example,C=UY").
  std::string issuer() const;
  std::string subject() const;
  // Start and end of validity as UTC "YYYY-MM-DDTHH:MM:SSZ".
  std::string not_before() const;
  std::string not_after() const;
  Key public_key() const;

  x509_st* get() const { return cert_.get(); }

 private:
  std::shared_ptr<x509_st> cert_;
};

// The private key and the certificate of a PKCS #12 file opened with password; modern and
// legacy (RC2, 3DES) protections both open.
struct Pkcs12 {
  Key key;
  std::optional<Certificate> certificate;
};
// nullopt when the file is missing, not PKCS #12, or the password is wrong.
std::optional<Pkcs12> read_pkcs12(const std::string& path, const std::string& password);

}  // namespace pki
