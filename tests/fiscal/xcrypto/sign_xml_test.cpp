/*
 * Signs CFE elements with the generated issuer certificate and lets xmlsec1, a separate
 * implementation, judge the signatures. The fixture captures dialogs and opens the certificate
 * before each test, which then signs through SignXML or SignTag2 and usually cuts the signed
 * element out with gettoken to compare or verify it. A refusal shows as an empty result plus one
 * message box. The encryption test also changes the authority certificate, a setting that outlives
 * the fixture, so it sets it again before ending.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/xcryptoutils.h"
#include "fiscal/xcrypto/xtriple.h"
#include "platform/desktop/dialogs.h"
#include "tests/fiscal/xcrypto/pki_material.h"

namespace {

using testing_support::material;

// The start tag expected on a signed CFE, left open so that a test can append either the version
// attribute or just ">".
const char kStart[] =
    "<CFE xmlns=\"http://cfe.dgi.gub.uy\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Both texts go in unescaped, so a caller can pass ready-made entities or invalid bytes. The id
// attribute is there to be dropped: signed elements are expected to keep version alone.
std::string cfe(const std::string& number, const std::string& name, const std::string& extra = "") {
  return "<CFE version=\"1.0\" id=\"x\"><eTck><Encabezado><IdDoc><TipoCFE>101</TipoCFE>"
         "<Nro>" +
         number + "</Nro>" + extra + "</IdDoc><Emisor><RznSoc>" + name + "</RznSoc></Emisor></Encabezado></eTck></CFE>";
}

class SignXmlTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a key.
    ASSERT_EQ(crypto_.FindCertificate(material("emisor.pem"), testing_support::kPassword), "RUC210000000012");
  }

  // True iff xmlsec1 accepts the signature of the document, with the issuer's certificate.
  static bool verifies(const std::string& document) {
    const std::string file = material("verify.xml");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // xmlsec1 reads it.
    std::ofstream(file, std::ios::binary) << document;
    return testing_support::run("xmlsec1 --verify --pubkey-cert-pem '" + material("emisor.pem") + "' '" + file +
                                "' >/dev/null 2>&1") == 0;
  }

  desktop::ScriptedDialogs dialogs_;
  // Must follow dialogs_: members are built in order and destroyed in reverse, so the dialogs are
  // uninstalled while they still exist.
  desktop::ScopedDialogs use_dialogs_{dialogs_};
  xCryptoUtils crypto_;
};

TEST_F(SignXmlTest, EachCfeOfAnEnvelopeVerifiesOnItsOwn) {
  const std::string text = "A &amp; B &lt;c&gt; \xE2\x82\xAC \xC3\xB4";
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\">\n"
      "<Caratula><RUCEmisor>210000000012</RUCEmisor></Caratula>\n" +
      cfe("1", text) + "\n" + cfe("2", "Otra") + "\n</EnvioCFE>";
  const std::string signed_envelope = crypto_.SignXML(envelope, "CFE", 1);
  ASSERT_FALSE(signed_envelope.empty());
  EXPECT_TRUE(dialogs_.shown().empty());
  // The last argument, 1, turns this on; the next test passes 0 and finds it off.
  EXPECT_TRUE(crypto_.includebase64cert);
  // The closing tag with its line break is 12 characters, so this proves that nothing follows it.
  EXPECT_EQ(signed_envelope.rfind("\n</EnvioCFE>"), signed_envelope.size() - 12);

  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const std::string one = gettoken(signed_envelope, "CFE", n);
    // The namespaces stand on the CFE itself, which lets it verify after being cut out of the
    // envelope.
    EXPECT_EQ(one.rfind(std::string(kStart) + " version=\"1.0\">", 0), 0u);
    EXPECT_TRUE(verifies(one));
  }
  // The texts come out as the same bytes, escaped once.
  EXPECT_NE(gettoken(signed_envelope, "CFE", 1).find("<RznSoc>" + text + "</RznSoc>"), std::string::npos);

  // Changing one letter must break the signature, which also shows that verifies() can fail.
  std::string changed = gettoken(signed_envelope, "CFE", 2);
  changed.replace(changed.find("Otra"), 4, "Otro");
  EXPECT_FALSE(verifies(changed));
}

TEST_F(SignXmlTest, CleansTheTextAndDropsWhatStoodBetweenElements) {
  // The apostrophe, caret, backtick, acute accent, tab and carriage return disappear while "ô"
  // stays. The spaces on either side of the removed signs both survive, hence the two in the
  // expected text. The line break before the first CFE is kept, but those between CFE elements are
  // not.
  const std::string document = "<R>\t<H>O'Neil ^`\xC2\xB4 \xC3\xB4\r</H>\n" + cfe("1", "a") + "\n\n" + cfe("2", "b") +
                               " \n" + cfe("3", "c") + "<T/></R>";
  const std::string out = crypto_.SignXML(document, "CFE", 0);
  ASSERT_FALSE(out.empty());
  EXPECT_FALSE(crypto_.includebase64cert);
  EXPECT_EQ(out.rfind("<R><H>ONeil  \xC3\xB4</H>\n" + std::string(kStart), 0), 0u);
  const std::string third = gettoken(out, "CFE", 3);
  // "<T/></R>" is 8 characters, so the third CFE must end exactly where this tail begins.
  EXPECT_EQ(out.substr(out.size() - third.size() - 8), third + "<T/></R>");
  EXPECT_NE(out.find("</CFE>" + std::string(kStart)), std::string::npos);  // nothing between
  EXPECT_EQ(gettoken(out, "CFE", 4), "");
}

TEST_F(SignXmlTest, StartTagAndNestedElements) {
  // The version value is replaced, 2.5 becoming 1.0, but the attribute is not added where it was
  // absent. Other attributes are dropped.
  struct Case {
    std::string element;
    std::string start;
  } cases[] = {
      {"<CFE version=\"2.5\" xsi:schemaLocation=\"x\"><A>1</A></CFE>", std::string(kStart) + " version=\"1.0\">"},
      {"<CFE id=\"7\"><A>1</A></CFE>", std::string(kStart) + ">"},
  };
  for (const Case& c : cases) {
    const std::string out = crypto_.SignTag2(c.element, "CFE");
    EXPECT_EQ(out.rfind(c.start + "<A>1</A><Signature xmlns=", 0), 0u) << out;
    EXPECT_TRUE(verifies(out));
  }
  // The inner CFE is carried along as content: it gets no namespaces and no signature, and the one
  // signature goes before the outer end tag. The empty <B/> comes out as a start and end pair.
  const std::string nested = crypto_.SignTag2("<CFE><CFE>in</CFE><B/></CFE>", "CFE");
  EXPECT_NE(nested.find("<CFE>in</CFE><B></B><Signature"), std::string::npos);
  EXPECT_EQ(nested.substr(nested.size() - 18), "</Signature></CFE>");
  EXPECT_TRUE(verifies(nested));
}

TEST_F(SignXmlTest, RefusesWhatItCannotSign) {
  struct Case {
    const char* what;
    std::string document;
    std::string message;
  } cases[] = {
      {"no element", "<R><X/></R>", "El documento no contiene ningún elemento CFE para firmar"},
      {"not UTF-8", "<R>" + cfe("1", "caduc\xF3") + "</R>", "El documento a firmar no es un texto UTF-8 válido"},
      {"not well-formed", "<R><CFE><A></CFE></R>", "No pudo firmarse el elemento CFE: "},
      {"an entity", "<R><CFE>&nbsp;</CFE></R>", "No pudo firmarse el elemento CFE: "},
  };
  for (const Case& c : cases) {
    // Boxes accumulate across rows, so they are cleared for the count of one to hold.
    dialogs_.clear();
    EXPECT_EQ(crypto_.SignXML(c.document, "CFE", 0), "") << c.what;
    ASSERT_EQ(dialogs_.shown().size(), 1u) << c.what;
    // Compared as a prefix, because two of the messages continue with a detail that the table
    // leaves out.
    EXPECT_EQ(dialogs_.shown()[0].text.rfind(c.message, 0), 0u) << dialogs_.shown()[0].text;
  }
  dialogs_.clear();
  // This object never had FindCertificate called, so it has no key and must refuse with a message.
  xCryptoUtils closed;
  EXPECT_EQ(closed.SignXML("<R>" + cfe("1", "a") + "</R>", "CFE", 0), "");
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(SignXmlTest, MarkedTestDocumentIsEncryptedAndVerifies) {
  set_authority_certificate(material("dgiprueba.pem"));
  const std::string extra = "<InfoAdicionalDoc>FCREJ A 0000003</InfoAdicionalDoc>";
  // cfe() is called twice with equal arguments, so the position found in one text is valid in the
  // other.
  const std::string document = "<R>" +
                               cfe("3", "a", extra)
                                   .insert(cfe("3", "a", extra).find("</eTck>"),
                                           "<Compl_Fiscal_Data><RUCEmisor>1</RUCEmisor></Compl_Fiscal_Data>") +
                               "</R>";
  const std::string out = crypto_.SignXML(document, "CFE", 0);
  ASSERT_FALSE(out.empty()) << (dialogs_.shown().empty() ? "" : dialogs_.shown()[0].text);
  const std::string one = gettoken(out, "CFE", 1);
  EXPECT_EQ(one.find("Compl_Fiscal_Data"), std::string::npos);
  EXPECT_NE(one.find("<EncryptedData"), std::string::npos);
  EXPECT_NE(
      one.find("<EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#tripledes-cbc\"></EncryptionMethod>"),
      std::string::npos);
  // The signature has to hold for the element as sent, with the encrypted data already in place of
  // the plain fields.
  EXPECT_TRUE(verifies(one));

  // Without the authority's certificate the document is not signed.
  set_authority_certificate(material("nada.pem"));
  EXPECT_EQ(crypto_.SignXML(document, "CFE", 0), "");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "No se encuentra el Certificado de DGI '" + material("nada.pem") + "'");
  // The setting is not part of the fixture; without this line later tests would keep the missing
  // path.
  set_authority_certificate("dgiprueba.pem");
}

}  // namespace
