/*
 * Checks digests, key derivation, ciphers and encodings, first against known results and then with
 * input they must refuse. Most of the functions return an optional, so a refusal shows as an empty
 * result.
 */
#include <gtest/gtest.h>

#include "platform/pki/cipher.h"
#include "platform/pki/digest.h"
#include "platform/pki/encoding.h"

namespace {

// Dereferences without a check, so it is meant for valid hex literals only.
std::string hex(const std::string& text) { return *pki::hex_decode(text); }

// Published test vectors: FIPS 180 (SHA-1), RFC 5869 case 1 (HKDF), SP 800-38A F.2.1 (AES).
TEST(PkiTest, KnownAnswers) {
  EXPECT_EQ(pki::hex_encode(pki::sha1("abc")), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(pki::hex_encode(*pki::hkdf_sha256(std::string(22, '\x0b'), hex("000102030405060708090A0B0C"),
                                              hex("F0F1F2F3F4F5F6F7F8F9"), 42)),
            "3CB25F25FAACD57A90434F64D0362F2A2D2D0A90CF1A5A4C5DB02D56ECC4C5BF34007208D5B887185865");
  const std::string key = hex("2B7E151628AED2A6ABF7158809CF4F3C");
  const std::string iv = hex("000102030405060708090A0B0C0D0E0F");
  const std::string block = hex("6BC1BEE22E409F96E93D7E117393172A");
  const auto cipher = pki::aes128_cbc_encrypt(key, iv, block);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher->size(), 32u);  // a whole block of padding after 16 bytes
  // The published vector has no padding, so only the first block can be compared with it.
  EXPECT_EQ(pki::hex_encode(cipher->substr(0, 16)), "7649ABAC8119B246CEE98E9B12E9197D");
  EXPECT_EQ(pki::aes128_cbc_decrypt(key, iv, *cipher), block);
  EXPECT_EQ(pki::crc32("123456789"), 0xCBF43926u);
}

TEST(PkiTest, RefusedInputs) {
  const std::string key(16, 'k'), iv(16, 'i');
  auto cipher = pki::aes128_cbc_encrypt(key, iv, "text");
  ASSERT_TRUE(cipher);
  // A wrong key can yield valid padding by chance, so a result is tolerated as long as it is not
  // the original text.
  EXPECT_FALSE(pki::aes128_cbc_decrypt(std::string(16, 'x'), iv, *cipher).has_value() &&
               *pki::aes128_cbc_decrypt(std::string(16, 'x'), iv, *cipher) == "text");
  EXPECT_FALSE(pki::aes128_cbc_decrypt(key, iv, cipher->substr(0, 15)));
  EXPECT_FALSE(pki::aes128_cbc_encrypt("short", iv, "text"));
  // Nine bytes are not a multiple of the 8-byte block, and this function does not pad.
  EXPECT_FALSE(pki::des3_cbc_encrypt(std::string(24, 'k'), std::string(8, 'i'), "not eight"));
  EXPECT_FALSE(pki::base64_decode("abc"));
  // Padding may stand only at the end.
  EXPECT_FALSE(pki::base64_decode("ab=c"));
  EXPECT_EQ(pki::random_bytes(16)->size(), 16u);
  EXPECT_NE(*pki::random_bytes(16), *pki::random_bytes(16));
}

}  // namespace
