// The PKI toolkit of the fiscal-document library: its entry points under their own names,
// over platform/pki. Results come back as values, not through caller-sized buffers: a
// text result is empty on failure, a number result is 0 on success for the status calls
// (RSA_EncodeMsg, RSA_RawPublic, RSA_RawPrivate, RSA_KeyMatch, CIPHER_Bytes) and negative on
// failure elsewhere. The reason of the last failure is PKI_LastError().
//
// Key strings are pki::Key values, held in memory only.
#pragma once

#include <string>
#include <string_view>

#include "platform/pki/key.h"

// Makes the toolkit callable. The toolkit is linked into the program; this loads its
// providers (the legacy one for older .pfx files) and may run any number of times.
void decpki();

namespace toolkit {

using pki::Key;

// Option values the callers pass.
inline constexpr int kEncodeForSignature = 32;  // RSA_EncodeMsg: EMSA-PKCS1-v1_5 with SHA-1
inline constexpr int kEncodeForEncryption = 0;  // RSA_EncodeMsg: EME-PKCS1-v1_5
inline constexpr int kSerialDecimal = 32768;    // X509_CertSerialNumber
inline constexpr int kQueryLatin1 = 4198400;    // X509_QueryCert (names as text)
inline constexpr int kEncrypt = -1;             // CIPHER_Bytes direction
inline constexpr int kDecrypt = 0;

Key RSA_ReadEncPrivateKey(const std::string& file, const std::string& password, int options = 0);
Key RSA_ReadPrivateKeyInfo(const std::string& file, int options = 0);
Key RSA_ReadPublicKey(const std::string& file, int options = 0);
Key RSA_GetPublicKeyFromCert(const std::string& cert_file, int options = 0);
// Not available: answers -1 (extracting a key from a .pfx into a file is not offered).
int RSA_GetPrivateKeyFromPFX(const std::string& out_file, const std::string& pfx_file, int options = 0);
// "<RSAKeyValue><Modulus>...</Modulus><Exponent>...</Exponent></RSAKeyValue>" in Base64.
std::string RSA_ToXMLString(const Key& key, int options = 0);
int RSA_KeyBits(const Key& key);
int RSA_KeyBytes(const Key& key);
// 0 when the private and the public key belong together.
int RSA_KeyMatch(const Key& private_key, const Key& public_key);
// The block (of the key's length) transformed in place; 0 on success.
int RSA_RawPublic(std::string& block, const Key& key, int options = 0);
int RSA_RawPrivate(std::string& block, const Key& key, int options = 0);
// Encodes message into block (block_length bytes): with kEncodeForSignature the SHA-1
// DigestInfo of the message padded for a signature, with kEncodeForEncryption the message
// padded with random bytes for encryption. 0 on success.
int RSA_EncodeMsg(std::string& block, int block_length, std::string_view message, int options);
// The inverse of RSA_EncodeMsg: the message (for encryption) or the digest (for a
// signature) of a block; empty when the block is not so encoded.
std::string RSA_DecodeMsg(std::string_view block, int options);
Key RSA_ReadPrivateKeyFromPFX(const std::string& pfx_file, const std::string& password, int options = 0);

// The serial number: decimal with kSerialDecimal, hexadecimal otherwise.
std::string X509_CertSerialNumber(const std::string& cert_file, int options);
// The issuer's name, its parts joined by delimiter (a comma when empty).
std::string X509_CertIssuerName(const std::string& cert_file, const std::string& delimiter, int options = 0);
// query: "issuerName" or "subjectName" (RFC 2253 form), "notBefore" or "notAfter"
// ("YYYY-MM-DDTHH:MM:SSZ"), "serialNumber" (decimal). Names as UTF-8 text.
std::string X509_QueryCert(const std::string& cert_file, const std::string& query, int options);
// The certificate's DER encoding in Base64.
std::string X509_ReadStringFromFile(const std::string& cert_file, int options = 0);
// Not available: answer -1.
int X509_MakeCRL(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&, int);
int X509_CheckCertInCRL(const std::string&, const std::string&, const std::string&, const std::string&, int);

// Writes the certificate of the PKCS #12 file (opened with password) to der_file; the
// number of bytes written, or -1.
int X509_GetCertFromPFX(const std::string& der_file, const std::string& pfx_file, const std::string& password,
                        int options = 0);
// Writes the bytes of bin_file to pem_file under the label ("CERTIFICATE"), in Base64 lines
// of line_length characters; the number of bytes written, or -1.
int PEM_FileFromBinFile(const std::string& pem_file, const std::string& bin_file, const std::string& label,
                        int line_length);

// Triple-DES CBC ("tdea-cbc-pkcs5" or "tdea-cbc"): input a multiple of 8 bytes, output of
// the same length, no block added. 0 on success.
int CIPHER_Bytes(int direction, std::string& output, std::string_view input, std::string_view key, std::string_view iv,
                 const std::string& mode, int options = 0);
// The 20-byte SHA-1 digest (options 0).
std::string HASH_Bytes(std::string_view message, int options = 0);

std::string CNV_BytesFromHexStr(std::string_view text);
std::string CNV_HexStrFromBytes(std::string_view bytes);
std::string CNV_B64StrFromBytes(std::string_view bytes);
std::string CNV_BytesFromB64Str(std::string_view text);
std::string CNV_UTF8BytesFromLatin1(std::string_view text);
std::string CNV_Latin1FromUTF8Bytes(std::string_view bytes);

std::string PKI_LastError();
// 0 after a call that succeeded, 1 after one that failed.
int PKI_ErrorCode();
std::string PKI_ErrorLookup(int code);

}  // namespace toolkit
