// An envelope built as data objects, written by toXml and signed: every CFE verifies with
// xmlsec1, and the printed-document hash of each is its signature's digest value.
#include <gtest/gtest.h>

#include <fstream>

#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/xcryptoutils.h"
#include "fiscal/xqr/xqr.h"
#include "fiscal/xsdtclasses/xsdt.h"
#include "platform/desktop/dialogs.h"
#include "tests/fiscal/xcrypto/pki_material.h"

namespace {

using fiscal::xsdt;
using testing_support::material;

// Builds an envelope of two tickets as data objects, writes it as XML, signs it and checks each
// ticket on its own with the xmlsec1 program. The certificate has to be found first, because both
// the cover of the envelope and the signing use it. The digest found in each signature must then
// equal the hash that xGetHash gives for the same type, series and number. A ticket changed after
// signing must no longer verify.
std::unique_ptr<xsdt> ticket(const char* series, double number, const char* name) {
  auto cfe = xsdt::create("dgi_CFEDefType");
  cfe->set("version", "1.0");
  xsdt& tck = *cfe->object("etck");
  tck.set("tmstfirma", "2026-12-26T10:14:59-03:00");
  xsdt& iddoc = *tck.object("encabezado")->object("iddoc");
  iddoc.set("tipocfe", 101.0);
  iddoc.set("serie", series);
  iddoc.set("nro", number);
  iddoc.set("fchemis", "2026-12-26");
  iddoc.set("fmapago", 1.0);
  xsdt& emisor = *tck.object("encabezado")->object("emisor");
  emisor.set("rucemisor", "210000000012");
  emisor.set("rznsoc", name);
  xsdt& totales = *tck.object("encabezado")->object("totales");
  totales.set("tpomoneda", "UYU");
  totales.set("mnttotal", 125.6);
  totales.set("cantlindet", 1.0);
  totales.set("mntpagar", 125.6);
  auto item = xsdt::create("dgi_Item_Det_Fact");
  item->set("nrolindet", 1.0);
  // The ampersand needs escaping in XML and the accents need more than one byte, so both must
  // survive writing and signing.
  item->set("nomitem", "Café & té");
  item->set("cantidad", 1.0);
  item->set("preciounitario", 125.6);
  item->set("montoitem", 125.6);
  tck.object("detalle")->collection("items")->add(std::move(item));
  return cfe;
}

bool verifies(const std::string& element) {
  const std::string file = material("envelope-cfe.xml");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // xmlsec1 opens it. Each call overwrites the same file.
  std::ofstream(file, std::ios::binary) << element;
  return testing_support::run("xmlsec1 --verify --pubkey-cert-pem '" + material("emisor.pem") + "' '" + file +
                              "' >/dev/null 2>&1") == 0;
}

TEST(SignedEnvelope, EachCfeBuiltAsDataVerifiesAndGivesItsDigestToThePrintedDocument) {
  // Stands in before any signing call, so that the check for shown dialogs covers all of them.
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  xCryptoUtils crypto;
  ASSERT_EQ(crypto.FindCertificate(material("emisor.pem"), testing_support::kPassword), "RUC210000000012");

  auto envio = xsdt::create("dgi_EnvioCFE");
  envio->set("version", "1.0");
  envio->object("caratula")->set("version", "1.0");
  envio->object("caratula")->set("rucemisor", "210000000012");
  envio->object("caratula")->set("cantcfe", 2.0);
  envio->object("caratula")->set("x509certificate", crypto.x509certificate.c_str());
  envio->collection("cfes")->add(ticket("A", 125, "Empresa de Prueba"));
  envio->collection("cfes")->add(ticket("AB", 126, "Ñandú S.R.L."));
  const std::string text = envio->toXml();
  ASSERT_FALSE(text.empty());

  // One call has to sign both tickets, as the loop below verifies each.
  const std::string signed_text = crypto.SignXML(text, "CFE", 1);
  ASSERT_FALSE(signed_text.empty());
  EXPECT_TRUE(dialogs.shown().empty());
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const std::string cfe = gettoken(signed_text, "CFE", n);
    EXPECT_TRUE(verifies(cfe));
    const std::string digest = getvalue(gettoken(cfe, "DigestValue", 1));
    // 20 bytes make 7 groups of 4 characters.
    EXPECT_EQ(digest.size(), 28u);  // Base64 of a SHA-1 digest
    // The second ticket is looked up as " AB " and 125.6 and must still match series AB, number
    // 126: spaces are ignored and the number is rounded.
    EXPECT_EQ(xGetHash(signed_text, 101, n == 1 ? "A" : " AB ", n == 1 ? 125 : 125.6), digest);
  }
  std::string changed = gettoken(signed_text, "CFE", 2);
  // Replaces the first 126 in the ticket, so no value before its number may contain those digits.
  changed.replace(changed.find("126"), 3, "127");
  EXPECT_FALSE(verifies(changed));
}

}  // namespace
