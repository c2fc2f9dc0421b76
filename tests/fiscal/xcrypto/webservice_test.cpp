// The signed requests and the calls to the tax authority's services, against a fake service
// on the loopback interface over TLS with certificates the tests make; signatures checked
// by xmlsec1 on what the peer received.
#include "fiscal/xcrypto/webservice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <fstream>
#include <sstream>

#include "fiscal/xcrypto/queries.h"
#include "fiscal/xcrypto/ws_settings.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/dialogs.h"
#include "startup/ground/messages.h"
#include "tests/fiscal/xcrypto/certificate_times.h"
#include "tests/fiscal/xcrypto/pki_material.h"
#include "tests/support/fake_service.h"
#include "tests/support/work_dir.h"

using testing_support::material;

namespace {

// A file that does not exist gives an empty text, so a request log not yet written reads as no
// requests.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A server certificate for host, signed by the test CA (or by itself when untrusted).
std::string server_certificate(const std::string& host, bool trusted) {
  // The host and trust level form the file name, so a certificate made for one test is found and
  // reused by later ones in the same process.
  const std::string base = material("server-" + host + (trusted ? "" : "-self"));
  if (!std::filesystem::exists(base + ".pem")) {
    const std::string san = "-addext 'subjectAltName=DNS:" + host + "'";
    // The trusted form makes a request and has the test CA sign it. Without -copy_extensions the
    // host name in subjectAltName would stay behind in the request and be missing from the
    // certificate.
    const std::string made =
        trusted ? "openssl req -new -newkey rsa:2048 -nodes -keyout '" + base + ".key' -subj '/CN=" + host + "' " +
                      san + " -out '" + base + ".csr' 2>/dev/null && openssl x509 -req -in '" + base + ".csr' -CA '" +
                      material("ca.pem") + "' -CAkey '" + material("ca.key") +
                      "' -CAcreateserial -days 30 -copy_extensions copy -out '" + base + ".pem' 2>/dev/null"
                : "openssl req -x509 -new -newkey rsa:2048 -nodes -keyout '" + base + ".key' -subj '/CN=" + host +
                      "' " + san + " -days 30 -out '" + base + ".pem' 2>/dev/null";
    // A fatal ASSERT needs a function returning void, so a failure is recorded here and the path
    // is returned regardless.
    EXPECT_EQ(testing_support::run(made), 0);
  }
  // The path has no extension; the caller adds .pem and .key.
  return base;
}

// The fake service, running while the object lives.
class FakeAuthority {
 public:
  // The folder is the channel between the test and the service: the test writes the file "mode"
  // there and reads what arrived from requests.jsonl.
  explicit FakeAuthority(const std::filesystem::path& folder, const std::string& certificate)
      : folder_(folder), service_(QV_FAKE_AUTHORITY, folder.string(), certificate + ".pem", certificate + ".key") {
    EXPECT_GT(port(), 0) << "the fake service did not start";
  }
  int port() const { return service_.port(); }
  // The stream closes at once, so the mode is on disk before the next call. A test can change it
  // while the service keeps running.
  void mode(const std::string& m) const { std::ofstream(folder_ / "mode") << m; }
  // Reads the whole log again on each call, so the list is cumulative and in order of arrival.
  // Tests count on this when they compare sizes or take back().
  std::vector<QJsonObject> requests() const {
    std::vector<QJsonObject> list;
    std::istringstream lines(read_all(folder_ / "requests.jsonl"));
    for (std::string line; std::getline(lines, line);)
      list.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return list;
  }
  // The body is logged in base64, which keeps its exact bytes through the JSON and lets a
  // signature be checked on them.
  static std::string body(const QJsonObject& request) {
    return QByteArray::fromBase64(request["body"].toString().toLatin1()).toStdString();
  }

