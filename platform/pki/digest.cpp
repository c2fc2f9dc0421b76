/*
 * Provides SHA-1, HKDF with SHA-256, CRC-32, random bytes and the wiping of strings. The functions
 * are independent of each other and, except for the CRC, rest on OpenSSL. Those that can fail
 * clear the thread's last error first, then record a message and return nullopt if OpenSSL reports
 * failure.
 */
#include "platform/pki/digest.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <memory>

#include "platform/pki/error.h"

namespace pki {

std::string sha1(std::string_view data) {
  std::string out(SHA_DIGEST_LENGTH, '\0');
  SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::optional<std::string> hkdf_sha256(std::string_view key, std::string_view salt, std::string_view info,
                                       std::size_t length) {
  detail::clear_error();
  std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), &EVP_KDF_free);
  if (!kdf) {
    detail::fail("HKDF is not available");
    return std::nullopt;
  }
  std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()), &EVP_KDF_CTX_free);
  char digest[] = "SHA256";
  // The parameters point at the caller's bytes without copying them, so key, salt and info must
  // stay alive until the derivation ends. The const_casts only satisfy the constructors'
  // signatures. A length of 0 for the digest name means it is measured as a C string.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(key.data()), key.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()), salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), info.size()),
      OSSL_PARAM_construct_end()};
  std::string out(length, '\0');
  // HKDF yields at most 255 blocks of 32 bytes, so a length above 8160 fails here.
  if (!ctx || EVP_KDF_derive(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), length, params) <= 0) {
    detail::fail("HKDF derivation failed");
    return std::nullopt;
  }
  return out;
}

std::uint32_t crc32(std::string_view data) {
  // Built once, at the first call. Entry 0x80 shifts down to 1 in seven steps and the eighth turns
  // it into 0xEDB88320.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  // Empty data gives 0, as the initial value cancels against this final XOR.
  return crc ^ 0xFFFFFFFFu;
}

std::optional<std::string> random_bytes(std::size_t n) {
  detail::clear_error();
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    detail::fail("no random bytes");
    return std::nullopt;
  }
  return out;
}

void cleanse(std::string& secret) {
  // The wipe must come before clear(), which only resets the length and need not touch the bytes.
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

}  // namespace pki
