/*
 * Encrypts and decrypts texts under a key and IV derived from the server key file and the caller's
 * key. InitEncrypt has to succeed first: it leaves the pair in one process-wide Cipher, which
 * QVEncrypt and QVDecrypt use whatever object they are called on. Encrypting trims, adds the
 * checksum, encrypts and encodes; decrypting undoes these steps in reverse. The format and
 * checksum settings belong to each object, so both sides must set them alike.
 */
#include "runtime/qvform/core/qvenc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/desktop/dialogs.h"
#include "platform/pki/cipher.h"
#include "platform/pki/digest.h"
#include "platform/pki/encoding.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

namespace {

constexpr std::uint64_t kChecksumOffset = 3375;  // 15^3: K + c always has four digits
// Part of the derivation: another label gives another key and IV, and texts already stored would
// no longer decrypt.
constexpr char kDerivationLabel[] = "QvEnc AES-128-CBC key and IV v1";

// The cipher key and IV in force for the whole process.
struct Cipher {
  std::string key;  // 16 bytes
  std::string iv;   // 16 bytes
  void clear() {
    pki::cleanse(key);
    pki::cleanse(iv);
  }
};
Cipher& in_force() {
  static Cipher cipher;
  return cipher;
}

std::string& configured_file() {
  static std::string file;
  return file;
}

const Localized kNoServerKey = {"No se encuentra la clave del servidor para el cifrado (",
                                "A chave do servidor para a cifragem não foi encontrada (",
                                "La chiave del server per la cifratura non è stata trovata (",
                                "The server key for the encryption is not available ("};

void report_no_server_key(const std::string& why) {
  desktop::dialogs().message_box(in_language(kNoServerKey, shared().qv_msgl) + why + ")", "",
                                 desktop::box::kOk | desktop::box::kExclamation);
}

bool is_hex(const std::string& text) {
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The server key of the file, or nullopt after saying why not.
std::optional<std::string> read_server_key() {
  const std::string file = server_key_file();
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    report_no_server_key(file);
    return std::nullopt;
  }
  // Any group or other permission bit refuses the file: mode 0640 fails because of 040, while 0600
  // and 0400 pass.
  if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    report_no_server_key(file + ": readable by others than its owner");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string key;
  std::getline(in, key);
  // getline removes the line feed but leaves the carriage return of a CRLF line, which would make
  // the key 33 characters long.
  if (!key.empty() && key.back() == '\r') key.pop_back();
  if (key.size() != 32 || !is_hex(key)) {
    pki::cleanse(key);
    report_no_server_key(file + ": not 32 hexadecimal characters");
    return std::nullopt;
  }
  return key;
}

}  // namespace

// The path is worked out anew at each call, so a changed setting counts from the next key read on.
// An empty XDG_CONFIG_HOME is treated like an unset one.
std::string server_key_file() {
  if (!configured_file().empty()) return configured_file();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/qv/serverkey";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/qv/serverkey";
}

void set_server_key_file(const std::string& file) { configured_file() = file; }

std::string QvEnc::qvServerKey() const { return read_server_key().value_or(std::string()); }

std::string QvEnc::InitEncrypt(const std::string& given) {
  DeclareCriptoAPI();
  // Clearing comes before anything that can fail, so after a failed call no earlier key stays in
  // force and QVEncrypt answers the empty text.
  in_force().clear();
  auto server_key = read_server_key();
  if (!server_key) return {};
  std::string key = values::rtrim(given);
  // Only the length is tested, so any 32 bytes are taken as they are. Otherwise 16 random bytes
  // become 32 hexadecimal characters, and the caller must keep the returned key to decrypt later.
  if (key.size() != 32) {
    auto bytes = pki::random_bytes(16);
    if (!bytes) {
      pki::cleanse(*server_key);
      report_no_server_key("no random bytes");
      return {};
    }
    key = pki::hex_encode(*bytes);
    pki::cleanse(*bytes);
  }
  // One derivation of 32 bytes serves both: bytes 0 to 15 are the key and 16 to 31 the IV. The
  // same two inputs give the same pair, which is how a later run can decrypt.
  auto derived = pki::hkdf_sha256(*server_key, key, kDerivationLabel, 32);
  pki::cleanse(*server_key);
  if (!derived) return {};
  in_force().key = derived->substr(0, 16);
  in_force().iv = derived->substr(16, 16);
  pki::cleanse(*derived);
  return key;
}

