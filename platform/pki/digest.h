// Digests, key derivation, checksums and random bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pki {

// The 20-byte SHA-1 digest of data.
std::string sha1(std::string_view data);

// HKDF with SHA-256 (RFC 5869): length bytes derived from the input key material, the
// salt and the info label. nullopt when OpenSSL refuses.
std::optional<std::string> hkdf_sha256(std::string_view key, std::string_view salt, std::string_view info,
                                       std::size_t length);

// CRC-32 (the polynomial of zip and PNG, reflected, initial and final value 0xFFFFFFFF).
std::uint32_t crc32(std::string_view data);

// n bytes from the system's cryptographically strong source; nullopt when it fails.
std::optional<std::string> random_bytes(std::size_t n);

// Overwrites the string's bytes with zeros (not optimised away) and empties it.
void cleanse(std::string& secret);

}  // namespace pki
