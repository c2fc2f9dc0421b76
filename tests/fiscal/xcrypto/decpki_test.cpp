/*
 * Checks the key, certificate, signature and cipher routines against the openssl command, which
 * works on the same test files. Keys are read from the PFX, the PEM certificate or key files, then
 * compared as pairs or used on a block that the RSA calls change in place. Some tests write
 * further files beside the shared material. Return codes differ by routine: the RSA and cipher
 * calls give 0 for success, the file writers a positive number or -1.
 */
#include "fiscal/xcrypto/decpki.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "fiscal/xcrypto/conversions.h"
#include "fiscal/xcrypto/key_routines.h"
#include "platform/desktop/dialogs.h"
#include "tests/fiscal/xcrypto/pki_material.h"

namespace {

using testing_support::material;
using testing_support::run;

// Gathers the command's standard output in pieces of up to 4096 bytes, NUL bytes included, so
// binary signatures and DER files can be compared. A pipe that does not open gives an empty
// string.
std::string output_of(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string out;
  char buffer[4096];
  for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

TEST(DecpkiTest, SignatureBlockIsTheOpensslSignature) {
  decpki();
  const toolkit::Key key = toolkit::RSA_ReadPrivateKeyFromPFX(material("emisor.pfx"), testing_support::kPassword);
  ASSERT_FALSE(key.empty());
  const std::string message = "<SignedInfo>caducó</SignedInfo>";
  std::string block;
  // The block is made as long as the key. What it carries is the digest of the message, not the
  // message, as decoding it shows.
  ASSERT_EQ(toolkit::RSA_EncodeMsg(block, toolkit::RSA_KeyBytes(key), message, toolkit::kEncodeForSignature), 0);
  EXPECT_EQ(toolkit::RSA_DecodeMsg(block, toolkit::kEncodeForSignature), toolkit::HASH_Bytes(message));
  ASSERT_EQ(toolkit::RSA_RawPrivate(block, key), 0);
  // The unnamed stream closes at the end of this statement, so the file is complete before openssl
  // reads it. Binary mode keeps the bytes equal to those signed above.
  std::ofstream(material("message.txt"), std::ios::binary) << message;
  EXPECT_EQ(block,
            output_of("openssl dgst -sha1 -sign '" + material("emisor.key") + "' '" + material("message.txt") + "'"));
  // The public operation gives the encoded block back.
  const toolkit::Key pub = toolkit::RSA_GetPublicKeyFromCert(material("emisor.pem"));
  // The public operation undoes the private one in place, so the block decodes to the digest
  // again.
  ASSERT_EQ(toolkit::RSA_RawPublic(block, pub), 0);
  EXPECT_EQ(toolkit::RSA_DecodeMsg(block, toolkit::kEncodeForSignature), toolkit::HASH_Bytes(message));
  EXPECT_EQ(toolkit::RSA_KeyMatch(key, pub), 0);
  // A match needs the private key with its public one; the same public key given twice does not
  // count as a pair.
  EXPECT_NE(toolkit::RSA_KeyMatch(pub, pub), 0);
}

TEST(DecpkiTest, KeyReadersAndCertificateQueries) {
  // Makes two more forms of the same key, one encrypted under a password and one holding the
  // public half, for the readers below.
  ASSERT_EQ(run("cd '" + testing_support::pki_material().string() +
                "' && openssl pkcs8 -topk8 -v2 aes256 -in emisor.key -out cifrada.key -passout pass:x"
                " && openssl rsa -in emisor.key -pubout -out publica.key 2>/dev/null"),
            0);
  const toolkit::Key cert_key = rsaGetPublicKeyFromCert(material("emisor.pem"));
  struct Case {
    const char* what;
    pki::Key key;
    bool matches;
  } cases[] = {
      {"encrypted PKCS #8", rsaReadPrivateKey(material("cifrada.key"), "x"), true},
      {"wrong password", rsaReadPrivateKey(material("cifrada.key"), "y"), false},
      {"plain key", rsaReadPrivateKeyInfo(material("emisor.key")), true},
      {"public key", rsaReadPublicKey(material("publica.key")), true},
      {"missing file", rsaReadPublicKey(material("nada.key")), false},
  };
  for (const Case& c : cases) {
    // An empty key, as a failed read leaves, counts as no match, and the test for it comes first
    // so that keys_match is not called with one.
    EXPECT_EQ(!c.key.empty() && pki::keys_match(c.key, cert_key), c.matches) << c.what;
  }
  EXPECT_NE(pkiGetLastError(), "");

  const std::string cert = material("emisor.pem");
  // The same serial number twice: 4660123456789 in decimal is 43D0500D515 in hex, and a leading 0
  // fills it to whole bytes.
  EXPECT_EQ(toolkit::X509_CertSerialNumber(cert, toolkit::kSerialDecimal), "4660123456789");
  EXPECT_EQ(toolkit::X509_CertSerialNumber(cert, 0), "043D0500D515");
  EXPECT_EQ(toolkit::X509_QueryCert(cert, "subjectName", toolkit::kQueryLatin1),
            "serialNumber=RUC210000000012,CN=Empresa de Prueba,O=Empresa de Prueba,C=UY");
  EXPECT_EQ(toolkit::X509_CertIssuerName(cert, ";"), "CN=CA de Prueba;O=Autoridad de Prueba & Cía;C=UY");
  EXPECT_EQ(toolkit::X509_ReadStringFromFile(material("nada.pem")), "");
  // The missing file gives an empty string, and the reason is left in the error code.
  EXPECT_EQ(toolkit::PKI_ErrorCode(), 1);
}

TEST(DecpkiTest, KeyValueOfACertificate) {
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  std::string modulus = output_of("openssl x509 -noout -modulus -in '" + material("emisor.pem") + "'");
  // Drops the label up to the equals sign and the line end. The 512 hex digits left are 256 bytes,
  // a 2048-bit modulus; AQAB below is Base64 for the exponent 65537.
  modulus = modulus.substr(modulus.find('=') + 1, 512);
  EXPECT_EQ(GetRSAKeyValueFromCert(material("emisor.pem")), "<RSAKeyValue><Modulus>" + cnvB64StrFromHexStr(modulus) +
                                                                "</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>");
  // Success shows no message, so the one counted after the missing file belongs to that call.
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(GetRSAKeyValueFromCert(material("nada.pem")), "");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Cannot read certificate file '" + material("nada.pem") + "'");
}

TEST(DecpkiTest, CertificateFilesFromThePfx) {
  const std::string cer = material("copia.cer"), pem = material("copia.pem");
  EXPECT_GT(toolkit::X509_GetCertFromPFX(cer, material("emisor.pfx"), testing_support::kPassword), 0);
  EXPECT_EQ(output_of("cat '" + cer + "'"),
            output_of("openssl x509 -outform DER -in '" + material("emisor.pem") + "'"));
  // Wraps the DER file written just above. Lines of 64 characters are what openssl writes, so the
  // two PEM files can be equal byte for byte.
  EXPECT_GT(toolkit::PEM_FileFromBinFile(pem, cer, "CERTIFICATE", 64), 0);
  EXPECT_EQ(output_of("cat '" + pem + "'"), output_of("openssl x509 -in '" + material("emisor.pem") + "'"));
  EXPECT_EQ(toolkit::X509_GetCertFromPFX(cer, material("emisor.pfx"), "otra"), -1);
  EXPECT_EQ(toolkit::PEM_FileFromBinFile(pem, material("nada.cer"), "CERTIFICATE", 64), -1);
}

TEST(DecpkiTest, EncryptionBlockAndTripleDes) {
  std::string block;
  ASSERT_EQ(toolkit::RSA_EncodeMsg(block, 256, "secret", toolkit::kEncodeForEncryption), 0);
  EXPECT_EQ(block.size(), 256u);
  EXPECT_EQ(toolkit::RSA_DecodeMsg(block, toolkit::kEncodeForEncryption), "secret");
  // The text has 22 characters and the block 20, so it cannot fit and is refused.
  EXPECT_NE(toolkit::RSA_EncodeMsg(block, 20, "too long for the block", 0), 0);

  // Triple DES takes three 8-byte keys, so 24 bytes, and an initial vector of one 8-byte block.
  const std::string key(24, 'k'), iv(8, 'i');
  std::string out;
  EXPECT_EQ(toolkit::CIPHER_Bytes(toolkit::kEncrypt, out, "0123456789abcdef", key, iv, "tdea-cbc-pkcs5"), 0);
  // No fill is added: 16 bytes are two whole blocks and give 16 back. The three bytes of the last
  // call are not a whole block and are refused.
  EXPECT_EQ(out.size(), 16u);
  std::string back;
  EXPECT_EQ(toolkit::CIPHER_Bytes(toolkit::kDecrypt, back, out, key, iv, "tdea-cbc"), 0);
  EXPECT_EQ(back, "0123456789abcdef");
  EXPECT_NE(toolkit::CIPHER_Bytes(toolkit::kEncrypt, out, "odd", key, iv, "tdea-cbc-pkcs5"), 0);
}

}  // namespace
