/*
 * Runs FindCertificate on certificates generated for the test run and checks three results
 * together: the returned tax id, the message box shown, and the fields left on the object. The
 * table test derives its instants from the dates of emisor.pem, and for each row installs a fixed
 * clock and scripted dialogs before creating a new xCryptoUtils, so no row inherits state from the
 * one before. The second test sets no clock and compares the issuer, serial number, certificate
 * and key data with known values or with openssl's own output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fiscal/xcrypto/xcryptoutils.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/dialogs.h"
#include "tests/fiscal/xcrypto/certificate_times.h"
#include "tests/fiscal/xcrypto/pki_material.h"

namespace {

using testing_support::kPassword;
using testing_support::material;
using namespace std::chrono_literals;

// A position relative to the validity period of emisor.pem, whose dates are known only once the
// certificate has been generated.
enum class When { kMiddle, kBeforeStart, kAtStart, kAtEnd, kAfterEnd };

struct Row {
  const char* what;
  std::string file;
  std::string password;
  When when;
  std::string result;   // the tax id, or empty
  std::string message;  // the one message box, or empty for none
};

TEST(FindCertificateTest, TableOfCases) {
  const std::string emisor = material("emisor.pem");
  const std::string start = testing_support::openssl_date(emisor, "notBefore");
  const std::string end = testing_support::openssl_date(emisor, "notAfter");
  // The expected messages and the instants are built from these dates, so a malformed one stops
  // the test here.
  ASSERT_EQ(start.size(), 20u);
  const std::string rut = "RUC210000000012";
  // An empty message is what marks a row as a success. The norut row needs this, since its result
  // is the bare prefix "RUC" with no digits after it.
  const Row rows[] = {
      {"valid", emisor, kPassword, When::kMiddle, rut, ""},
      {"at the first second", emisor, kPassword, When::kAtStart, rut, ""},
      {"at the exact last second", emisor, kPassword, When::kAtEnd, rut, ""},
      {"not yet valid", emisor, kPassword, When::kBeforeStart, "",
       "Este Certificado recién será válido a partir de " + start},
      {"expired", emisor, kPassword, When::kAfterEnd, "", "Este Certificado caducó en " + end},
      {"missing certificate", material("nada.pem"), kPassword, When::kMiddle, "",
       "No pudo leerse el Archivo de Certificado '" + material("nada.pem") + "'"},
      {"missing .pfx", material("ca.pem"), kPassword, When::kMiddle, "",
       "No se encuentra Archivo de Clave Privada '" + material("ca.pfx") + "'"},
      {"wrong password", emisor, "otra", When::kMiddle, "", "No es válida la contraseña"},
      {"a .cer name", material("emisor.cer"), kPassword, When::kMiddle, "", "No es válida la contraseña"},
      {"no RUC in the subject", material("norut.pem"), kPassword, When::kMiddle, "RUC", ""},
      {"legacy .pfx", material("legado.pem"), kPassword, When::kMiddle, rut, ""},
      {"empty password: the base path", material("vacia.pem"), "", When::kMiddle, rut, ""},
      {"key not matching", material("ajena.pem"), kPassword, When::kMiddle, "",
       "La Clave Privada de '" + material("ajena.pfx") + "' no corresponde al Certificado '" + material("ajena.pem") +
           "'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Both ends are inclusive: the exact start and end seconds succeed, and one second outside
    // either fails. The default, start plus 24 hours, falls well within the 365 days the
    // certificates are issued for.
    const auto at = row.when == When::kBeforeStart ? testing_support::time_of(start) - 1s
                    : row.when == When::kAtStart   ? testing_support::time_of(start)
                    : row.when == When::kAtEnd     ? testing_support::time_of(end)
                    : row.when == When::kAfterEnd  ? testing_support::time_of(end) + 1s
                                                   : testing_support::time_of(start) + 24h;
    // Declared before the scoped object that installs it, so it is uninstalled before it is
    // destroyed. The dialogs follow the same order.
    desktop::FixedClock clock(at);
    desktop::ScopedClock use_clock(clock);
    desktop::ScriptedDialogs dialogs;
    desktop::ScopedDialogs use_dialogs(dialogs);

    xCryptoUtils crypto;
    EXPECT_EQ(crypto.FindCertificate(row.file, row.password), row.result);
    if (row.message.empty()) {
      // The streamed text is evaluated only on failure, when there is a first box to read.
      EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
      EXPECT_FALSE(crypto.privatekey.empty());
      EXPECT_EQ(crypto._notafter, testing_support::openssl_date(row.file, "notAfter"));
    } else {
      ASSERT_EQ(dialogs.shown().size(), 1u);
      EXPECT_EQ(dialogs.shown()[0].text, row.message);
      EXPECT_EQ(dialogs.shown()[0].style, desktop::box::kOk);
      EXPECT_TRUE(crypto.privatekey.empty());
    }
  }
}

TEST(FindCertificateTest, FillsTheSignaturesCertificateData) {
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  xCryptoUtils crypto;
  ASSERT_EQ(crypto.FindCertificate(material("emisor.pem"), kPassword), "RUC210000000012");
  EXPECT_EQ(crypto._base, material("emisor"));
  EXPECT_EQ(crypto.privkfile, material("emisor.pfx"));
  EXPECT_EQ(crypto.issuerserial, "4660123456789");
  // The names come in the reverse of the order given to openssl (C, O, CN), with "&" as a plain
  // character.
  EXPECT_EQ(crypto.issuername, "CN=CA de Prueba,O=Autoridad de Prueba & Cía,C=UY");
  // The certificate's DER, as the openssl command writes it.
  testing_support::run("openssl x509 -in '" + material("emisor.pem") + "' -outform DER | base64 -w0 > '" +
                       material("emisor.b64") + "'");
  // base64 -w0 writes a single unwrapped line, so one getline reads the whole certificate.
  std::ifstream b64(material("emisor.b64"));
  std::string expected;
  std::getline(b64, expected);
  EXPECT_EQ(crypto.x509certificate, expected);
  // A 2048-bit RSA modulus takes 2048 / 8 = 256 bytes.
  EXPECT_EQ(crypto.publickey.bytes(), 256);
}

}  // namespace
