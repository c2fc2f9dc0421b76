// Signs an envelope of n CFEs (1,000 by default) with SignXML, then has the xmlsec1 command
// sign the same n elements one by one from a signature template, and prints the times, the
// cost per CFE and their ratio. It also signs an envelope of n / 10 CFEs, so that the cost
// per CFE of the small and the large envelope can be compared: it must not grow.
//
//   build/bench/xcrypto/sign_bench [n]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/xcryptoutils.h"
#include "platform/desktop/dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Gives 0 only when the shell command succeeded; callers take anything else as a failure.
int run(const std::string& command) { return std::system(command.c_str()); }

// One e-invoice of about 1.5 kB, numbered i.
std::string cfe(int i) {
  std::string lines;
  for (int l = 1; l <= 8; ++l) {
    // The literals are split after \xAD because the next letters, c and a, are hexadecimal digits
    // and would be read as part of the escape. The &amp; puts an escaped character in each line.
    lines += "<Item><NroLinDet>" + std::to_string(l) +
             "</NroLinDet><NomItem>Art\xC3\xAD"
             "culo " +
             std::to_string(l) +
             " &amp; c\xC3\xAD"
             "a</NomItem><Cantidad>2</Cantidad>"
             "<PrecioUnitario>100.00</PrecioUnitario><MontoItem>200.00</MontoItem></Item>";
  }
  // The total of 1600.00 is that of the eight lines of 200.00 above; change both together.
  return "<CFE version=\"1.0\"><eFact><TmstFirma>2026-12-26T10:00:00-03:00</TmstFirma>"
         "<Encabezado><IdDoc><TipoCFE>111</TipoCFE><Serie>A</Serie><Nro>" +
         std::to_string(i) +
         "</Nro><FchEmis>2026-12-26</FchEmis></IdDoc><Emisor><RUCEmisor>210000000012</RUCEmisor>"
         "<RznSoc>Empresa de Prueba</RznSoc></Emisor><Totales><MntTotal>1600.00</MntTotal>"
         "</Totales></Encabezado><Detalle>" +
         lines + "</Detalle></eFact></CFE>";
}

// The CFEs carry no namespace of their own and take the default one from EnvioCFE. They are
// numbered from 1 to n, which per_cfe relies on when it looks for the last one.
std::string envelope(int n) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EnvioCFE "
      "xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula/>\n";
  for (int i = 1; i <= n; ++i) text += cfe(i) + "\n";
  return text + "</EnvioCFE>";
}

// The CFE as xmlsec1 signs it: the same start tag as ours, an empty signature to fill.
std::string xmlsec_template(int i) {
  const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
  std::string element = cfe(i);
  // Replaces the start tag, up to the first '>', since an element in a file of its own has no
  // envelope to take the namespace from.
  element.replace(0, element.find('>') + 1,
                  "<CFE xmlns=\"http://cfe.dgi.gub.uy\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"1.0\">");
  // The empty URI refers to the whole document, which is why each CFE needs its own file. The
  // enveloped-signature transform leaves the signature out of the digest, which could not
  // otherwise be computed, as the signature holds it. xmlsec1 fills in the empty values.
  const std::string signature = "<Signature xmlns=\"" + dsig +
                                "\"><SignedInfo><CanonicalizationMethod Algorithm=\""
                                "http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod Algorithm=\"" +
                                dsig + "rsa-sha1\"/><Reference URI=\"\"><Transforms><Transform Algorithm=\"" + dsig +
                                "enveloped-signature\"/></Transforms><DigestMethod Algorithm=\"" + dsig +
                                "sha1\"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data>"
                                "<X509Certificate/></X509Data></KeyInfo></Signature>";
  // Searching from the end finds the element's own closing tag, so the signature becomes its last
  // child.
  return element.insert(element.rfind("</CFE>"), signature);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-sign-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  // The commands are joined by &&, so a failure in any of them gives a status other than 0. With
  // -nodes the key file has no passphrase, and xmlsec1 can read it later without asking.
  if (run("cd '" + d +
          "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout emisor.key "
          "-out emisor.pem -days 30 -subj '/CN=Emisor/serialNumber=RUC210000000012' 2>/dev/null"
          " && openssl pkcs12 -export -inkey emisor.key -in emisor.pem -out emisor.pfx "
          "-passout pass:bench") != 0) {
    std::fprintf(stderr, "the openssl command could not make the certificate\n");
    return 1;
  }
  // Installed before the first call to crypto, so that messages are kept in dialogs, where the
  // failure branches read the last one, and no one has to answer them.
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  xCryptoUtils crypto;
  if (crypto.FindCertificate(d + "/emisor.pem", "bench").empty()) {
    std::fprintf(stderr, "%s\n", dialogs.shown().back().text.c_str());
    return 1;
  }

  // Returns the seconds for the whole envelope, in spite of its name; the division by the count is
  // done when printing. The envelope is built before the clock starts.
  auto per_cfe = [&](int count) {
    const std::string text = envelope(count);
    const auto start = Clock::now();
    const std::string signed_text = crypto.SignXML(text, "CFE", 1);
    const double seconds = seconds_since(start);
    // Looks for the CFE with the highest number, so an empty result, or one cut short before it,
    // stops the program and no time is printed for it.
    if (gettoken(signed_text, "CFE", count).empty()) {
      std::fprintf(stderr, "not signed: %s\n", dialogs.shown().back().text.c_str());
      std::exit(1);
    }
    return seconds;
  };
  // At least 1, so that with n below 10 the small envelope is not empty and the divisions by small
  // hold.
  const int small = n / 10 > 0 ? n / 10 : 1;
  const double small_seconds = per_cfe(small);
  const double ours = per_cfe(n);

  // The templates are written before the clock starts, so that only the xmlsec1 runs are timed.
  for (int i = 1; i <= n; ++i)
    std::ofstream(d + "/t" + std::to_string(i) + ".xml", std::ios::binary) << xmlsec_template(i);
  const auto start = Clock::now();
  // Each turn starts a shell and an xmlsec1 process that loads the key again, and that cost is
  // part of the time measured.
  for (int i = 1; i <= n; ++i) {
    const std::string file = d + "/t" + std::to_string(i) + ".xml";
    // The certificate after the comma goes with the key, and is what xmlsec1 puts into the empty
    // X509Certificate.
    if (run("xmlsec1 --sign --privkey-pem '" + d + "/emisor.key," + d + "/emisor.pem' --output '" + file +
            ".signed' '" + file + "' 2>/dev/null") != 0) {
      std::fprintf(stderr, "xmlsec1 could not sign %s\n", file.c_str());
      return 1;
    }
  }
  const double xmlsec = seconds_since(start);
  std::filesystem::remove_all(dir);

  std::printf("SignXML, %d CFEs in one envelope:   %8.3f s  %7.3f ms per CFE\n", n, ours, 1000 * ours / n);
  std::printf("SignXML, %d CFEs in one envelope:   %8.3f s  %7.3f ms per CFE\n", small, small_seconds,
              1000 * small_seconds / small);
  std::printf("xmlsec1, %d signatures, one each:   %8.3f s  %7.3f ms per CFE\n", n, xmlsec, 1000 * xmlsec / n);
  // The first figure is how many times longer xmlsec1 took for the same n. The second is near 1
  // when the cost per CFE holds steady: 1,000 CFEs in 2.0 s against 100 in 0.2 s give 1.00, while
  // 4.0 s would give 2.00.
  std::printf("xmlsec1 / SignXML: %.1f; cost per CFE, %d against %d: %.2f\n", xmlsec / ours, n, small,
              (ours / n) / (small_seconds / small));
  return 0;
}
