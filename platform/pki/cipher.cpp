/*
 * Encrypts and decrypts whole byte strings with OpenSSL's CBC ciphers. The public functions only
 * choose the cipher, the direction and the padding; run() does the work in a single pass. A
 * failure returns nullopt and leaves its message in last_error(), while a successful call leaves
 * that message empty.
 */
#include "platform/pki/cipher.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/pki/error.h"

namespace pki {
namespace {

std::optional<std::string> run(const EVP_CIPHER* cipher, bool encrypt, bool padding, std::string_view key,
                               std::string_view iv, std::string_view data) {
  detail::clear_error();
  // The init call takes bare pointers and reads as many bytes as the cipher needs, so a short key
  // or IV would be read past its end.
  if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) ||
      iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher))) {
    detail::fail("wrong key or IV length");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) {
    detail::fail("cipher set-up failed");
    return std::nullopt;
  }
  // With padding off, the final step fails unless the data is a whole number of blocks, which is
  // how triple-DES input of 12 bytes is refused.
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  // Padding can add up to one block: 16 bytes under AES become 32, within the 48 reserved here.
  std::string out(data.size() + 32, '\0');
  int n = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1) {
    detail::fail(encrypt ? "encryption failed" : "decryption failed");
    return std::nullopt;
  }
  // Update and Final each report what they wrote. For 20 bytes encrypted with AES, n is 16 and
  // tail is 16.
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

std::optional<std::string> des3_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data) {
  return run(EVP_des_ede3_cbc(), true, false, key, iv, data);
}

std::optional<std::string> des3_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view data) {
  return run(EVP_des_ede3_cbc(), false, false, key, iv, data);
}

std::optional<std::string> aes128_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data) {
  return run(EVP_aes_128_cbc(), true, true, key, iv, data);
}

std::optional<std::string> aes128_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  return run(EVP_aes_128_cbc(), false, true, key, iv, cipher);
}

}  // namespace pki
