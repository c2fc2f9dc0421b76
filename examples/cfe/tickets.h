// The tickets of the example: read from a delimited text file and built as data objects.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/xsdtclasses/xsdt.h"

namespace cfe_example {

struct TicketLine {
  std::string name;
  double quantity = 0;
  double price = 0;
};

struct Ticket {
  std::string series;
  double number = 0;
  std::string date;  // YYYY-MM-DD
  std::vector<TicketLine> lines;
  double total() const;
};

// The tickets of the file, in order of first appearance; lines "series;number;date;item;
// quantity;price", one per ticket line, "#" lines and blank lines skipped. A malformed line
// is reported in error (file name and line number) and nothing is returned.
std::vector<Ticket> read_tickets(const std::string& path, std::string& error);

struct Issuer {
  std::string ruc;  // twelve digits
  std::string name;
  std::string address;
  std::string city;
};

// The envelope of the tickets as e-tickets (type 101), prices with the basic VAT rate in.
std::unique_ptr<fiscal::xsdt> build_envelope(const std::vector<Ticket>& tickets, const Issuer& issuer,
                                             const std::string& certificate, const std::string& now);

// The envelope's acknowledgement as its reader sees it: state, answer id, the reasons.
void print_acknowledgement(const fiscal::xsdt& ack, std::ostream& out);

}  // namespace cfe_example
