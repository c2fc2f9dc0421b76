/*
 * Checks text encryption under a caller's key combined with a server key read from a file. The
 * fixture writes that file and captures dialogs, because a missing or refused server key shows up
 * as an empty result plus a message. InitEncrypt has to come before QVEncrypt and QVDecrypt on a
 * QvEnc object, while encrypt64 and decrypt64 take the key with each call. Fixed answers pin the
 * stored format, so changing them means existing data can no longer be read.
 */
#include "runtime/qvform/core/qvenc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/desktop/dialogs.h"
#include "tests/support/work_dir.h"

namespace {

const char kServerKey[] = "00112233445566778899AABBCCDDEEFF";
const char kKey[] = "0123456789ABCDEF0123456789ABCDEF";
const char kOtherKey[] = "FEDCBA9876543210FEDCBA9876543210";

class QvEncTest : public testing::Test {
 protected:
  void SetUp() override { use_server_key(kServerKey, 0600); }
  // The key file path is process-wide state, so it must not stay pointed at this test's directory.
  void TearDown() override { set_server_key_file(""); }

  void use_server_key(const std::string& content, mode_t mode) {
    const auto file = (work_ / "serverkey").string();
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // chmod. The mode is set explicitly because the umask would otherwise shape it, and the reader
    // checks it.
    std::ofstream(file, std::ios::trunc) << content << "\n";
    chmod(file.c_str(), mode);
    set_server_key_file(file);
  }

  testing_support::WorkDir work_;
  desktop::ScriptedDialogs dialogs_;
  // Declared after dialogs_, which it refers to, so it is destroyed first.
  desktop::ScopedDialogs use_dialogs_{dialogs_};
};

TEST(QvEncDigitsTest, HexAndOtherBases) {
  struct Case {
    std::uint64_t n;
    int base;
    // Zero has no digits at all and gives an empty text.
    std::string digits;
  } cases[] = {{0, 15, ""},        {14, 15, "E"},
               {15, 15, "10"},     {224, 15, "EE"},
               {225, 15, "100"},   {255, 15, "120"},
               {255, 16, "FF"},    {10, 2, "1010"},
               {3375, 15, "1000"}, {18446744073709551615u, 2, std::string(64, '1')}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetBaseFromNumber(c.n, c.base), c.digits) << c.n << " base " << c.base;
    // Hex counts in base 15, not 16: 255 is 1 * 225 + 2 * 15 + 0 and reads "120".
    if (c.base == 15) EXPECT_EQ(Hex(c.n), c.digits);
  }
  EXPECT_EQ(GetSymbolFromDigit(15), "F");
  EXPECT_EQ(GetSymbolFromDigit(16), "");
  EXPECT_EQ(QVCheckSum("123456789"), 0xCBF43926u);  // the CRC-32 check value
}

