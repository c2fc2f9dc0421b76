// RSA keys and the RSA operations of the fiscal documents: PKCS #1 v1.5 signatures with
// SHA-1, PKCS #1 v1.5 key transport, and the raw operations on one block.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace pki {

// A public or a private RSA key, shared by copies; empty when default-made or when a
// reader failed. A private key never leaves memory through this class.
class Key {
 public:
  Key() = default;
  // Takes ownership of pkey (an EVP_PKEY); private_key says whether it holds the secret part.
  Key(evp_pkey_st* pkey, bool private_key);

  bool empty() const { return !pkey_; }
  bool is_private() const { return private_; }
  // The modulus length in bytes (the length of a signature or an encryption block); 0 when empty.
  int bytes() const;
  int bits() const;
  // The modulus and the public exponent as unsigned big-endian bytes.
  std::string modulus() const;
  std::string exponent() const;
  // The same key with only its public part.
  Key public_part() const;

  evp_pkey_st* get() const { return pkey_.get(); }

 private:
  std::shared_ptr<evp_pkey_st> pkey_;
  bool private_ = false;
};

// A private key from a PEM or DER file, encrypted with password or not (PKCS #8 or PKCS #1).
Key read_private_key_file(const std::string& path, const std::string& password);
// A public key from a PEM or DER file (SubjectPublicKeyInfo or PKCS #1).
Key read_public_key_file(const std::string& path);

// True iff both are RSA keys with the same modulus and exponent.
bool keys_match(const Key& a, const Key& b);

// The RSASSA-PKCS1-v1_5 signature with SHA-1 of data, a block of key.bytes() bytes.
// REQUIRES: key is private.
std::optional<std::string> rsa_sign_sha1(const Key& key, std::string_view data);
// RSAES-PKCS1-v1_5 encryption of data for key and its decryption with the private key.
std::optional<std::string> rsa_encrypt_pkcs1(const Key& key, std::string_view data);
std::optional<std::string> rsa_decrypt_pkcs1(const Key& key, std::string_view cipher);

// The raw RSA operations on one block of exactly key.bytes() bytes, no padding added or
// checked: block^e mod n with the public part, block^d mod n with a private key.
std::optional<std::string> rsa_raw_public(const Key& key, std::string_view block);
std::optional<std::string> rsa_raw_private(const Key& key, std::string_view block);

}  // namespace pki
