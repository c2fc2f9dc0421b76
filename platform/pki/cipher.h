// Block ciphers in CBC mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pki {

// Three-key triple-DES in CBC mode without padding: key of 24 bytes, IV of 8, data a
// multiple of 8 bytes long; the result is exactly as long as the data. nullopt otherwise.
std::optional<std::string> des3_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data);
// The inverse of des3_cbc_encrypt.
std::optional<std::string> des3_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view data);

// AES-128 in CBC mode with PKCS #7 padding: key and IV of 16 bytes. The cipher is the
// smallest multiple of 16 bytes greater than the data's length.
std::optional<std::string> aes128_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data);
// The inverse; nullopt when the cipher's length or its padding is wrong.
std::optional<std::string> aes128_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view cipher);

}  // namespace pki