std::string QvEnc::QVEncrypt(const std::string& text) const {
  const Cipher& cipher = in_force();
  if (cipher.key.empty()) return {};
  std::string plain = values::rtrim(text);
  // The checksum covers the trimmed text, the form QVDecrypt gets back. An empty text has CRC 0,
  // so 3375 in base 15, "1000", is what gets encrypted.
  if (usechecksum) plain += checksum_suffix(plain);
  auto encrypted = pki::aes128_cbc_encrypt(cipher.key, cipher.iv, plain);
  pki::cleanse(plain);
  if (!encrypted) return {};
  return encodeformat == "CHAR_HEXA" ? pki::hex_encode(*encrypted) : pki::base64_encode(*encrypted);
}

int QvEnc::QVDecrypt(const std::string& text, std::string& result) const {
  result.clear();
  const Cipher& cipher = in_force();
  if (cipher.key.empty()) return -1;
  const std::string encoded = values::rtrim(text);
  auto bytes = encodeformat == "CHAR_HEXA" ? pki::hex_decode(encoded) : pki::base64_decode(encoded);
  if (!bytes) return -1;
  // CBC decryption takes whole 16-byte blocks, so a remainder is dropped: 40 bytes become 32.
  bytes->resize(bytes->size() / 16 * 16);
  auto plain = pki::aes128_cbc_decrypt(cipher.key, cipher.iv, *bytes);
  // A wrong key can by chance leave valid padding; the UTF-8 test catches much of that even when
  // no checksum is used.
  if (!plain || !values::valid_utf8(*plain)) return -1;
  std::string clear = values::rtrim(*plain);
  pki::cleanse(*plain);
  if (usechecksum) {
    if (clear.size() < 4) return -1;
    const std::string received = clear.substr(clear.size() - 4);
    clear.resize(clear.size() - 4);
    if (checksum_suffix(clear) != received) {
      pki::cleanse(clear);
      return -1;
    }
  }
  // result is filled only here, after every test has passed, so a failure leaves it empty.
  result = std::move(clear);
  return 0;
}

std::string getEncryptionKey() { return QvEnc().InitEncrypt(""); }

namespace {
QvEnc plain_base64() {
  QvEnc enc;
  enc.encodeformat = "CHAR_BASE64";
  enc.usechecksum = false;
  enc.plainformat = "CHAR_RAW";
  return enc;
}
}  // namespace

std::string encrypt64(const std::string& text, const std::string& key) {
  // InitEncrypt would replace a key of another length with a random one, and the caller could not
  // decrypt the text; hence the test up front.
  if (values::rtrim(key).size() != 32) return {};
  QvEnc enc = plain_base64();
  if (enc.InitEncrypt(key).empty()) return {};
  return enc.QVEncrypt(text);
}

std::string decrypt64(const std::string& text, const std::string& key) {
  if (values::rtrim(key).size() != 32) return {};
  QvEnc enc = plain_base64();
  if (enc.InitEncrypt(key).empty()) return {};
  std::string result;
  // An encrypted empty text also comes back empty, so the caller cannot tell it from a failure.
  return enc.QVDecrypt(text, result) == 0 ? result : std::string();
}

std::string GetSymbolFromDigit(int digit) {
  if (digit < 0 || digit > 15) return {};
  return std::string(1, "0123456789ABCDEF"[digit]);
}

std::string GetBaseFromNumber(std::uint64_t n, int base) {
  if (base < 2 || base > 16) return {};
  std::string digits;
  // 64 digits are enough for the largest value in base 2.
  while (n != 0 && digits.size() < 64) {
    // Remainders come least significant first, so each goes in front: 31 in base 15 gives 1, then
    // 2, hence "21".
    digits.insert(0, GetSymbolFromDigit(static_cast<int>(n % base)));
    n /= base;
  }
  return digits;
}

std::string Hex(std::uint64_t n) { return GetBaseFromNumber(n, 15); }

std::uint32_t QVCheckSum(const std::string& text) { return pki::crc32(text); }

std::string checksum_suffix(const std::string& text) {
  // The offset is 64 bits wide, so the sum cannot wrap, and at 3375 or more it has at least the
  // four digits that substr needs.
  const std::string digits = Hex(kChecksumOffset + QVCheckSum(text));
  return digits.substr(digits.size() - 4);
}
