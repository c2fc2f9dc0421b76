/*
 * Replaces one element of a document with its encrypted form. The element's text is padded and
 * encrypted under a fresh key and IV, which are then encoded and encrypted with the public key
 * from the configured certificate. Both ciphertexts go in base64 into the new element, spliced in
 * where the old one stood. The certificate path is process-wide state read at each encryption, so
 * it must be set before the call.
 */
#include "fiscal/xcrypto/xtriple.h"

#include "fiscal/xcrypto/decpki.h"
#include "fiscal/xcrypto/namespaces.h"
#include "fiscal/xcrypto/tokens.h"
#include "platform/pki/digest.h"

namespace {

std::string& authority_file() {
  static std::string file = "dgiprueba.pem";
  return file;
}

// Clears the secrets of one call when it ends.
struct Secrets {
  // The destructor wipes these on every return path, including the early failures.
  std::string key, iv, plain;
  ~Secrets() {
    pki::cleanse(key);
    pki::cleanse(iv);
    pki::cleanse(plain);
  }
};

}  // namespace

const std::string& authority_certificate() { return authority_file(); }
void set_authority_certificate(const std::string& file) { authority_file() = file; }

std::optional<std::string> xtriple_checked(const std::string& document) {
  const auto span = find_element(document, "Compl_Fiscal_Data");
  if (!span) return document;
  Secrets s;
  s.plain = document.substr(span->begin, span->end - span->begin);
  // Blanks fill the text to a multiple of 8 bytes: 21 bytes get (8 - 5) % 8 = 3, while 24 get none
  // because of the outer % 8.
  s.plain.append((8 - s.plain.size() % 8) % 8, ' ');

  auto key = pki::random_bytes(24);
  auto iv = pki::random_bytes(8);
  if (!key || !iv) return std::nullopt;
  s.key = std::move(*key);
  s.iv = std::move(*iv);
  std::string data_cipher;
  if (toolkit::CIPHER_Bytes(toolkit::kEncrypt, data_cipher, s.plain, s.key, s.iv, "tdea-cbc-pkcs5") != 0) {
    return std::nullopt;
  }

  const toolkit::Key authority = toolkit::RSA_GetPublicKeyFromCert(authority_certificate());
  const int length = toolkit::RSA_KeyBytes(authority);
  std::string block;
  // The IV comes first, 8 bytes, then the 24 of the key, 32 in all; the receiver has to split them
  // in that order.
  std::string iv_and_key = s.iv + s.key;
  const bool sent = !authority.empty() &&
                    toolkit::RSA_EncodeMsg(block, length, iv_and_key, toolkit::kEncodeForEncryption) == 0 &&
                    toolkit::RSA_RawPublic(block, authority) == 0;
  // Wiped before the result is tested, so that a failure clears it too.
  pki::cleanse(iv_and_key);
  if (!sent) return std::nullopt;

  const std::string xenc = ns::kXenc;
  const std::string encrypted =
      "<EncryptedData xmlns:xenc=\"" + xenc + "\" Type=\"" + xenc + "Element\">\n" + "<EncryptionMethod Algorithm=\"" +
      xenc + "tripledes-cbc\"/>\n" + "<KeyInfo xmlns:dsig=\"" + ns::kDsig + "\">\n" +
      "<EncryptedKey Recipient=\"name:CERT_DGI_EFACTURA\">\n" + "<EncryptionMethod Algorithm=\"" + xenc +
      "rsa-1_5\"/>\n" + "<KeyInfo><KeyName>CERT_DGI_EFACTURA</KeyName></KeyInfo>\n" + "<CipherData><CipherValue>" +
      toolkit::CNV_B64StrFromBytes(block) + "</CipherValue></CipherData></EncryptedKey></KeyInfo>\n" +
      "<CipherData><CipherValue>" + toolkit::CNV_B64StrFromBytes(data_cipher) +
      "</CipherValue></CipherData></EncryptedData>";
  // The span's end is exclusive, so the text on both sides is kept byte for byte.
  return document.substr(0, span->begin) + encrypted + document.substr(span->end);
}

std::string xtriple(const std::string& document) { return xtriple_checked(document).value_or(document); }
