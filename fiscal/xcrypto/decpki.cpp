/*
 * Offers RSA, X.509, PEM, triple-DES and hashing entry points over the platform's PKI layer, with
 * one error text per thread. An entry point that records failures first clears that text with
 * begin, then leaves a reason through fail and answers -1, an empty string or an empty Key.
 * PKI_LastError and PKI_ErrorCode read the text, so they must be called on the same thread and
 * before another entry point clears it. A signature is made with RSA_EncodeMsg and then
 * RSA_RawPrivate on the same block; RSA_RawPublic and then RSA_DecodeMsg take it apart again.
 */
#include "fiscal/xcrypto/decpki.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "fiscal/xcrypto/conversions.h"
#include "platform/pki/certificate.h"
#include "platform/pki/cipher.h"
#include "platform/pki/digest.h"
#include "platform/pki/encoding.h"
#include "platform/pki/error.h"

void decpki() { pki::load_providers(); }

namespace toolkit {
namespace {

thread_local std::string g_error;

void begin() { g_error.clear(); }

// Records a failure of the entry point: its own reason, or the layer's when it has one.
void fail(const std::string& what) { g_error = pki::last_error().empty() ? what : what + ": " + pki::last_error(); }

// The DER DigestInfo prefix of a SHA-1 digest (RFC 8017, section 9.2).
constexpr char kSha1DigestInfo[] = "\x30\x21\x30\x09\x06\x05\x2b\x0e\x03\x02\x1a\x05\x00\x04\x14";
// The prefix holds a zero byte, so strlen would stop early; sizeof less the closing terminator
// gives all 15 bytes.
constexpr std::size_t kSha1DigestInfoLength = sizeof kSha1DigestInfo - 1;

// Records the failure itself, so its callers only have to return their empty result.
std::optional<pki::Certificate> certificate(const std::string& file) {
  auto cert = pki::Certificate::read(file);
  if (!cert) fail("cannot read the certificate '" + file + "'");
  return cert;
}

// The result of a raw operation put back into the block at its full length (the result is
// a number below the modulus); 0, or -1 after recording what failed.
int into_block(std::string& block, const std::optional<std::string>& result, const char* what) {
  if (!result) {
    fail(what);
    return -1;
  }
  // block still has its old size here, so the zeros bring the total back to it: a 256-byte block
  // with a 254-byte result gets two in front. The subtraction is unsigned, so block must come in
  // at least as long as the result. After a failure it still holds its input.
  block.assign(block.size() - result->size(), '\0');
  block += *result;
  return 0;
}

// Hands the key on either way; an empty one reaches the caller with the reason recorded.
Key checked(Key key, const std::string& what) {
  if (key.empty()) fail(what);
  return key;
}

}  // namespace

Key RSA_ReadEncPrivateKey(const std::string& file, const std::string& password, int) {
  begin();
  return checked(pki::read_private_key_file(file, password), "cannot read the private key");
}

Key RSA_ReadPrivateKeyInfo(const std::string& file, int) {
  begin();
  return checked(pki::read_private_key_file(file, {}), "cannot read the private key");
}

Key RSA_ReadPublicKey(const std::string& file, int) {
  begin();
  return checked(pki::read_public_key_file(file), "cannot read the public key");
}

Key RSA_GetPublicKeyFromCert(const std::string& cert_file, int) {
  begin();
  auto cert = certificate(cert_file);
  return cert ? checked(cert->public_key(), "no public key in the certificate") : Key();
}

int RSA_GetPrivateKeyFromPFX(const std::string&, const std::string&, int) {
  begin();
  fail("not available");
  return -1;
}

std::string RSA_ToXMLString(const Key& key, int) {
  begin();
  if (key.empty()) {
    fail("no key");
    return {};
  }
  // Only the modulus and the exponent are written, for a private key as well.
  return "<RSAKeyValue><Modulus>" + pki::base64_encode(key.modulus()) + "</Modulus><Exponent>" +
         pki::base64_encode(key.exponent()) + "</Exponent></RSAKeyValue>";
}

int RSA_KeyBits(const Key& key) { return key.bits(); }
int RSA_KeyBytes(const Key& key) { return key.bytes(); }

int RSA_KeyMatch(const Key& private_key, const Key& public_key) {
  begin();
  // The first key has to be private: a public key compared with itself counts as no match.
  if (private_key.is_private() && pki::keys_match(private_key, public_key)) return 0;
  fail("the keys do not match");
  return -1;
}

int RSA_RawPublic(std::string& block, const Key& key, int) {
  begin();
  return into_block(block, pki::rsa_raw_public(key, block), "raw public operation failed");
}

int RSA_RawPrivate(std::string& block, const Key& key, int) {
  begin();
  return into_block(block, pki::rsa_raw_private(key, block), "raw private operation failed");
}

int RSA_EncodeMsg(std::string& block, int block_length, std::string_view message, int options) {
  begin();
  std::string payload;
  char kind = 0;
  if (options == kEncodeForSignature) {
    // The payload of a signature is the 15-byte prefix and the 20-byte digest, 35 bytes whatever
    // the message's length.
    payload.assign(kSha1DigestInfo, kSha1DigestInfoLength);
    payload += pki::sha1(message);
    kind = 1;
  } else {
    payload.assign(message);
    kind = 2;
  }
  // 00 kind PS 00 payload, with at least eight bytes of padding.
  if (block_length < static_cast<int>(payload.size()) + 11) {
    fail("the message does not fit the block");
    return -1;
  }
  // A signature in a 128-byte block gets 128 - 35 - 3 = 90 bytes of padding.
  const std::size_t fill = static_cast<std::size_t>(block_length) - payload.size() - 3;
  std::string padding(fill, '\xFF');
  if (kind == 2) {
    for (char& c : padding) {
      // Zero bytes are drawn again, because RSA_DecodeMsg takes the first zero after the kind as
      // the end of the padding.
      do {
        auto byte = pki::random_bytes(1);
        if (!byte) {
          fail("no random bytes");
          return -1;
        }
        c = (*byte)[0];
      } while (c == '\0');
    }
  }
  // The first piece is a std::string, so each char after it is appended as one byte, zeros
  // included. block is assigned only here, and a failure above leaves it untouched.
  block = std::string(1, '\0') + kind + padding + '\0' + payload;
  return 0;
}

std::string RSA_DecodeMsg(std::string_view block, int options) {
  begin();
  const char kind = options == kEncodeForSignature ? 1 : 2;
  if (block.size() < 11 || block[0] != '\0' || block[1] != kind) {
    fail("not an encoded block");
    return {};
  }
  const std::size_t zero = block.find('\0', 2);
  // Positions 2 to 9 are the eight bytes of padding required at least, so the closing zero can
  // stand at 10 at the earliest.
  if (zero == std::string_view::npos || zero < 10) {
    fail("not an encoded block");
    return {};
  }
  std::string_view payload = block.substr(zero + 1);
  if (kind == 2) return std::string(payload);
  // The length must match exactly, so bytes following the digest are refused as well as a short
  // one.
  if (payload.size() != kSha1DigestInfoLength + 20 ||
      payload.substr(0, kSha1DigestInfoLength) != std::string_view(kSha1DigestInfo, kSha1DigestInfoLength)) {
    fail("not a SHA-1 signature block");
    return {};
  }
  // What comes back is the bare 20-byte digest; comparing it with the message's own, as HASH_Bytes
  // gives it, is left to the caller.
  return std::string(payload.substr(kSha1DigestInfoLength));
}

Key RSA_ReadPrivateKeyFromPFX(const std::string& pfx_file, const std::string& password, int) {
  begin();
  auto p12 = pki::read_pkcs12(pfx_file, password);
  if (!p12) {
    fail("cannot open the PKCS #12 file");
    return {};
  }
  return p12->key;
}

std::string X509_CertSerialNumber(const std::string& cert_file, int options) {
  begin();
  auto cert = certificate(cert_file);
  if (!cert) return {};
  // Any option other than kSerialDecimal gives the hexadecimal form.
  return options == kSerialDecimal ? cert->serial_decimal() : cert->serial_hex();
}

std::string X509_CertIssuerName(const std::string& cert_file, const std::string& delimiter, int) {
  begin();
  auto cert = certificate(cert_file);
  if (!cert) return {};
  std::string name = cert->issuer();
  if (delimiter.empty() || delimiter == ",") return name;
  // Replace the separating commas (not the escaped ones).
  std::string out;
  // A backslash is copied together with the character after it, so an escaped comma stays. With
  // the delimiter ";", "O=A\, B,C=UY" becomes "O=A\, B;C=UY".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 1 < name.size()) {
      out += name[i];
      out += name[++i];
    } else if (name[i] == ',') {
      out += delimiter;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string X509_QueryCert(const std::string& cert_file, const std::string& query, int) {
  begin();
  auto cert = certificate(cert_file);
  if (!cert) return {};
  // Query names are compared exactly, case included. The serial number is decimal here, while
  // X509_CertSerialNumber has to be asked for that form.
  if (query == "issuerName") return cert->issuer();
  if (query == "subjectName") return cert->subject();
  if (query == "notBefore") return cert->not_before();
  if (query == "notAfter") return cert->not_after();
  if (query == "serialNumber") return cert->serial_decimal();
  fail("unknown query '" + query + "'");
  return {};
}

std::string X509_ReadStringFromFile(const std::string& cert_file, int) {
  begin();
  auto cert = certificate(cert_file);
  // The Base64 is made anew from the certificate's DER bytes, not copied from the file's text.
  return cert ? pki::base64_encode(cert->der()) : std::string();
}

int X509_MakeCRL(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&, int) {
  begin();
  fail("not available");
  return -1;
}

int X509_CheckCertInCRL(const std::string&, const std::string&, const std::string&, const std::string&, int) {
  begin();
  fail("not available");
  return -1;
}

int X509_GetCertFromPFX(const std::string& der_file, const std::string& pfx_file, const std::string& password, int) {
  begin();
  auto p12 = pki::read_pkcs12(pfx_file, password);
  // A file that opens but holds no certificate fails in the same way as one that does not open.
  if (!p12 || !p12->certificate) {
    fail("no certificate in the PKCS #12 file");
    return -1;
  }
  const std::string der = p12->certificate->der();
  std::ofstream out(der_file, std::ios::binary | std::ios::trunc);
  out.write(der.data(), static_cast<std::streamsize>(der.size()));
  out.close();
  // Tested after close, since buffered bytes may fail to reach the disk only then. By this point
  // der_file has already been created or emptied.
  if (!out || der.empty()) {
    fail("cannot write '" + der_file + "'");
    return -1;
  }
  return static_cast<int>(der.size());
}

int PEM_FileFromBinFile(const std::string& pem_file, const std::string& bin_file, const std::string& label,
                        int line_length) {
  begin();
  std::ifstream in(bin_file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // istreambuf_iterator reads the buffer directly and leaves the stream's state alone, so what
  // shows here is a failed opening.
  if (!in.good() && !in.eof()) {
    fail("cannot read '" + bin_file + "'");
    return -1;
  }
  // An empty file counts as a failure. The line length must be positive, as zero would keep the
  // loop below from advancing.
  if (bytes.empty() || line_length <= 0) {
    fail("nothing to write from '" + bin_file + "'");
    return -1;
  }
  const std::string base64 = pki::base64_encode(bytes);
  std::string text = "-----BEGIN " + label + "-----\n";
  // substr stops at the end of the text, so the last line may be shorter: 100 characters at 64 to
  // the line give lines of 64 and 36.
  for (std::size_t at = 0; at < base64.size(); at += static_cast<std::size_t>(line_length))
    text += base64.substr(at, static_cast<std::size_t>(line_length)) + "\n";
  text += "-----END " + label + "-----\n";
  // Binary mode keeps each line end a single "\n" on Windows too, so the size answered below is
  // the file's size.
  std::ofstream out(pem_file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    fail("cannot write '" + pem_file + "'");
    return -1;
  }
  return static_cast<int>(text.size());
}

int CIPHER_Bytes(int direction, std::string& output, std::string_view input, std::string_view key, std::string_view iv,
                 const std::string& mode, int) {
  begin();
  if (mode != "tdea-cbc-pkcs5" && mode != "tdea-cbc") {
    fail("unknown cipher mode '" + mode + "'");
    return -1;
  }
  // Any direction other than kEncrypt decrypts.
  auto out = direction == kEncrypt ? pki::des3_cbc_encrypt(key, iv, input) : pki::des3_cbc_decrypt(key, iv, input);
  if (!out) {
    fail("triple-DES failed");
    return -1;
  }
  // The result is built apart and moved in only on success, so a failure leaves output as it was,
  // and input may be a view of output.
  output = std::move(*out);
  return 0;
}

// Neither clears nor records an error: PKI_LastError afterwards still tells of an earlier call.
// The options are ignored, and the digest is SHA-1 whatever they say.
std::string HASH_Bytes(std::string_view message, int) { return pki::sha1(message); }

// These conversions leave the error text alone too; an empty result is their only sign of failure.
std::string CNV_BytesFromHexStr(std::string_view text) { return cnvBytesFromHexStr(text); }
std::string CNV_HexStrFromBytes(std::string_view bytes) { return cnvHexStrFromBytes(bytes); }
std::string CNV_B64StrFromBytes(std::string_view bytes) { return cnvB64StrFromBytes(bytes); }
std::string CNV_BytesFromB64Str(std::string_view text) { return cnvBytesFromB64Str(text); }
std::string CNV_UTF8BytesFromLatin1(std::string_view text) { return ConvertUTF8(text); }
std::string CNV_Latin1FromUTF8Bytes(std::string_view bytes) { return ConvertLatin1(bytes); }

std::string PKI_LastError() { return g_error; }
// Every recorded failure has the same code, 1; the reason is only in the text.
int PKI_ErrorCode() { return g_error.empty() ? 0 : 1; }

std::string PKI_ErrorLookup(int code) {
  return code == 0 ? "OK" : code == 1 ? "The last call failed; PKI_LastError() says why" : "";
}

}  // namespace toolkit