 private:
  std::filesystem::path folder_;
  testing_support::FakeService service_;
};

// Collects the progress lines, where failures of the service calls are reported; certificate
// problems go to the dialogs instead.
struct Lines : messages::LineSink {
  void add_line(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// The code under test works through process-wide state: the log, the dialogs, the settings and the
// open certificate. The fixture sets these for each test and undoes them afterwards, so tests can
// run in any order.
class WebService : public testing::Test {
 protected:
  void SetUp() override {
    messages::set_log(&progress);
    desktop::set_dialogs(&dialogs);
    // Start from default settings, then name hosts that are reached through connect_to. The test
    // CA is the trusted root, and the 3-second limit keeps the failing calls short.
    ws_settings() = WebServiceSettings{};
    ws_settings().authority_host = "efactura.test";
    ws_settings().bank_host = "cotiza.test";
    ws_settings().client.ca_file = material("ca.pem");
    ws_settings().client.total_timeout_seconds = 3;
    // Comes last, so that anything it reports goes to the dialogs and log installed above.
    ASSERT_FALSE(xCrypCreate(material("emisor.pem"), testing_support::kPassword).empty());
  }
  void TearDown() override {
    // Closed while the log and dialogs are still installed. Those pointers are then cleared
    // because they refer to members that die with the fixture.
    xCrypClose();
    set_client_maker(nullptr);
    ws_settings() = WebServiceSettings{};
    desktop::set_dialogs(nullptr);
    messages::set_log(nullptr);
  }
  // Starts the fake service with a certificate for host and sends every address to it.
  FakeAuthority& serve(const std::string& host = "efactura.test", bool trusted = true) {
    // The new service starts before the assignment destroys the previous one, after which a
    // reference from an earlier serve() is no longer valid.
    server_ = std::make_unique<FakeAuthority>(dir.path(), server_certificate(host, trusted));
    // The two empty leading parts match any host and port, which are replaced by the loopback
    // address and the service's port. The certificate is still checked against the host originally
    // asked for, as the otro.test case relies on.
    ws_settings().client.connect_to = "::127.0.0.1:" + std::to_string(server_->port());
    return *server_;
  }
  // xmlsec1 has no schema for the envelope, so it must be told that Id on the SOAP Body is an
  // identifier before a reference to it can be resolved.
  bool verifies(const std::string& envelope) {
    dir.write("envelope.xml", envelope);
    return testing_support::run(
               "xmlsec1 --verify --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body "
               "--pubkey-cert-pem '" +
               material("emisor.pem") + "' '" + (dir / "envelope.xml").string() + "' >/dev/null 2>&1") == 0;
  }

  testing_support::WorkDir dir;
  Lines progress;
  desktop::ScriptedDialogs dialogs;
  std::unique_ptr<FakeAuthority> server_;
};

TEST_F(WebService, EveryActionsEnvelopeVerifiesAndAnUnknownOneIsEmpty) {
  xCryptoUtils& open = *_xcryptopub();
  const char* content = "<dgi:TipoCFE>101</dgi:TipoCFE>";
  // The final "SOBRE" shows that action names are accepted in either case.
  for (const char* action :
       {"sobre", "reporte", "estado", "ruc", "statcfe", "envios", "statrep", "resprep", "diacfe", "SOBRE"}) {
    const std::string envelope = open.SignSoap(content, action);
    ASSERT_FALSE(envelope.empty()) << action;
    EXPECT_TRUE(verifies(envelope)) << action;
    EXPECT_EQ(open.SignSoap(content, action), envelope) << "nothing depends on the time";
  }
  // One letter more than "ruc": the name has to match whole, and an unknown one gives an empty
  // text.
  EXPECT_EQ(open.SignSoap(content, "rucs"), "");
  // For "sobre" the document travels as text inside xmlData, so it is escaped once more and
  // "&amp;" becomes "&amp;amp;". For "ruc" the content goes in as markup, unchanged.
  const std::string document = open.SignSoap("<a>A &amp; B > C</a>", "sobre");
  EXPECT_NE(document.find("<dgi:xmlData>&lt;a&gt;A &amp;amp; B &gt; C&lt;/a&gt;</dgi:xmlData>"), std::string::npos);
  EXPECT_NE(open.SignSoap(content, "ruc")
                .find("<dgi:Consultarucemisores><dgi:TipoCFE>101</dgi:TipoCFE>"
                      "</dgi:Consultarucemisores>"),
            std::string::npos);
}

TEST_F(WebService, AnEnvelopeVerifiesAsThePeerReceivedItAndTheAcknowledgementComesBackDecoded) {
  FakeAuthority& peer = serve();
  // The answer is unescaped by exactly one level: the inner document regains its tags, while its
  // own "&amp;" stays escaped. The xmlData element around it is part of the result.
  const std::string answer = xcall("sobre", "<EnvioCFE><Caratula>Año € A &amp; B</Caratula></EnvioCFE>");
  EXPECT_EQ(answer,
            "<xmlData><?xml version=\"1.0\" encoding=\"UTF-8\"?><ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" "
            "version=\"1.0\"><Caratula><RUCReceptor>219999830019</RUCReceptor><Obs>A &amp; B é</Obs></Caratula>"
            "</ACKSobre></xmlData>");
  const auto requests = peer.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["soapaction"].toString().toStdString(),
            "\"http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONSOBRE\"");
  EXPECT_EQ(requests[0]["content_type"].toString().toStdString(), "text/xml; charset=utf-8");
  // Verifying the bytes the peer logged, not those SignSoap returned, would reveal any change of
  // encoding made on the way, which the non-ASCII letters make likely to show.
  const std::string received = FakeAuthority::body(requests[0]);
  EXPECT_NE(received.find("Año € A &amp;amp; B"), std::string::npos);
  EXPECT_TRUE(verifies(received));
}

TEST_F(WebService, MarkerFilesChooseTheEndpoint) {
  FakeAuthority& peer = serve();
  // Used when _dgiprueba.txt stands alone, as the port 7000 row shows. With both markers present,
  // _dgihomologacion.txt wins and the request goes to port 6443.
  ws_settings().default_endpoint = "https://efactura.test:7000/prueba";
  // The action matters as well as the markers: with the same two files, "sobre" goes to
  // ws_certificacion on 6443 and "ruc" to ws_consultas on 6440.
  struct Case {
    std::vector<const char*> markers;
    const char* action;
    const char* host;
    const char* path;
  } cases[] = {
      {{}, "sobre", "efactura.test", "/efactura/ws_efactura"},
      {{"_dgihomologacion.txt"}, "reporte", "efactura.test:6443", "/efactura/ws_certificacion"},
      {{"_dgihomologacion.txt", "_dgiprueba.txt"}, "sobre", "efactura.test:6443", "/efactura/ws_certificacion"},
      {{"_dgiprueba.txt"}, "estado", "efactura.test:7000", "/prueba"},
      {{"_dgihomologacion.txt", "_dgiprueba.txt"}, "ruc", "efactura.test:6440", "/efactura/ws_consultas"},
  };
  std::size_t n = 0;
  for (const Case& c : cases) {
    // Markers are files in the current directory, so those of the previous row must go before this
    // row's are made.
    for (const char* m : {"_dgihomologacion.txt", "_dgiprueba.txt"}) std::filesystem::remove(m);
    for (const char* m : c.markers) std::ofstream(m) << "";
    xcall(c.action, "<x/>");
    const auto requests = peer.requests();
    // The log is cumulative, so each row must add exactly one request; a call that sent nothing
    // would leave back() pointing at the previous row's.
    ASSERT_EQ(requests.size(), ++n) << c.action;
    EXPECT_EQ(requests.back()["host"].toString().toStdString(), c.host) << c.action;
    EXPECT_EQ(requests.back()["path"].toString().toStdString(), c.path) << c.action;
  }
}

TEST_F(WebService, EveryOperationHasItsSoapAction) {
  FakeAuthority& peer = serve();
  // The order matters, since request i is compared with entry i. The first three belong to the
  // service that receives documents, the others to the query service.
  const std::pair<const char*, const char*> actions[] = {
      {"sobre", "AWS_EFACTURA.EFACRECEPCIONSOBRE"},
      {"reporte", "AWS_EFACTURA.EFACRECEPCIONREPORTE"},
      {"estado", "AWS_EFACTURA.EFACCONSULTARESTADOENVIO"},
      {"ruc", "AWS_eFactura_Consultas.EFACCONSULTARRUCEMISORES"},
      {"statcfe", "AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE"},
      {"statrep", "AWS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE"},
      {"resprep", "AWS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE"},
      {"diacfe", "AWS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS"},
      {"envios", "AWS_eFactura_Consultas.EFACCONSULTARENVIOSCFE"},
  };
  for (const auto& [action, soap_action] : actions) xcall(action, "<x/>");
  const auto requests = peer.requests();
  ASSERT_EQ(requests.size(), std::size(actions));
  for (std::size_t i = 0; i < requests.size(); ++i)
    EXPECT_EQ(requests[i]["soapaction"].toString().toStdString(),
              std::string("\"http://dgi.gub.uyaction/") + actions[i].second + "\"");
  // An unknown action is turned away before any connection, so the number of logged requests stays
  // the same.
  EXPECT_EQ(xcall("nosuch", "<x/>"), "");
  EXPECT_EQ(peer.requests().size(), requests.size()) << "nothing sent";
}

TEST_F(WebService, AFailedCallIsEmptyAndSaysWhyWithinItsTimeOut) {
  // The last two rows leave the service in its normal "ack" mode, so the failure comes from TLS
  // alone: first a self-signed certificate, then one from the test CA naming otro.test while the
  // client asks for efactura.test.
  struct Case {
    const char* host;
    bool trusted;
    const char* mode;
    const char* said;
  } cases[] = {
      {"efactura.test", true, "fault", "Firma no valida"},
      {"efactura.test", true, "noelement", "no trae el elemento xmlData"},
      {"efactura.test", true, "http500", "estado HTTP 500"},
      {"efactura.test", true, "drop", "No hubo respuesta"},
      {"efactura.test", true, "slow", "No hubo respuesta"},
      {"efactura.test", true, "redirect", "estado HTTP 302"},
      {"efactura.test", false, "ack", "No hubo respuesta"},
      {"otro.test", true, "ack", "No hubo respuesta"},
  };
  for (const Case& c : cases) {
    FakeAuthority& peer = serve(c.host, c.trusted);
    peer.mode(c.mode);
    // A failed call must leave exactly one line, so those of the previous row are removed first.
    progress.lines.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(xcall("sobre", "<x/>"), "") << c.mode << " " << c.host;
    // The client's limit is 3 seconds; the other 2 are slack for a loaded machine. This matters
    // for the "slow" mode, where the limit itself ends the call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.mode;
    ASSERT_EQ(progress.lines.size(), 1u) << c.mode << " " << c.host;
    EXPECT_NE(progress.lines[0].find(c.said), std::string::npos)
        << c.mode << " " << c.host << ": " << progress.lines[0];
  }
}

TEST_F(WebService, AnUnsetHostSendsNothingAndNamesTheSetting) {
  ws_settings().authority_host.clear();
  EXPECT_EQ(xcall("ruc", "<x/>"), "");
  ASSERT_EQ(progress.lines.size(), 1u);
  EXPECT_NE(progress.lines[0].find("authority_host"), std::string::npos);
  // A maker that returns no client stands for a machine without the web service library. TearDown
  // removes it again.
  set_client_maker([] { return std::unique_ptr<soap::Client>(); });
  EXPECT_EQ(xHayWS(), 0);
  EXPECT_EQ(progress.lines.back(), "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
  // -1 means that the query could not be made, as opposed to 0, which the exchange rate test gets
  // when the service has no rate for the date.
  EXPECT_EQ(xgetCot("2026-12-01", ""), -1);
}

TEST_F(WebService, TheCertificateExpiresAtItsLastSecond) {
  const std::string not_after = testing_support::openssl_date(material("emisor.pem"), "notAfter");
  // The certificate was opened in SetUp under the ordinary clock; from here on time is fixed one
  // second before its end.
  desktop::FixedClock clock(testing_support::time_of(not_after) - std::chrono::seconds(1));
  desktop::ScopedClock scoped(clock);
  EXPECT_FALSE(xCryptoSign(1, "<CFE><A>1</A></CFE>", "CFE", 0).empty());
  // Moving to notAfter itself is enough for signing to be refused, whereas FindCertificate still
  // accepts a certificate at that exact second.
  clock.advance(std::chrono::seconds(1));
  EXPECT_EQ(xCryptoSign(1, "<CFE><A>1</A></CFE>", "CFE", 0), "");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Este Certificado caducó en " + not_after);
  EXPECT_FALSE(_xcryptopub()) << "closed";
  // The expiry closed the certificate, so this call has nothing to sign with. It returns empty
  // without a second box, which the unchanged count confirms.
  EXPECT_EQ(xcall("ruc", "<x/>"), "") << "silently, once closed";
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(WebService, TheOpenCertificateIsKeptByItsBasePathAndReplacedByAnother) {
  xCryptoUtils* first = _xcryptopub().get();
  std::string upper = material("emisor.pem");
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Letter case and the trailing space are ignored when the path is compared with the open one. On
  // a match the password is not used either, so a wrong one makes no difference.
  EXPECT_FALSE(xCrypCreate(upper + " ", "not the password").empty()) << "kept without reading a file";
  EXPECT_EQ(_xcryptopub().get(), first);
  EXPECT_FALSE(xCrypCreate(material("legado.pem"), testing_support::kPassword).empty());
  EXPECT_NE(_xcryptopub().get(), first);
  // Asking for another path gives up the open certificate even when the new one cannot be read, so
  // a caller must not expect to fall back on the old one.
  EXPECT_EQ(xCrypCreate(material("nosuch.pem"), testing_support::kPassword), "");
  EXPECT_FALSE(_xcryptopub()) << "lost when the new one fails";
}

TEST_F(WebService, MakingTheCertificateFilesFromThePfx) {
  // Copied into the work folder because the .cer and .pem files are written beside the .pfx.
  std::filesystem::copy_file(material("emisor.pfx"), dir / "firma.pfx");
  // The name is given in upper case, yet the lower-case .pfx is found and the files made have
  // lower-case names. The result is 1 on success and -1 when there is no such .pfx.
  EXPECT_EQ(xmakecert((dir / "FIRMA.PFX").string(), testing_support::kPassword), 1);
  EXPECT_TRUE(dir.exists("firma.cer"));
  EXPECT_EQ(testing_support::run("openssl x509 -noout -in '" + (dir / "firma.pem").string() + "'"), 0);
  EXPECT_EQ(read_all(dir / "firma.cer"), read_all(material("emisor.cer")));
  EXPECT_EQ(xmakecert((dir / "nada").string(), testing_support::kPassword), -1);
}

TEST_F(WebService, QueriesSendTheirFieldsAndTakeTheirAnswers) {
  FakeAuthority& peer = serve();
  // Spaces around the tax id are trimmed, as the first request's body shows.
  EXPECT_EQ(xRutMail(" 210000000012 "), "ventas@example.test");
  EXPECT_EQ(xRutFecha("210000000012"), (values::Date{2009, 3, 1}));
  EXPECT_EQ(xRutMail("RUC210000000012"), "");
  // The number is rounded to a whole one, 17.6 going out as 18, and the series loses its trailing
  // space.
  EXPECT_EQ(xStatCFE(101, "A ", 17.6), "");  // the canned answer has no such element
  EXPECT_EQ(xDiaCFE("210000000012", 111, " 2026-01-01", "2026-01-31 "),
            "<Ackconsultaecferecibidos><N>1</N></Ackconsultaecferecibidos>");
  // The rejected tax id left no entry, so index 2 is the xStatCFE request and index 3 the xDiaCFE
  // one.
  const auto requests = peer.requests();
  ASSERT_EQ(requests.size(), 4u) << "the tax id with letters sent nothing";
  // The name filter is sent empty and the date filter is a constant, independent of the clock.
  EXPECT_NE(FakeAuthority::body(requests[0])
                .find("<dgi:Consultarucemisores><dgi:Filtro_eFacDocNro>210000000012</dgi:Filtro_eFacDocNro>"
                      "<dgi:Filtro_eFacDenominacion></dgi:Filtro_eFacDenominacion><dgi:Filtro_eFacRUCEmisorAudFchHora>"
                      "2013-05-20T15:18:58Z</dgi:Filtro_eFacRUCEmisorAudFchHora></dgi:Consultarucemisores>"),
            std::string::npos);
  EXPECT_NE(FakeAuthority::body(requests[2])
                .find("<dgi:Cfeid><dgi:TipoCFE>101</dgi:TipoCFE><dgi:Serie>A</dgi:Serie><dgi:Nro>18</dgi:Nro>"
                      "</dgi:Cfeid>"),
            std::string::npos);
  // xDiaCFE takes no series or number, so the request carries "A" and 0 in those fields. The dates
  // are trimmed.
  EXPECT_NE(
      FakeAuthority::body(requests[3])
          .find("<dgi:RUCEmisor>210000000012</dgi:RUCEmisor><dgi:TipoCFE>111</dgi:TipoCFE><dgi:Serie>A</dgi:Serie>"
                "<dgi:Nro>0</dgi:Nro><dgi:FechaDesde>2026-01-01</dgi:FechaDesde><dgi:FechaHasta>2026-01-31"
                "</dgi:FechaHasta>"),
      std::string::npos);
  // Halves round away from zero: 2.5 gives 3 here and -2.5 gives -3 below, where rounding to even
  // would give 2 and -2.
  EXPECT_EQ(cfe_request(101, "A", 2.5), "<dgi:TipoCFE>101</dgi:TipoCFE><dgi:Serie>A</dgi:Serie><dgi:Nro>3</dgi:Nro>");
  EXPECT_EQ(
      cfe_request(101, "A&B", -2.5).find("<dgi:Serie>A&amp;B</dgi:Serie><dgi:Nro>-3</dgi:Nro>") != std::string::npos,
      true);
}

TEST_F(WebService, TheExchangeRateOfADate) {
  // The rate comes from bank_host, so the service needs a certificate for that name.
  FakeAuthority& peer = serve("cotiza.test");
  peer.mode("rate");
  EXPECT_DOUBLE_EQ(xgetCot("2026-12-01", "210000000012"), 39.875);
  peer.mode("norate");
  // An answer without a rate gives 0 and a progress line naming the date.
  EXPECT_EQ(xgetCot("2026-12-02", ""), 0);
  EXPECT_NE(progress.lines.back().find("2026-12-02"), std::string::npos);
  const auto requests = peer.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["path"].toString().toStdString(), "/wscotizaciones/servlet/awsbcucotizaciones");
  EXPECT_EQ(requests[0]["soapaction"].toString().toStdString(), "\"Cotizaaction/AWSBCUCOTIZACIONES.Execute\"");
  // The expected envelope is built from the date alone, so the tax id passed to xgetCot does not
  // appear in the request.
  EXPECT_EQ(FakeAuthority::body(requests[0]), exchange_rate_envelope("2026-12-01"));
  // The same day serves as both ends of the range, which asks for a single date.
  EXPECT_NE(exchange_rate_envelope("2026-12-01")
                .find("<cot:FechaDesde>2026-12-01</cot:FechaDesde><cot:FechaHasta>"
                      "2026-12-01</cot:FechaHasta>"),
            std::string::npos);
}

}  // namespace
