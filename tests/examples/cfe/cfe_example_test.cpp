// The e-ticket example: its ticket file, and a whole run checked by xmlsec1 and zbarimg.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "examples/cfe/tickets.h"
#include "fiscal/xcrypto/tokens.h"
#include "tests/support/command.h"
#include "tests/support/fake_service.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_command;

// A folder of the test's own, removed with everything in it when the scope ends, also when a
// failed ASSERT returns early.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a literal.
    char pattern[] = "/tmp/qv_cfe_example_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(CfeExample, ReadsTicketsByTheirSeriesAndNumber) {
  std::string error;
  auto tickets = cfe_example::read_tickets(CFE_EXAMPLE_DIR "/tickets.txt", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(tickets.size(), 2u);
  EXPECT_EQ(tickets[0].lines.size(), 2u);
  EXPECT_DOUBLE_EQ(tickets[0].total(), 160.6);
  EXPECT_EQ(tickets[1].lines[1].name, "Obsequio");

  TempDir dir;
  std::ofstream(dir.path / "bad.txt") << "# header\nA;1;2026-12-26;Cafe;2;62.80\nA;1;26/12/2026;Cafe;2;1\n";
  EXPECT_TRUE(cfe_example::read_tickets((dir.path / "bad.txt").string(), error).empty());
  EXPECT_EQ(error, (dir.path / "bad.txt").string() + ":3: expected series;number;date;item;quantity;price");
}

TEST(CfeExample, SignsTheEnvelopeAndWritesEachTicketsQrCode) {
  TempDir dir;
  ASSERT_EQ(run_command({"sh", CFE_EXAMPLE_DIR "/make-test-certificate", dir.path.string(), "Clave.2026"}).status, 0);
  const fs::path out = dir.path / "out";
  auto result = run_command({CFE_EXAMPLE_PROGRAM, CFE_EXAMPLE_DIR "/tickets.txt", (dir.path / "emisor.pem").string(),
                             "Clave.2026", out.string()});
  ASSERT_EQ(result.status, 0) << result.output;
  // Read as binary and written back the same way below, since a changed byte could break the
  // signature.
  std::ifstream in(out / "envelope.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // Cuts the nth ticket out of the envelope, so that each signature is verified on a document
    // standing alone.
    const std::string cfe = gettoken(text.str(), "CFE", n);
    const fs::path one = dir.path / "cfe.xml";
    // The temporary stream closes at the end of this statement, so xmlsec1 finds the complete
    // file.
    std::ofstream(one, std::ios::binary) << cfe;
    EXPECT_EQ(
        run_command({"xmlsec1", "--verify", "--pubkey-cert-pem", (dir.path / "emisor.pem").string(), one.string()})
            .status,
        0);
    // The digest ties the outputs together: the one in the signed ticket must also appear in its
    // QR code and in what the program printed.
    const std::string digest = getvalue(gettoken(cfe, "DigestValue", 1));
    const std::string image = (out / ("A-" + std::to_string(n) + ".bmp")).string();
    auto qr = run_command({"zbarimg", "--quiet", "--raw", image});
    EXPECT_EQ(qr.status, 0);
    EXPECT_NE(qr.output.find(",101,A," + std::to_string(n) + ","), std::string::npos) << qr.output;
    EXPECT_NE(qr.output.find(digest), std::string::npos) << qr.output;
    EXPECT_NE(result.output.find(digest), std::string::npos) << result.output;
  }
}

// The fake tax authority of the fiscal library's tests, serving over TLS on the loopback
// interface while the object lives, with a certificate for "localhost" from a CA of its own.
class FakeAuthority {
 public:
  // Makes the CA, then the server's key and request, then the certificate signed by that CA. The
  // service starts last because it is given the finished files.
  explicit FakeAuthority(const fs::path& dir) : folder_(dir / "ws") {
    fs::create_directories(folder_);
    const std::string d = dir.string();
    EXPECT_EQ(run_command({"openssl", "req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key",
                           "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Test CA"})
                  .status,
              0);
    EXPECT_EQ(run_command({"openssl", "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/s.key", "-subj",
                           "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-out", d + "/s.csr"})
                  .status,
              0);
    // Copying the extensions carries the name DNS:localhost from the request into the certificate;
    // openssl would otherwise drop it, and a client checking the host name needs it.
    EXPECT_EQ(
        run_command({"openssl", "x509", "-req", "-in", d + "/s.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
                     "-CAcreateserial", "-days", "2", "-copy_extensions", "copy", "-out", d + "/s.pem"})
            .status,
        0);
    service_ = std::make_unique<testing_support::FakeService>(CFE_FAKE_AUTHORITY, folder_.string(), d + "/s.pem",
                                                              d + "/s.key");
  }
  int port() const { return service_->port(); }
  // Replaces the body in the folder the service was given, so it can be set after the service has
  // started.
  void answer(const std::string& body) const { std::ofstream(folder_ / "answer", std::ios::binary) << body; }

 private:
  fs::path folder_;
  // Held by pointer because the service can be built only in the constructor's body, once its
  // certificate exists.
  std::unique_ptr<testing_support::FakeService> service_;
};

TEST(CfeExample, SendsTheEnvelopeAndPrintsItsAcknowledgement) {
  TempDir dir;
  FakeAuthority authority(dir.path);
  ASSERT_GT(authority.port(), 0);
  // The acknowledgement travels as escaped text inside xmlData, so it has to be unescaped and
  // parsed as a second document after the SOAP envelope.
  authority.answer(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<SOAP-ENV:Body><WS_eFactura.EFACRECEPCIONSOBREResponse xmlns=\"http://dgi.gub.uy\"><Dataout><xmlData>"
      "&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&lt;ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"&gt;"
      "&lt;Caratula&gt;&lt;IDRespuesta&gt;4455&lt;/IDRespuesta&gt;&lt;NomArch&gt;Sob_1.xml&lt;/NomArch&gt;&lt;/"
      "Caratula&gt;"
      "&lt;Detalle&gt;&lt;Estado&gt;BS&lt;/Estado&gt;&lt;MotivosRechazo&gt;&lt;Motivo&gt;S05&lt;/Motivo&gt;"
      "&lt;Glosa&gt;No coinciden cantidad CFE&lt;/Glosa&gt;&lt;/MotivosRechazo&gt;&lt;/Detalle&gt;&lt;/ACKSobre&gt;"
      "</xmlData></Dataout></WS_eFactura.EFACRECEPCIONSOBREResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  ASSERT_EQ(run_command({"sh", CFE_EXAMPLE_DIR "/make-test-certificate", dir.path.string()}).status, 0);
  // The two further arguments are the service's address and the CA to check it against. The host
  // is given as "localhost" to match the certificate.
  auto result = run_command({CFE_EXAMPLE_PROGRAM, CFE_EXAMPLE_DIR "/tickets.txt", (dir.path / "emisor.pem").string(),
                             "Clave.2026", (dir.path / "out").string(), "localhost:" + std::to_string(authority.port()),
                             (dir.path / "ca.pem").string()});
  ASSERT_EQ(result.status, 0) << result.output;
  // The first line joins IDRespuesta, NomArch and Estado, and the indented one Motivo and Glosa.
  // The program ends with status 0 even when the answer carries such a reason.
  EXPECT_NE(result.output.find("Acknowledgement 4455 of Sob_1.xml: BS\n  S05 No coinciden cantidad CFE\n"),
            std::string::npos)
      << result.output;
}

}  // namespace
