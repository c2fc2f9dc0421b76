/*
 * Reads e-tickets from semicolon-separated lines, builds the envelope's data objects from them and
 * prints the acknowledgement that comes back. Lines that share series and number are gathered into
 * one ticket, whose total is then split into net and tax for the envelope. Amounts are rounded to
 * cents by the same helper throughout, so the line amounts, the total and the tax agree with one
 * another.
 */
#include "examples/cfe/tickets.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "fiscal/xsdtclasses/member_value.h"

namespace cfe_example {

namespace {

constexpr double kBasicRate = 22;  // percent, included in the prices

double round2(double value) { return std::round(value * 100) / 100; }

// getline gives no field after a final separator, so "A;1;" yields two fields; a line whose price
// is left empty therefore has five and fails the count of six.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  return fields;
}

// Only digits and points pass, so signs, blanks and exponents are refused before the text reaches
// number_from_text.
bool is_number(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

// Each line is rounded before it is added, as its montoitem is in build_envelope, so the total
// equals the sum of the amounts shown. Two lines of 0.5 at 0.25 are 0.13 each and total 0.26, not
// 0.25.
double Ticket::total() const {
  double sum = 0;
  for (const auto& line : lines) sum += round2(line.quantity * line.price);
  return round2(sum);
}

// An empty result can also mean a file without tickets, so the caller has to look at error, which
// is written only on failure and should be passed in empty.
std::vector<Ticket> read_tickets(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "Cannot read " + path + ".";
    return {};
  }
  std::vector<Ticket> tickets;
  // Holds positions rather than pointers, because the vector may move its tickets as it grows.
  std::map<std::string, size_t> index;  // series and number -> ticket
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts skipped lines too, so that the number in the error message is the line's place in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto f = fields_of(line);
    if (f.size() != 6 || f[0].empty() || !is_number(f[1]) || !fiscal::date_from_text(f[2]) || f[3].empty() ||
        !is_number(f[4]) || !is_number(f[5])) {
      error = path + ":" + std::to_string(number) + ": expected series;number;date;item;quantity;price";
      return {};
    }
    std::string key = f[0] + ";" + f[1];
    auto found = index.find(key);
    if (found == index.end()) {
      found = index.emplace(key, tickets.size()).first;
      // The ticket's date is taken from the line that opens it.
      tickets.push_back({f[0], fiscal::number_from_text(f[1]), f[2], {}});
    }
    tickets[found->second].lines.push_back({f[3], fiscal::number_from_text(f[4]), fiscal::number_from_text(f[5])});
  }
  return tickets;
}

std::unique_ptr<fiscal::xsdt> build_envelope(const std::vector<Ticket>& tickets, const Issuer& issuer,
                                             const std::string& certificate, const std::string& now) {
  using fiscal::xsdt;
  auto envio = xsdt::create("dgi_EnvioCFE");
  envio->set("version", "1.0");
  xsdt& caratula = *envio->object("caratula");
  caratula.set("version", "1.0");
  caratula.set("rutreceptor", "214844360018");
  caratula.set("rucemisor", issuer.ruc.c_str());
  caratula.set("idemisor", 1.0);
  caratula.set("cantcfe", static_cast<double>(tickets.size()));
  caratula.set("fecha", now.c_str());
  caratula.set("x509certificate", certificate.c_str());
  for (const Ticket& ticket : tickets) {
    auto cfe = xsdt::create("dgi_CFEDefType");
    cfe->set("version", "1.0");
    xsdt& tck = *cfe->object("etck");
    tck.set("tmstfirma", now.c_str());
    xsdt& head = *tck.object("encabezado");
    xsdt& iddoc = *head.object("iddoc");
    // The same type number is given to xGetHash and written into the QR text by cfe_example.cpp,
    // so the three must change together.
    iddoc.set("tipocfe", 101.0);
    iddoc.set("serie", ticket.series.c_str());
    iddoc.set("nro", ticket.number);
    iddoc.set("fchemis", ticket.date.c_str());
    iddoc.set("fmapago", 1.0);
    xsdt& emisor = *head.object("emisor");
    emisor.set("rucemisor", issuer.ruc.c_str());
    emisor.set("rznsoc", issuer.name.c_str());
    emisor.set("cdgdgisucur", 1.0);
    emisor.set("domfiscal", issuer.address.c_str());
    emisor.set("ciudad", issuer.city.c_str());
    emisor.set("departamento", issuer.city.c_str());
    const double total = ticket.total();
    // The prices include the tax, so the net is the total divided by 1.22, and the tax below is
    // what remains rather than a second percentage: a total of 100.00 gives 81.97 and 18.03, which
    // add up again exactly.
    const double net = round2(total / (1 + kBasicRate / 100));
    xsdt& totales = *head.object("totales");
    totales.set("tpomoneda", "UYU");
    totales.set("mntnetoivatasabasica", net);
    totales.set("ivatasamin", 10.0);
    totales.set("ivatasabasica", kBasicRate);
    totales.set("mntivatasabasica", round2(total - net));
    totales.set("mnttotal", total);
    totales.set("cantlindet", static_cast<double>(ticket.lines.size()));
    totales.set("mntpagar", total);
    int n = 0;
    for (const TicketLine& line : ticket.lines) {
      auto item = xsdt::create("dgi_Item_Det_Fact");
      // Lines are numbered from 1, so the last number equals the cantlindet set above.
      item->set("nrolindet", ++n);
      item->set("indfact", 3.0);  // at the basic rate
      item->set("nomitem", line.name.c_str());
      item->set("cantidad", line.quantity);
      item->set("unimed", "N/A");
      item->set("preciounitario", line.price);
      item->set("montoitem", round2(line.quantity * line.price));
      tck.object("detalle")->collection("items")->add(std::move(item));
    }
    // Handing over cfe comes last, because tck, head and the other references point into it while
    // it is being filled.
    envio->collection("cfes")->add(std::move(cfe));
  }
  return envio;
}

void print_acknowledgement(const fiscal::xsdt& ack, std::ostream& out) {
  const fiscal::xsdt& caratula = *ack.object("caratula");
  const fiscal::xsdt& detalle = *ack.object("detalle");
  out << "Acknowledgement " << fiscal::number_text(caratula.number("idrespuesta")) << " of " << caratula.text("nomarch")
      << ": " << detalle.text("estado") << "\n";
  const fiscal::sdtCollection& reasons = *detalle.collection("motivosrechazos");
  // The collection counts from 1, and a position that yields no object is passed over.
  for (int k = 1; k <= reasons.count(); ++k)
    if (const fiscal::xsdt* reason = reasons.object(k))
      out << "  " << reason->text("motivo") << " " << reason->text("glosa") << "\n";
  const fiscal::xsdt& query = *detalle.object("paramconsulta");
  if (!query.esNulo()) out << "  query token " << query.text("token") << " at " << query.text("fechahora") << "\n";
}

}  // namespace cfe_example
