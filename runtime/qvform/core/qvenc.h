// String encryption for the application's programs: texts encrypted under a 128-bit key
// and the server key, in Base64 or hexadecimal, optionally with a four-character checksum
// suffix that detects a wrong key or a damaged text.
//
// The cipher is AES-128-CBC with PKCS #7 padding. Its key and IV are derived with
// HKDF-SHA-256 from the server key and the key (README, "String encryption", gives the
// derivation exactly; stored texts depend on it). The key in force is process-wide: each
// InitEncrypt of any object, and each call of the free procedures, replaces it.
//
// The server key is read from a file that only its owner may read (see server_key_file());
// without it every procedure answers the empty text and shows a message once per call.
#pragma once

#include <cstdint>
#include <string>

class QvEnc {
 public:
  std::string encodeformat = "CHAR_BASE64";  // "CHAR_HEXA" for hexadecimal
  bool usechecksum = true;
  std::string plainformat = "CHAR_RAW";  // any other value: the same bytes

  // Nothing to bind: the cipher is linked into the program.
  void DeclareCriptoAPI() {}
  // Puts the key in force and returns it; a key that is not 32 characters long (trailing
  // blanks removed) is replaced by a new one. The empty text, after a message, without
  // the server key or random bytes.
  std::string InitEncrypt(const std::string& key);
  // The text (trailing blanks removed, UTF-8) encrypted under the key in force, with the
  // checksum suffix when usechecksum is true; empty when no key is in force.
  std::string QVEncrypt(const std::string& text) const;
  // Decrypts text into result: 0 on success; -1, with result empty, when the checksum does
  // not match or the text does not decrypt to UTF-8 under the key in force.
  int QVDecrypt(const std::string& text, std::string& result) const;
  // The server key (32 hexadecimal characters), or the empty text after a message.
  std::string qvServerKey() const;
  std::string qvAppKey() const { return qvServerKey(); }
};

// A new key of 32 hexadecimal characters, also left in force; empty without the server key.
std::string getEncryptionKey();
// The text in Base64 without checksum under key; the empty text for a key that is not 32
// characters long.
std::string encrypt64(const std::string& text, const std::string& key);
// The text back, or the empty text when it does not decrypt or the key is not 32 long.
std::string decrypt64(const std::string& text, const std::string& key);

// n in base 15 ("" for 0).
std::string Hex(std::uint64_t n);
// n's digits in base (2 to 16), most significant first; "" for 0.
std::string GetBaseFromNumber(std::uint64_t n, int base);
// "0" to "9", "A" to "F" for 0 to 15; "" for any other value.
std::string GetSymbolFromDigit(int digit);

// The checksum of a text: CRC-32 of its bytes.
std::uint32_t QVCheckSum(const std::string& text);
// The four-character suffix of a text: the last four base-15 digits of 3375 + QVCheckSum.
std::string checksum_suffix(const std::string& text);

// The file that holds the server key: $XDG_CONFIG_HOME/qv/serverkey, or
// ~/.config/qv/serverkey. It must be a regular file of the running user with no rights
// for group or others, holding 32 hexadecimal characters (a line feed may follow).
std::string server_key_file();
// Names another file (tests, installations); the empty text puts the default back.
void set_server_key_file(const std::string& file);
