// An envelope of n e-tickets as data objects: toXml, then FromXml of the written file into
// a new envelope; against libxml2 alone reading the same file and serialising it. Prints,
// for each size, the best time of each side, the ratio, and the cost per CFE, which stays
// the same as the envelope grows.
//
//   xsdt_bench [rounds]
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fiscal/xsdtclasses/xsdt.h"

namespace {

using Clock = std::chrono::steady_clock;
using fiscal::xsdt;

// Measures with the steady clock, which adjustments of the system time can't move, so a difference
// is never negative.
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::unique_ptr<xsdt> ticket(int number) {
  auto cfe = xsdt::create("dgi_CFEDefType");
  cfe->set("version", "1.0");
  xsdt& tck = *cfe->object("etck");
  tck.set("tmstfirma", "2026-12-26T10:14:59-03:00");
  xsdt& head = *tck.object("encabezado");
  xsdt& iddoc = *head.object("iddoc");
  iddoc.set("tipocfe", 101.0);
  iddoc.set("serie", "A");
  iddoc.set("nro", number);
  iddoc.set("fchemis", "2026-12-26");
  iddoc.set("fmapago", 1.0);
  xsdt& emisor = *head.object("emisor");
  emisor.set("rucemisor", "214844360018");
  emisor.set("rznsoc", "Comercial del Sur S.A.");
  emisor.set("domfiscal", "Av. 18 de Julio 1234");
  emisor.set("ciudad", "Montevideo");
  emisor.set("departamento", "Montevideo");
  xsdt& totales = *head.object("totales");
  totales.set("tpomoneda", "UYU");
  totales.set("mntnetoivatasabasica", 102.95);
  totales.set("ivatasabasica", 22.0);
  totales.set("mntivatasabasica", 22.65);
  totales.set("mnttotal", 125.6);
  totales.set("cantlindet", 3.0);
  totales.set("mntpagar", 125.6);
  for (int line = 1; line <= 3; ++line) {
    auto item = xsdt::create("dgi_Item_Det_Fact");
    item->set("nrolindet", line);
    item->set("indfact", 3.0);
    item->set("nomitem", "Articulo " + std::to_string(line));
    item->set("cantidad", 1.0);
    item->set("unimed", "N/A");
    item->set("preciounitario", 41.86);
    item->set("montoitem", 41.86);
    // The collection takes the item over, so each pass creates a new one and must not touch it
    // after the move.
    tck.object("detalle")->collection("items")->add(std::move(item));
  }
  xsdt& cae = *tck.object("caedata");
  cae.set("cae_id", 90110002811.0);
  cae.set("dnro", 1.0);
  cae.set("hnro", 50000.0);
  cae.set("fecvenc", "2027-12-31");
  return cfe;
}

std::unique_ptr<xsdt> envelope(int n) {
  auto envio = xsdt::create("dgi_EnvioCFE");
  envio->set("version", "1.0");
  envio->object("caratula")->set("rucemisor", "214844360018");
  envio->object("caratula")->set("cantcfe", n);
  for (int k = 1; k <= n; ++k) envio->collection("cfes")->add(ticket(k));
  return envio;
}

struct Times {
  // Larger than any real timing, so the first round's std::min always replaces it.
  double ours = 1e9;
  double baseline = 1e9;
};

// Builds the envelope once, outside the timed spans, and keeps each side's fastest round, the one
// least disturbed by other work on the machine.
Times measure(int n, int rounds, const std::filesystem::path& file) {
  auto envio = envelope(n);
  Times best;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    std::string text = envio->toXml();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream could still hold the tail of the text when FromXml opens the file.
    std::ofstream(file, std::ios::binary) << text;
    auto back = xsdt::create("dgi_EnvioCFE");
    // The count is compared as well as the result, so a read that loses tickets ends the run
    // instead of yielding a flattering time.
    if (back->FromXml(file) != fiscal::ReadResult::read || back->collection("cfes")->count() != n) {
      std::fprintf(stderr, "the envelope of %d CFEs did not read back\n", n);
      std::exit(1);
    }
    best.ours = std::min(best.ours, seconds_since(start));

    // The baseline parses the file written just above, so it has to run second. It serialises to
    // memory only, whereas the first span also includes writing the file.
    start = Clock::now();
    xmlDoc* doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    xmlChar* dumped = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &dumped, &size);
    // The dump buffer and the document belong to the caller; both are released inside the timed
    // span.
    xmlFree(dumped);
    xmlFreeDoc(doc);
    best.baseline = std::min(best.baseline, seconds_since(start));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, and max raises that, or a negative count, to one
  // round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  // The process id keeps two simultaneous runs from overwriting each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("qvbench-envelope-" + std::to_string(getpid()) + ".xml");
  std::printf("%8s %12s %12s %8s %14s %14s\n", "CFEs", "ours (s)", "libxml2 (s)", "ratio", "ours/CFE (us)",
              "libxml2/CFE (us)");
  // Sizes double, so linear cost shows as a level per-CFE column: 0.05 s for 250 CFEs prints as
  // 200 us.
  for (int n : {250, 500, 1000, 2000}) {
    Times t = measure(n, rounds, file);
    std::printf("%8d %12.4f %12.4f %8.2f %14.1f %14.1f\n", n, t.ours, t.baseline, t.ours / t.baseline, t.ours / n * 1e6,
                t.baseline / n * 1e6);
  }
  std::filesystem::remove(file);
  return 0;
}
