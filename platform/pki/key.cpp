/*
 * Loads RSA keys from files and runs the RSA operations on them: signing, encrypting, decrypting
 * and the raw forms without padding. The public rsa_ functions choose an operation and a padding
 * and pass them to apply(), which checks the key, drives OpenSSL and sizes the result. The file
 * readers share decode_key_file() and return an empty Key on failure. Operations that fail return
 * nullopt with the reason in last_error().
 */
#include "platform/pki/key.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>

#include "platform/pki/digest.h"
#include "platform/pki/error.h"

namespace pki {
namespace {

using Ctx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the number as big-endian bytes without leading zeros: the exponent 65537 becomes the three
// bytes 01 00 01. An absent key or parameter gives an empty string. EVP_PKEY_get_bn_param
// allocates bn, which is freed here.
std::string bignum_param(EVP_PKEY* pkey, const char* name) {
  BIGNUM* bn = nullptr;
  if (!pkey || EVP_PKEY_get_bn_param(pkey, name, &bn) != 1) return {};
  std::string out(BN_num_bytes(bn), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(out.data()));
  BN_free(bn);
  return out;
}

bool is_rsa(const Key& key) { return !key.empty() && EVP_PKEY_is_a(key.get(), "RSA"); }

// One EVP_PKEY operation with the given padding; encrypt or decrypt, or sign.
enum class Op { kEncrypt, kDecrypt, kSign };

// Runs one operation as a chain in which each step goes ahead only while ok is 1, so the first
// failure skips the rest and ends in the single error exit. Encryption accepts a public or a
// private key; decryption and signing need a private one. The text in what becomes the start of
// the error message.
std::optional<std::string> apply(const Key& key, Op op, int padding, std::string_view in, const char* what) {
  detail::clear_error();
  if (!is_rsa(key) || (op != Op::kEncrypt && !key.is_private())) {
    detail::fail(std::string(what) + ": no suitable RSA key");
    return std::nullopt;
  }
  Ctx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), &EVP_PKEY_CTX_free);
  int ok = 0;
  if (ctx) {
    ok = op == Op::kEncrypt   ? EVP_PKEY_encrypt_init(ctx.get())
         : op == Op::kDecrypt ? EVP_PKEY_decrypt_init(ctx.get())
                              : EVP_PKEY_sign_init(ctx.get());
  }
  if (ok == 1) ok = EVP_PKEY_CTX_set_rsa_padding(ctx.get(), padding);
  // Naming the digest makes the PKCS #1 padding include the SHA-1 identifier, which verifiers
  // expect in front of the digest.
  if (ok == 1 && op == Op::kSign) ok = EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1());
  std::string data(in);
  // EVP_PKEY_sign expects a finished digest, not the message, so for signing the input is replaced
  // by its 20-byte SHA-1.
  if (op == Op::kSign) {
    unsigned int n = 0;
    data.assign(EVP_MAX_MD_SIZE, '\0');
    if (ok == 1 &&
        EVP_Digest(in.data(), in.size(), reinterpret_cast<unsigned char*>(data.data()), &n, EVP_sha1(), nullptr) == 1) {
      data.resize(n);
    } else {
      ok = 0;
    }
  }
  std::string out(static_cast<std::size_t>(key.bytes()), '\0');
  // On input out_len is the room available, on return the length written. With a 2048-bit key the
  // room is 256 bytes; a decrypted PKCS #1 message is shorter, hence the resize at the end.
  std::size_t out_len = out.size();
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (ok == 1) {
    ok = op == Op::kEncrypt   ? EVP_PKEY_encrypt(ctx.get(), o, &out_len, d, data.size())
         : op == Op::kDecrypt ? EVP_PKEY_decrypt(ctx.get(), o, &out_len, d, data.size())
                              : EVP_PKEY_sign(ctx.get(), o, &out_len, d, data.size());
  }
  if (ok != 1) {
    detail::fail(what);
    return std::nullopt;
  }
  out.resize(out_len);
  return out;
}

}  // namespace

// Takes ownership of pkey. A null pointer makes an empty key that is never marked private, so the
// result of a failed load can be passed in directly.
Key::Key(evp_pkey_st* pkey, bool private_key) : pkey_(pkey, &EVP_PKEY_free), private_(pkey != nullptr && private_key) {
  if (!pkey) pkey_.reset();
}

int Key::bytes() const { return pkey_ ? EVP_PKEY_get_size(pkey_.get()) : 0; }
int Key::bits() const { return pkey_ ? EVP_PKEY_get_bits(pkey_.get()) : 0; }
std::string Key::modulus() const { return bignum_param(pkey_.get(), OSSL_PKEY_PARAM_RSA_N); }
std::string Key::exponent() const { return bignum_param(pkey_.get(), OSSL_PKEY_PARAM_RSA_E); }

