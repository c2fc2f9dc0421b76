// An envelope of e-tickets from a delimited text file, signed with the issuer's
// certificate, written with the QR image and the digest value of each ticket, and, given the
// tax authority's host, sent to it with its acknowledgement read back and printed.
//
//   cfe_example <tickets.txt> <certificate.pem> <password> <output folder> [host [ca.pem]]
//
// The certificate's private key is the .pfx beside the .pem. Writes envelope.xml (signed)
// and, for each ticket, <series>-<number>.bmp; prints each ticket's digest value. With a
// host ("name" or "name:port"), writes the acknowledgement as ack.xml; ca.pem names the
// certificates that the host's is checked against when they are not the system's.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "examples/cfe/tickets.h"
#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/webservice.h"
#include "fiscal/xcrypto/ws_settings.h"
#include "fiscal/xqr/xqr.h"
#include "fiscal/xsdtclasses/member_value.h"
#include "platform/desktop/clock.h"
#include "startup/ground/messages.h"

namespace {

// The moment in UTC, as the envelope's date and the signature's time stamp carry it.
std::string now_text() {
  const std::time_t now = std::chrono::system_clock::to_time_t(desktop::clock().now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The library's progress lines, on standard error.
struct ErrorOutput : messages::LineSink {
  void add_line(const std::string& text) override { std::cerr << text << "\n"; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: cfe_example <tickets.txt> <certificate.pem> <password> <output folder> [host [ca.pem]]\n";
    return 2;
  }
  ErrorOutput progress;
  messages::set_log(&progress);
  const std::filesystem::path out = argv[4];
  std::string error;
  auto tickets = cfe_example::read_tickets(argv[1], error);
  if (!error.empty() || tickets.empty()) {
    std::cerr << (error.empty() ? std::string("No ticket in ") + argv[1] : error) << "\n";
    return 1;
  }
  if (xCrypCreate(argv[2], argv[3]).empty() || _xcryptopub()->_rut.size() != 15) {
    std::cerr << "The certificate " << argv[2] << " cannot sign (see the message above).\n";
    return 1;
  }
  const xCryptoUtils& crypto = *_xcryptopub();
  const cfe_example::Issuer issuer{crypto._rut.substr(3), "Comercial del Sur S.A.", "Av. 18 de Julio 1234",
                                   "Montevideo"};
  auto envelope = cfe_example::build_envelope(tickets, issuer, crypto.x509certificate, now_text());
  const std::string text = envelope->toXml();
  const std::string signed_text = text.empty() ? "" : xCryptoSign(1, text, "CFE", 1);
  if (signed_text.empty()) {
    std::cerr << "The envelope could not be signed.\n";
    return 1;
  }
  std::filesystem::create_directories(out);
  std::ofstream(out / "envelope.xml", std::ios::binary) << signed_text;
  std::cout << "envelope.xml: " << tickets.size() << " e-tickets, signed\n";
  for (const auto& ticket : tickets) {
    const std::string hash = xGetHash(signed_text, 101, ticket.series, ticket.number);
    const std::string name = ticket.series + "-" + fiscal::number_text(ticket.number);
    char total[32];
    std::snprintf(total, sizeof total, "%.2f", ticket.total());
    const std::string qr = issuer.ruc + ",101," + ticket.series + "," + fiscal::number_text(ticket.number) + "," +
                           total + "," + ticket.date + "," + hash;
    const bool image = xQRBitMap(qr, (out / (name + ".bmp")).string()) == 1;
    std::cout << name << ": " << hash << (image ? "  (" + name + ".bmp)" : "  (no QR image)") << "\n";
  }
  if (argc > 5) {
    ws_settings().authority_host = argv[5];
    if (argc > 6) ws_settings().client.ca_file = argv[6];
    const std::string answer = xcall("sobre", signed_text);
    if (answer.empty()) {
      std::cerr << "No acknowledgement came back from " << argv[5] << " (see the message above).\n";
      xBye();
      return 1;
    }
    // The answer is the xmlData element, whose content is the acknowledgement's document.
    std::ofstream(out / "ack.xml", std::ios::binary) << getvalue(answer);
    auto ack = fiscal::xsdt::create("dgiACKSobredefType");
    if (ack->FromXml((out / "ack.xml").string()) != fiscal::ReadResult::read) {
      std::cerr << "The acknowledgement in ack.xml cannot be read.\n";
      xBye();
      return 1;
    }
    cfe_example::print_acknowledgement(*ack, std::cout);
  }
  xBye();
  return 0;
}
