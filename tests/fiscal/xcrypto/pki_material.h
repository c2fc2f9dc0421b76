// Certificates, keys and .pfx files made once per test program with the openssl command, in
// a folder of their own (removed at exit). Nothing secret is kept in the repository.
//
//   ca.pem             the test CA; its name holds "&" and "í"
//   emisor.pem/.pfx    the issuer, subject "serialNumber=RUC210000000012", .pfx under kPassword
//   emisor.key         its private key (PEM, unencrypted), emisor.cer the certificate in DER
//   legado.pem/.pfx    the same certificate, the .pfx in the legacy form (RC2, 3DES)
//   vacia.pem/.pfx     the same, the .pfx protected with its own base path
//   norut.pem/.pfx     an issuer without a serial-number attribute
//   ajena.pem/.pfx     the issuer's certificate with another key in its .pfx
//   dgiprueba.pem/.key the tax authority's test certificate and its key
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

inline constexpr char kPassword[] = "Clave.2026";

// The folder (its path in lower case); made on the first call.
const std::filesystem::path& pki_material();
std::string material(const std::string& name);  // pki_material() / name as a text

// Runs a shell command line made by the test (never from outside input); its exit status.
int run(const std::string& command);

}  // namespace testing_support