// Pins the stored format: the derivation and the checksum, as the README gives them
// (computed apart with Python's hmac and the openssl command).
TEST_F(QvEncTest, KnownAnswer) {
  QvEnc enc;
  ASSERT_EQ(enc.InitEncrypt(kKey), kKey);
  // The literal is split because a hex escape takes in all hex digits that follow: joined, the "a"
  // of "and" would become part of \xB1.
  const std::string text =
      "Factura 123 \xE2\x80\x93 \xC3\xB1"
      "and\xC3\xBA";
  EXPECT_EQ(checksum_suffix(text), "401B");
  EXPECT_EQ(enc.QVEncrypt(text), "vKL7BDkpEF2kk2gXM3/whXQ2Qe9FwbCa65WPwacQCbc=");
  // The 23-byte text pads to 32 bytes in both forms. The first 16 agree and the rest differs, so
  // the results of QVEncrypt and encrypt64 are not interchangeable.
  EXPECT_EQ(encrypt64(text, kKey), "vKL7BDkpEF2kk2gXM3/whSgJ4+D/sGc1G0cXA9yra/4=");
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(QvEncTest, LengthsAndRoundTrips) {
  for (const char* format : {"CHAR_BASE64", "CHAR_HEXA"}) {
    for (bool checksum : {true, false}) {
      QvEnc enc;
      enc.encodeformat = format;
      enc.usechecksum = checksum;
      ASSERT_EQ(enc.InitEncrypt(kKey), kKey);
      // The lengths lie around the 16-byte block edge, both with the four checksum characters (11
      // and 12) and without them (15, 16, 17).
      for (std::size_t n : {0u, 1u, 11u, 12u, 15u, 16u, 17u, 40u}) {
        const std::string text(n, 'a');
        const std::size_t plain = n + (checksum ? 4 : 0);
        // Padding is never zero: 12 characters plus the checksum make 16, which grows to 32 bytes,
        // that is 64 hexadecimal or 44 base64 characters.
        const std::size_t cipher = plain + 16 - plain % 16;
        // The added trailing blanks are dropped before encryption, so neither the size nor the
        // text read back includes them.
        const std::string encrypted = enc.QVEncrypt(text + "   ");
        EXPECT_EQ(encrypted.size(), format[5] == 'H' ? 2 * cipher : (cipher + 2) / 3 * 4) << format << " " << n;
        std::string back = "x";
        EXPECT_EQ(enc.QVDecrypt(encrypted, back), 0);
        EXPECT_EQ(back, text);
      }
    }
  }
}

TEST_F(QvEncTest, WrongKeysAndRefusedKeys) {
  QvEnc enc;
  enc.InitEncrypt(kKey);
  const std::string encrypted = enc.QVEncrypt("secreto");
  enc.InitEncrypt(kOtherKey);
  std::string result = "x";
  // A wrong key is reported as -1 and clears the output, so the earlier "x" does not survive.
  EXPECT_EQ(enc.QVDecrypt(encrypted, result), -1);
  EXPECT_EQ(result, "");

  EXPECT_EQ(decrypt64(encrypt64("secreto", kKey), kKey), "secreto");
  EXPECT_EQ(encrypt64("secreto", "0123456789ABCDEF0123456789ABCDE"), "");
  EXPECT_EQ(decrypt64("vKL7BDkpEF2kk2gXM3/whSgJ4+D/sGc1G0cXA9yra/4=", "short"), "");

  // A key of 31 characters is not used: InitEncrypt returns a newly made one, which the caller has
  // to keep to decrypt later. encrypt64 answers with an empty text instead.
  const std::string fresh = enc.InitEncrypt("0123456789ABCDEF0123456789ABCDE");
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_EQ(fresh.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_NE(getEncryptionKey(), getEncryptionKey());
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(QvEncTest, NoUsableServerKey) {
  struct Case {
    const char* what;
    std::string content;
    mode_t mode;
  } cases[] = {{"readable by the group", kServerKey, 0640},
               {"readable by others", kServerKey, 0604},
               {"not 32 hexadecimal characters", "00112233445566778899AABBCCDDEEF", 0600}};
  for (const Case& c : cases) {
    use_server_key(c.content, c.mode);
    dialogs_.clear();
    QvEnc enc;
    EXPECT_EQ(enc.InitEncrypt(kKey), "") << c.what;
    EXPECT_EQ(enc.QVEncrypt("secreto"), "") << c.what;
    EXPECT_EQ(encrypt64("secreto", kKey), "") << c.what;
    EXPECT_EQ(getEncryptionKey(), "") << c.what;
    // Four calls give three messages, so at least one of them fails silently.
    ASSERT_EQ(dialogs_.shown().size(), 3u) << c.what;
    EXPECT_EQ(dialogs_.shown()[0].text.rfind("No se encuentra la clave del servidor para el cifrado (", 0), 0u);
    EXPECT_EQ(dialogs_.shown()[0].text.find(kServerKey), std::string::npos);  // never shown
  }
  set_server_key_file((work_ / "none").string());
  dialogs_.clear();
  EXPECT_EQ(QvEnc().qvServerKey(), "");
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

}  // namespace
