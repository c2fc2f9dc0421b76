/*
 * Checks that xtriple replaces the first Compl_Fiscal_Data element with an EncryptedData block
 * that only the authority's private key can open. The tests take the two CipherValue texts out of
 * the result and let the openssl command undo the encryption, so the check does not lean on the
 * code under test for its cryptography. The authority certificate is a process-wide setting, which
 * the fixture points at the test material before each test and puts back afterwards. The
 * decrypting helper reuses fixed file names in the material folder, so two runs sharing that
 * folder at once would overwrite each other.
 */
#include "fiscal/xcrypto/xtriple.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fiscal/xcrypto/conversions.h"
#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/xcryptoutils.h"
#include "platform/desktop/dialogs.h"
#include "tests/fiscal/xcrypto/pki_material.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::material;

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before openssl
// opens the file.
void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The value of the n-th CipherValue (1: the key, 2: the data).
std::string cipher_value(const std::string& text, int n) {
  return cnvBytesFromB64Str(getvalue(gettoken(text, "CipherValue", n)));
}

// The element back, decrypted with the openssl command and the authority's key.
std::string decrypt(const std::string& encrypted) {
  write(material("key.bin"), cipher_value(encrypted, 1));
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a string.
  EXPECT_EQ(testing_support::run("openssl pkeyutl -decrypt -inkey '" + material("dgiprueba.key") +
                                 "' -pkeyopt rsa_padding_mode:pkcs1 -in '" + material("key.bin") + "' -out '" +
                                 material("ivkey.bin") + "'"),
            0);
  const std::string iv_key = read(material("ivkey.bin"));
  // The RSA block carries 32 bytes: the 8-byte initial vector first, then the 24-byte triple DES
  // key. That is why substr(8) goes to -K and substr(0, 8) to -iv.
  EXPECT_EQ(iv_key.size(), 32u);
  write(material("data.bin"), cipher_value(encrypted, 2));
  // With -nopad openssl leaves the filling in place, so the caller can compare it too.
  EXPECT_EQ(testing_support::run("openssl enc -d -des-ede3-cbc -nopad -K " + cnvHexStrFromBytes(iv_key.substr(8)) +
                                 " -iv " + cnvHexStrFromBytes(iv_key.substr(0, 8)) + " -in '" + material("data.bin") +
                                 "' -out '" + material("plain.bin") + "'"),
            0);
  return read(material("plain.bin"));
}

class XtripleTest : public testing::Test {
 protected:
  void SetUp() override { set_authority_certificate(material("dgiprueba.pem")); }
  void TearDown() override { set_authority_certificate("dgiprueba.pem"); }
};

// The two tags take 39 characters. Content "1" makes 40, already a multiple of the 8-byte block,
// so nothing is added; "12" makes 41, which is filled up to 48. In base64 that gives 56 and 64
// characters.
TEST_F(XtripleTest, EncryptsTheFirstElementForTheAuthority) {
  struct Case {
    std::string content;
    std::size_t cipher_bytes;
    std::size_t base64_chars;
  } cases[] = {{"1", 40, 56}, {"12", 48, 64}};
  for (const Case& c : cases) {
    const std::string element = "<Compl_Fiscal_Data>" + c.content + "</Compl_Fiscal_Data>";
    const std::string document = "<CFE><A>&amp;</A>" + element + "<B/>" + element + "</CFE>";
    const std::string out = xtriple(document);
    const std::string before = "<CFE><A>&amp;</A><EncryptedData xmlns:xenc=";
    // rfind from position 0 is a prefix test. The &amp; must come through as written, which shows
    // the text around the element is not rewritten.
    EXPECT_EQ(out.rfind(before, 0), 0u) << out;
    // The 10 stands for the 4 characters of <B/> and the 6 of </CFE>. The second element stays in
    // clear.
    EXPECT_EQ(out.substr(out.size() - element.size() - 10), "<B/>" + element + "</CFE>");
    EXPECT_EQ(cipher_value(out, 2).size(), c.cipher_bytes);
    EXPECT_EQ(getvalue(gettoken(out, "CipherValue", 2)).size(), c.base64_chars);
    std::string filled = element;
    // The filling is blanks, not the PKCS padding openssl would expect by default.
    filled.resize(c.cipher_bytes, ' ');
    EXPECT_EQ(decrypt(out), filled);
  }
}

TEST_F(XtripleTest, TheEncryptedDataLines) {
  // Key and data change from run to run, so they are taken from the result itself and the
  // comparison covers the fixed text around them.
  const std::string out = xtriple("<Compl_Fiscal_Data>1</Compl_Fiscal_Data>");
  const std::string key = getvalue(gettoken(out, "CipherValue", 1));
  const std::string data = getvalue(gettoken(out, "CipherValue", 2));
  EXPECT_EQ(out,
            "<EncryptedData xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" "
            "Type=\"http://www.w3.org/2001/04/xmlenc#Element\">\n"
            "<EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#tripledes-cbc\"/>\n"
            "<KeyInfo xmlns:dsig=\"http://www.w3.org/2000/09/xmldsig#\">\n"
            "<EncryptedKey Recipient=\"name:CERT_DGI_EFACTURA\">\n"
            "<EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#rsa-1_5\"/>\n"
            "<KeyInfo><KeyName>CERT_DGI_EFACTURA</KeyName></KeyInfo>\n"
            "<CipherData><CipherValue>" +
                key +
                "</CipherValue></CipherData></EncryptedKey></KeyInfo>\n"
                "<CipherData><CipherValue>" +
                data + "</CipherValue></CipherData></EncryptedData>");
  // A fresh key each time.
  EXPECT_NE(decrypt(out), "");
  EXPECT_NE(getvalue(gettoken(xtriple("<Compl_Fiscal_Data>1</Compl_Fiscal_Data>"), "CipherValue", 2)), data);
}

TEST_F(XtripleTest, LeavesTheDocumentUnchanged) {
  // A longer name that merely begins with Compl_Fiscal_Data is no match.
  const std::string without = "<CFE><Compl_Fiscal_Data_X>1</Compl_Fiscal_Data_X></CFE>";
  EXPECT_EQ(xtriple(without), without);
  // From here the certificate cannot be loaded. xtriple then hands back its input in clear, and
  // only the empty result of xtriple_checked tells the caller that encryption failed. TearDown
  // undoes the setting.
  set_authority_certificate(material("nada.pem"));
  const std::string with = "<CFE><Compl_Fiscal_Data>1</Compl_Fiscal_Data></CFE>";
  EXPECT_EQ(xtriple(with), with);
  EXPECT_FALSE(xtriple_checked(with).has_value());
}

TEST_F(XtripleTest, SigningAMarkedDocumentWritesNoFile) {
  testing_support::WorkDir work;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  xCryptoUtils crypto;
  // The signing below needs this certificate, so the test stops here if it does not load.
  ASSERT_FALSE(crypto.FindCertificate(material("emisor.pem"), testing_support::kPassword).empty());
  const std::string out = crypto.SignTag2(
      "<CFE><eFact><IdDoc><InfoAdicionalDoc>FCDOJ A 0000002</InfoAdicionalDoc></IdDoc>"
      "<Compl_Fiscal_Data>1</Compl_Fiscal_Data></eFact></CFE>",
      "CFE");
  EXPECT_NE(out.find("<EncryptedData"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  EXPECT_FALSE(std::filesystem::exists("/interfaz"));
}

}  // namespace