// Encodes only the public half and parses it back, so the new Key has an EVP_PKEY of its own
// without the private numbers.
Key Key::public_part() const {
  if (!pkey_) return {};
  unsigned char* der = nullptr;
  const int n = i2d_PUBKEY(pkey_.get(), &der);
  if (n <= 0) return {};
  // d2i_PUBKEY advances the pointer it is given; der keeps the start of the buffer for
  // OPENSSL_free.
  const unsigned char* p = der;
  EVP_PKEY* pub = d2i_PUBKEY(nullptr, &p, n);
  OPENSSL_free(der);
  return Key(pub, false);
}

namespace {

// Decodes a key of any of OpenSSL's encodings (PEM or DER; PKCS #8, encrypted or not, or
// PKCS #1; SubjectPublicKeyInfo) from a file.
EVP_PKEY* decode_key_file(const std::string& path, int selection, const std::string& password) {
  auto text = read_file(path);
  if (!text) {
    detail::fail("cannot read key file '" + path + "'");
    return nullptr;
  }
  EVP_PKEY* pkey = nullptr;
  // The context keeps the address of pkey and stores the decoded key there, so pkey must outlive
  // the decoding. Naming "RSA" restricts the result to that key type.
  OSSL_DECODER_CTX* ctx = OSSL_DECODER_CTX_new_for_pkey(&pkey, nullptr, nullptr, "RSA", selection, nullptr, nullptr);
  if (ctx && !password.empty()) {
    OSSL_DECODER_CTX_set_passphrase(ctx, reinterpret_cast<const unsigned char*>(password.data()), password.size());
  }
  const auto* data = reinterpret_cast<const unsigned char*>(text->data());
  std::size_t length = text->size();
  const bool ok = ctx && OSSL_DECODER_from_data(ctx, &data, &length) == 1 && pkey;
  OSSL_DECODER_CTX_free(ctx);
  // The file's text may hold an unencrypted private key, so it is wiped on success and failure
  // alike, once the decoder no longer needs it.
  pki::cleanse(*text);
  if (!ok) {
    EVP_PKEY_free(pkey);
    detail::fail("no usable key in '" + path + "'");
    return nullptr;
  }
  // The decoder tries several formats, and the failed attempts can leave errors queued even when
  // one succeeds.
  detail::clear_error();
  return pkey;
}

}  // namespace

Key read_private_key_file(const std::string& path, const std::string& password) {
  load_providers();
  detail::clear_error();
  // EVP_PKEY_KEYPAIR asks for the private part as well, which is what justifies marking the Key
  // private.
  return Key(decode_key_file(path, EVP_PKEY_KEYPAIR, password), true);
}

Key read_public_key_file(const std::string& path) {
  load_providers();
  detail::clear_error();
  return Key(decode_key_file(path, EVP_PKEY_PUBLIC_KEY, {}), false);
}

// Compares only the public numbers, so a private key matches the public key of its certificate.
// The is_rsa tests come first because two empty keys would otherwise compare equal, both giving
// empty strings.
bool keys_match(const Key& a, const Key& b) {
  return is_rsa(a) && is_rsa(b) && a.modulus() == b.modulus() && a.exponent() == b.exponent();
}

std::optional<std::string> rsa_sign_sha1(const Key& key, std::string_view data) {
  return apply(key, Op::kSign, RSA_PKCS1_PADDING, data, "RSA signature failed");
}

// The padding takes at least 11 bytes, so a 2048-bit key encrypts at most 256 - 11 = 245 bytes;
// longer data gives nullopt.
std::optional<std::string> rsa_encrypt_pkcs1(const Key& key, std::string_view data) {
  return apply(key, Op::kEncrypt, RSA_PKCS1_PADDING, data, "RSA encryption failed");
}

std::optional<std::string> rsa_decrypt_pkcs1(const Key& key, std::string_view cipher) {
  return apply(key, Op::kDecrypt, RSA_PKCS1_PADDING, cipher, "RSA decryption failed");
}

std::optional<std::string> rsa_raw_public(const Key& key, std::string_view block) {
  // Without padding the block must fill the modulus exactly: 256 bytes for a 2048-bit key. An
  // empty key has 0 bytes, so an empty block passes this test and is then refused by apply().
  if (block.size() != static_cast<std::size_t>(key.bytes())) {
    detail::fail("RSA block of the wrong length");
    return std::nullopt;
  }
  return apply(key, Op::kEncrypt, RSA_NO_PADDING, block, "raw RSA public operation failed");
}

std::optional<std::string> rsa_raw_private(const Key& key, std::string_view block) {
  if (block.size() != static_cast<std::size_t>(key.bytes())) {
    detail::fail("RSA block of the wrong length");
    return std::nullopt;
  }
  // Raw decryption is the bare private-key operation, so it undoes rsa_raw_public, and the result
  // keeps the full block length, leading zeros included.
  return apply(key, Op::kDecrypt, RSA_NO_PADDING, block, "raw RSA private operation failed");
}

}  // namespace pki
