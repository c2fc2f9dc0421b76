// Whole documents of the built-in catalogue: written, read back and written again alike;
// answers of the tax authority read into their objects.
#include <gtest/gtest.h>

#include "fiscal/xsdtclasses/xsdt.h"
#include "tests/fiscal/xsdtclasses/test_catalogue.h"

namespace {

using fiscal::xsdt;
using test_sdt::TempFile;

// Builds fiscal documents and reports as object trees, writes them as XML and reads them back, and
// reads sample answers of the tax authority and a signature into their classes. The helpers fill
// the parts that several tests share, while make creates an object by class name and records a
// failure if there is none. Each test passes its object through round_trip, which compares two
// writings of the same data. Beyond that, the tests look at single members after reading or search
// the text for elements that must or must not appear.
std::unique_ptr<xsdt> make(const char* class_name) {
  auto object = xsdt::create(class_name);
  EXPECT_NE(object, nullptr) << class_name;
  return object;
}

// Writes the object, reads the text into a new object of its class and expects the same text.
std::string round_trip(const xsdt& object) {
  std::string text = object.toXml();
  EXPECT_FALSE(text.empty());
  TempFile file(text);
  // The second object comes from the class name alone, so whatever it writes later can only have
  // come from the file.
  auto back = make(object.class_name().c_str());
  EXPECT_EQ(back->FromXml(file.path), fiscal::ReadResult::read);
  // Texts are compared, not members, so a member that is not written, such as the signature set in
  // ticket, does not count as a difference.
  EXPECT_EQ(back->toXml(), text);
  return text;
}

// Fills the issuer section for both tickets and invoices. The phones are plain values in a
// collection, so each one gets its own Telefono element.
void fill_issuer(xsdt& emisor) {
  emisor.set("rucemisor", "214844360018");
  emisor.set("rznsoc", "Comercial del Sur S.A.");
  emisor.collection("telefonos")->add(fiscal::Scalar(std::string("29001234")));
  emisor.collection("telefonos")->add(fiscal::Scalar(std::string("099123456")));
  emisor.set("cdgdgisucur", 1.0);
  emisor.set("domfiscal", "Av. 18 de Julio 1234");
  emisor.set("ciudad", "Montevideo");
  emisor.set("departamento", "Montevideo");
}

// Appends one detail line and works out its amount from quantity and price: 2 at 62.8 gives 125.6,
// the total that ticket declares. A price of 0 gives a line amount of 0.
void add_line(xsdt& detalle, double n, const char* name, double qty, double price) {
  auto item = make("dgi_Item_Det_Fact");
  item->set("nrolindet", n);
  item->set("indfact", 3.0);
  item->set("nomitem", name);
  item->set("cantidad", qty);
  item->set("unimed", "N/A");
  item->set("preciounitario", price);
  item->set("montoitem", qty * price);
  // The collection takes ownership, so item is null from here on and must be filled before this
  // call.
  detalle.collection("items")->add(std::move(item));
}

// Returns an envelope with its cover filled but no documents in it. The argument only sets the
// declared count, so the caller must add that many documents itself.
std::unique_ptr<xsdt> envelope(int cfes) {
  auto envio = make("dgi_EnvioCFE");
  envio->set("version", "1.0");
  // The cover belongs to the envelope. The reference stays good when envio is returned, because
  // moving a unique_ptr does not move the object it points to.
  xsdt& caratula = *envio->object("caratula");
  caratula.set("version", "1.0");
  caratula.set("rutreceptor", "219999830019");
  caratula.set("rucemisor", "214844360018");
  caratula.set("idemisor", 2.0);
  caratula.set("cantcfe", static_cast<double>(cfes));
  caratula.set("fecha", "2026-12-26T10:15:00-03:00");
  caratula.set("x509certificate", "MIIC...");
  return envio;
}

// Builds a complete ticket whose amounts agree with each other; only the document number varies
// between calls.
std::unique_ptr<xsdt> ticket(double number) {
  auto cfe = make("dgi_CFEDefType");
  cfe->set("version", "1.0");
  // Set on purpose with a text that is easy to search for, so that the envelope test can prove it
  // stays out of the XML.
  cfe->set("signature", "not written");
  xsdt& tck = *cfe->object("etck");
  tck.set("tmstfirma", "2026-12-26T10:14:59-03:00");
  xsdt& iddoc = *tck.object("encabezado")->object("iddoc");
  iddoc.set("tipocfe", 101.0);
  iddoc.set("serie", "A");
  iddoc.set("nro", number);
  iddoc.set("fchemis", "2026-12-26");
  iddoc.set("fmapago", 1.0);
  fill_issuer(*tck.object("encabezado")->object("emisor"));
  xsdt& totales = *tck.object("encabezado")->object("totales");
  totales.set("tpomoneda", "UYU");
  // The figures add up: 22 percent of 102.95 is 22.649, rounded to 22.65, and 102.95 plus 22.65 is
  // the total of 125.6.
  totales.set("mntnetoivatasabasica", 102.95);
  totales.set("ivatasabasica", 22.0);
  totales.set("mntivatasabasica", 22.65);
  totales.set("mnttotal", 125.6);
  // Must match the number of add_line calls below.
  totales.set("cantlindet", 2.0);
  totales.set("mntpagar", 125.6);
  add_line(*tck.object("detalle"), 1, "Cafe", 2, 62.8);
  add_line(*tck.object("detalle"), 2, "Obsequio", 1, 0);
  auto pago = make("dgi_MediosPagoMedioPago");
  pago->set("nrolinmp", 1.0);
  pago->set("glosamp", "Efectivo");
  // One payment covers the whole amount to pay, so it has to change together with mntpagar.
  pago->set("valorpago", 125.6);
  tck.object("mediospago")->collection("dgi_mediospago")->add(std::move(pago));
  xsdt& cae = *tck.object("caedata");
  // Too large for a 32-bit integer but exact in a double; the envelope test expects all its
  // digits, with no exponent.
  cae.set("cae_id", 90110002811.0);
  cae.set("dnro", 1.0);
  cae.set("hnro", 5000.0);
  cae.set("fecvenc", "2027-12-31");
  return cfe;
}

TEST(Documents, AnETicketEnvelopeWritesOnlyWhatWasFilledAndReadsBack) {
  auto envio = envelope(2);
  // The two tickets differ only in their number, which lets the search for 1235 below prove that
  // the second one was written too.
  envio->collection("cfes")->add(ticket(1234));
  envio->collection("cfes")->add(ticket(1235));
  std::string text = round_trip(*envio);
  // A reverse search limited to position 0 succeeds only if the text starts with this header, so
  // nothing may come before the XML declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<EnvioCFE version=\"1.0\" "
                       "xmlns=\"http://cfe.dgi.gub.uy\">\r\n<Caratula version=\"1.0\">\r\n",
                       0),
            0u)
      << text;
  // The free second line has a price of 0 and still needs its PrecioUnitario element: a zero that
  // was set is not the same as a member left alone.
  for (const char* present :
       {"<CFE version=\"1.0\">\r\n<eTck>\r\n\t<TmstFirma>", "<Item>", "\t<PrecioUnitario>0</PrecioUnitario>\r\n",
        "<Telefono>099123456</Telefono>", "<MntTotal>125.6</MntTotal>", "<CAE_ID>90110002811</CAE_ID>",
        "<MediosPago>\r\n<MedioPago>", "<TipoCFE>101</TipoCFE>\r\n\t<Serie>A</Serie>\r\n\t<Nro>1235</Nro>"})
    EXPECT_NE(text.find(present), std::string::npos) << present;
  // Sections and members left unfilled must leave no element behind. Item_Det_Fact is the end of a
  // class name, which must not show up because the lines are written as Item.
  for (const char* absent : {"<eFact", "<eResg", "Item_Det_Fact", "not written", "<DscRcgGlobal", "<Referencia",
                             "<Compl_Fiscal", "<DescuentoPct", "<CP>"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  // The receiver is empty, so it is not written; the totals of a ticket are.
  EXPECT_EQ(text.find("<Receptor>\r\n"), std::string::npos);
  // The closing tag is 11 characters long, so this also proves that no line break follows it.
  EXPECT_EQ(text.substr(text.size() - 11), "</EnvioCFE>");
}

TEST(Documents, AnEInvoiceEnvelopeWithItsSectionsReadsBack) {
  auto envio = envelope(1);
  auto cfe = make("dgi_CFEDefType");
  cfe->set("version", "1.0");
  // Filling efact instead of etck is what makes this document an invoice; the untouched
  // alternatives are not written.
  xsdt& fact = *cfe->object("efact");
  fact.set("tmstfirma", "2026-12-26T11:00:00-03:00");
  xsdt& iddoc = *fact.object("encabezado")->object("iddoc");
  iddoc.set("tipocfe", 111.0);
  iddoc.set("serie", "B");
  iddoc.set("nro", 77.0);
  iddoc.set("fchemis", "2026-12-26");
  iddoc.set("fmapago", 2.0);
  iddoc.set("fchvenc", "2027-01-25");
  fill_issuer(*fact.object("encabezado")->object("emisor"));
  xsdt& receptor = *fact.object("encabezado")->object("receptor");
  receptor.set("tipodocrecep", 2.0);
  receptor.set("codpaisrecep", "UY");
  receptor.set("docrecep", "219999830019");
  receptor.set("rznsocrecep", "Cliente Ltda.");
  receptor.set("dirrecep", "Rambla 1");
  receptor.set("ciudadrecep", "Montevideo");
  // Set before the country on purpose or not, the postal code is expected after PaisRecep in the
  // text: the order of the elements does not follow the order of the set calls.
  receptor.set("cp", "11300");
  receptor.set("paisrecep", "Uruguay");
  xsdt& totales = *fact.object("encabezado")->object("totales");
  totales.set("tpomoneda", "USD");
  // Three decimals, which must come out unrounded as 39.512.
  totales.set("tpocambio", 39.512);
  totales.set("mnttotal", 1000.0);
  totales.set("cantlindet", 1.0);
  totales.set("mntpagar", 1000.0);
  // 10 at 100 gives 1000, equal to the total and the amount to pay above.
  add_line(*fact.object("detalle"), 1, "Consultoria", 10, 100);
  auto drg = make("dgi_DscRcgGlobalDRG_Item");
  drg->set("nrolindr", 1.0);
  drg->set("tpomovdr", "D");
  drg->set("glosadr", "Pronto pago");
  drg->set("valordr", 5.5);
  // The section is an object that holds a collection of nearly the same name, hence the two nested
  // levels DscRcgGlobal and DRG_Item in the text.
  fact.object("dscrcgglobal")->collection("dgi_dscrcgglobal")->add(std::move(drg));
  auto ref = make("dgi_ReferenciaReferencia");
  ref->set("nrolinref", 1.0);
  ref->set("tpodocref", 111.0);
  ref->set("serie", "B");
  ref->set("nrocferef", 76.0);
  // Here the section and its items are both written as Referencia, so reading back has to tell the
  // outer element from the inner one.
  fact.object("referencia")->collection("dgi_referencia")->add(std::move(ref));
  xsdt& compl_data = *fact.object("compl_fiscal")->object("compl_fiscal_data");
  compl_data.set("rucemisor", "214844360018");
  compl_data.set("tipodocmdte", 2.0);
  compl_data.set("pais", "UY");
  compl_data.set("docmdte", "210000000011");
  compl_data.set("nombremdte", "Mandante S.A.");
  // The references taken above point into objects owned by cfe. After this line the envelope owns
  // them, and cfe itself is null.
  envio->collection("cfes")->add(std::move(cfe));

  std::string text = round_trip(*envio);
  for (const char* present :
       {"<eFact>", "\t<PaisRecep>Uruguay</PaisRecep>\r\n\t<CP>11300</CP>\r\n", "<TpoCambio>39.512</TpoCambio>",
        "<DscRcgGlobal>\r\n<DRG_Item>", "<Referencia>\r\n<Referencia>", "<Compl_Fiscal>\r\n<Compl_Fiscal_Data>",
        "<ValorDR>5.5</ValorDR>"})
    EXPECT_NE(text.find(present), std::string::npos) << present;
}

TEST(Documents, AnAckCfeWithThreeDetailsReadsIntoThreeItemsInOrder) {
  // The answer uses a namespace prefix on every element and mixes line breaks with elements on one
  // line. The members must be found by the name after the prefix.
  TempFile answer(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ns0:ACKCFE xmlns:ns0=\"http://cfe.dgi.gub.uy\" version=\"1.0\">\n"
      " <ns0:Caratula><ns0:RUCReceptor>214844360018</ns0:RUCReceptor><ns0:RUCEmisor>219999830019</ns0:RUCEmisor>"
      "<ns0:IDRespuesta>4455</ns0:IDRespuesta><ns0:NomArch>Sob_2_20261226.xml</ns0:NomArch>"
      "<ns0:FecHRecibido>2026-12-26T10:20:00-03:00</ns0:FecHRecibido><ns0:IDEmisor>2</ns0:IDEmisor>"
      "<ns0:IDReceptor>991</ns0:IDReceptor><ns0:CantenSobre>3</ns0:CantenSobre><ns0:CantResponden>3</ns0:CantResponden>"
      "<ns0:CantCFEAceptados>2</ns0:CantCFEAceptados><ns0:CantCFERechazados>1</ns0:CantCFERechazados>"
      "<ns0:Tmst>2026-12-26T10:20:05-03:00</ns0:Tmst></ns0:Caratula>\n"
      " <ns0:ACKCFE_Det><ns0:Nro_ordinal>1</ns0:Nro_ordinal><ns0:TipoCFE>101</ns0:TipoCFE><ns0:Serie>A</ns0:Serie>"
      "<ns0:NroCFE>1234</ns0:NroCFE><ns0:FechaCFE>2026-12-26</ns0:FechaCFE><ns0:Estado>AE</ns0:Estado></"
      "ns0:ACKCFE_Det>\n"
      " <ns0:ACKCFE_Det><ns0:Nro_ordinal>2</ns0:Nro_ordinal><ns0:TipoCFE>101</ns0:TipoCFE><ns0:Serie>A</ns0:Serie>"
      "<ns0:NroCFE>1235</ns0:NroCFE><ns0:Estado>BE</ns0:Estado>"
      "<ns0:MotivosRechazoCF><ns0:Motivo>E02</ns0:Motivo><ns0:Glosa>Tipo y No de CFE ya fue "
      "reportado</ns0:Glosa></ns0:MotivosRechazoCF>"
      "<ns0:MotivosRechazoCF><ns0:Motivo>E07</ns0:Motivo><ns0:Glosa>Fecha Firma de CFE no se corresponde</ns0:Glosa>"
      "<ns0:Detalle>TmstFirma</ns0:Detalle></ns0:MotivosRechazoCF></ns0:ACKCFE_Det>\n"
      " <ns0:ACKCFE_Det><ns0:Nro_ordinal>3</ns0:Nro_ordinal><ns0:TipoCFE>111</ns0:TipoCFE><ns0:Serie>B</ns0:Serie>"
      "<ns0:NroCFE>77</ns0:NroCFE><ns0:Estado>AE</ns0:Estado></ns0:ACKCFE_Det>\n"
      "</ns0:ACKCFE>\n");
  // Has to exist before FromXml runs, since it collects only the lines shown during its life. An
  // empty list means that reading had nothing to report.
  test_sdt::ShownLines shown;
  auto ack = make("dgiACKCFEdefType");
  ASSERT_EQ(ack->FromXml(answer.path), fiscal::ReadResult::read);
  EXPECT_TRUE(shown.lines.empty());
  EXPECT_EQ(ack->text("version"), "1.0");
  EXPECT_EQ(ack->object("caratula")->number("idrespuesta"), 4455);
  EXPECT_EQ(ack->object("caratula")->number("cantcferechazados"), 1);
  const fiscal::sdtCollection& dets = *ack->collection("ackcfe_dets");
  // The details are repeated elements directly under the root, with no element around them, and
  // must all land in one collection.
  ASSERT_EQ(dets.count(), 3);
  const double numbers[] = {1234, 1235, 77};
  // Slots count from 1 and the array from 0, hence k - 1. Comparing the position with nro_ordinal
  // proves that the order of the answer is kept.
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(dets.object(k)->class_name(), "dgiACKCFEdefTypeACKCFE_Det");
    EXPECT_EQ(dets.object(k)->number("nro_ordinal"), k);
    EXPECT_EQ(dets.object(k)->number("nrocfe"), numbers[k - 1]);
  }
  // Only the second detail carries reasons, and it has two of them, so this also shows that a
  // collection nested in an item is filled for the right item.
  const fiscal::sdtCollection& reasons = *dets.object(2)->collection("motivosrechazocfs");
  ASSERT_EQ(reasons.count(), 2);
  EXPECT_EQ(reasons.object(1)->class_name(), "dgiRechazoCFE_DGIType");
  EXPECT_EQ(reasons.object(2)->text("motivo"), "E07");
  EXPECT_EQ(reasons.object(2)->text("detalle"), "TmstFirma");
  EXPECT_EQ(dets.object(2)->text("estado"), "BE");
  // Starts from the object, not from the received text, so the prefixes and spacing of the answer
  // play no part in the comparison.
  round_trip(*ack);
}

TEST(Documents, AnAckSobreKeepsItsRejectionReasons) {
  // Detalle appears on two levels here: as the section that holds the state and the reasons, and
  // as a text inside the second reason. The checks below need both to reach their own member.
  TempFile answer(
      "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><RUCReceptor>214844360018</RUCReceptor>"
      "<RUCEmisor>219999830019</RUCEmisor><IDRespuesta>10</IDRespuesta><NomArch>Sob.xml</NomArch>"
      "<FecHRecibido>2026-12-26T10:20:00-03:00</FecHRecibido><IDEmisor>2</IDEmisor><IDReceptor>5</IDReceptor>"
      "<CantidadCFE>2</CantidadCFE><Tmst>2026-12-26T10:20:01-03:00</Tmst></Caratula>"
      "<Detalle><Estado>BS</Estado>"
      "<MotivosRechazo><Motivo>S01</Motivo><Glosa>Formato del archivo no es el indicado</Glosa></MotivosRechazo>"
      "<MotivosRechazo><Motivo>S05</Motivo><Glosa>No coinciden cantidad CFE</Glosa><Detalle>2 y "
      "3</Detalle></MotivosRechazo>"
      "</Detalle></ACKSobre>");
  auto ack = make("dgiACKSobredefType");
  ASSERT_EQ(ack->FromXml(answer.path), fiscal::ReadResult::read);
  xsdt& detalle = *ack->object("detalle");
  EXPECT_EQ(detalle.text("estado"), "BS");
  const fiscal::sdtCollection& reasons = *detalle.collection("motivosrechazos");
  ASSERT_EQ(reasons.count(), 2);
  EXPECT_EQ(reasons.object(1)->class_name(), "dgiRechazoSobreType");
  EXPECT_EQ(reasons.object(1)->text("motivo"), "S01");
  EXPECT_EQ(reasons.object(2)->text("detalle"), "2 y 3");
  // The answer has no such section. The member object still exists and can be asked, but it counts
  // as null.
  EXPECT_TRUE(detalle.object("paramconsulta")->esNulo());
  std::string text = round_trip(*ack);
  EXPECT_NE(text.find("<MotivosRechazo>\r\n\t<Motivo>S05</Motivo>"), std::string::npos) << text;
}

TEST(Documents, ADailyReportWithOnlyTicketSummariesWritesOnlyThem) {
  auto report = make("ReporteDefType");
  xsdt& caratula = *report->object("caratula");
  caratula.set("version", "1.0");
  caratula.set("rucemisor", "214844360018");
  caratula.set("fecharesumen", "2026-12-26");
  caratula.set("secenvio", 1.0);
  caratula.set("tmstfirmaenv", "2026-12-27T01:00:00-03:00");
  caratula.set("cantcomprobantes", 2.0);
  // The only summary that is filled; the absence checks below depend on the other ones staying
  // untouched.
  xsdt& tickets = *report->object("resm_tck");
  tickets.set("tipocomp", 101.0);
  xsdt& data = *tickets.object("rsmndata");
  auto amounts = make("Mnts_FyT_Item");
  amounts->set("fecha", "2026-12-26");
  amounts->set("codsuc", 1.0);
  // The amounts stand for two tickets like the one above: 2 times 102.95 is 205.9 and 2 times
  // 125.6 is 251.2.
  amounts->set("totmntivatasabas", 205.9);
  amounts->set("totmnttotal", 251.2);
  data.collection("montos")->add(std::move(amounts));
  data.set("cantdocsutil", 2.0);
  data.set("cantdocsemi", 2.0);
  auto range = make("RDU_Item");
  range->set("serie", "A");
  // The range 1234 to 1235 includes both ends, which gives the two documents counted in
  // cantdocsutil.
  range->set("nrodesde", 1234.0);
  range->set("nrohasta", 1235.0);
  data.collection("rngdocsutil")->add(std::move(range));
  std::string text = round_trip(*report);
  EXPECT_NE(text.find("<Reporte xmlns=\"http://cfe.dgi.gub.uy\">\r\n<Caratula version=\"1.0\">"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<Rsmn_Tck>\r\n\t<TipoComp>101</TipoComp>\r\n<RsmnData>\r\n\t<Montos>\r\n<Mnts_FyT_Item>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\t<RngDocsUtil>\r\n<RDU_Item>\r\n\t<Serie>A</Serie>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Rsmn_Fac"), std::string::npos);
  // The trailing underscore matters: it catches summaries whose names go on after Rsmn_Tck without
  // matching the one that was written.
  EXPECT_EQ(text.find("<Rsmn_Tck_"), std::string::npos);
  EXPECT_EQ(text.find("<RngDocsAnulados"), std::string::npos);
  // The export delivery notes' summaries have their own amount items.
  auto remittances = make("ReporteDefType");
  auto export_amounts = make("Mnts_FExp_Item");
  export_amounts->set("codsuc", 2.0);
  remittances->object("rrem_exp")->object("rsmndata")->collection("montos")->add(std::move(export_amounts));
  // Nothing set tipocomp here, yet the text is expected to hold TipoComp with 0. The items are
  // written as Mnts_Rem_Exp_Item although their class is Mnts_FExp_Item.
  std::string remitted = round_trip(*remittances);
  EXPECT_NE(
      remitted.find("<Rsmn_Rem_Exp>\r\n\t<TipoComp>0</TipoComp>\r\n<RsmnData>\r\n\t<Montos>\r\n<Mnts_Rem_Exp_Item>"),
      std::string::npos)
      << remitted;
}

TEST(Documents, AnXmlDsigSignatureReadsIntoTheSignatureClasses) {
  TempFile signature(
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
      "<SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
      "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform "
      "Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\"><XPath>not(ancestor-or-self::ds:Signature)</XPath></"
      "Transform>"
      "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
      "<DigestValue>2jmj7l5rSw0yVb/vlWAYkK/YBwk=</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>c2lnbmF0dXJl</SignatureValue>"
      "<KeyInfo><KeyName>issuer</KeyName><X509Data><X509Certificate>MIIBcert</X509Certificate>"
      "<X509IssuerSerial><X509IssuerName>CN=Test CA</X509IssuerName>"
      "<X509SerialNumber>1234567890123456789012345678901234567890123456789</X509SerialNumber></X509IssuerSerial>"
      "</X509Data></KeyInfo></Signature>");
  test_sdt::ShownLines shown;
  auto sig = make("dgiSignatureType");
  ASSERT_EQ(sig->FromXml(signature.path), fiscal::ReadResult::read);
  // The message is built only when the check fails, so lines[0] is read only when there is a line.
  EXPECT_TRUE(shown.lines.empty()) << shown.lines[0];
  const fiscal::sdtCollection& refs = *sig->object("signedinfo")->collection("references");
  ASSERT_EQ(refs.count(), 1);
  EXPECT_EQ(refs.object(1)->text("digestvalue"), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
  ASSERT_EQ(refs.object(1)->collection("transforms")->count(), 2);
  // Only the second transform has an XPath, so the slot number matters.
  const fiscal::sdtCollection& xpaths = *refs.object(1)->collection("transforms")->object(2)->collection("xpaths");
  ASSERT_EQ(xpaths.count(), 1);
  // Two steps are needed: the slot must hold a plain value rather than an object, and that value
  // must be a string. std::get throws if either is not so.
  EXPECT_EQ(std::get<std::string>(std::get<fiscal::Scalar>(xpaths.Item(1))), "not(ancestor-or-self::ds:Signature)");
  xsdt& keyinfo = *sig->object("keyinfo");
  EXPECT_EQ(keyinfo.collection("keynames")->count(), 1);
  ASSERT_EQ(keyinfo.collection("x509datas")->count(), 1);
  xsdt& x509 = *keyinfo.collection("x509datas")->object(1);
  EXPECT_EQ(std::get<std::string>(std::get<fiscal::Scalar>(x509.collection("x509certificates")->Item(1))), "MIIBcert");
  // The serial number has 49 digits, far more than a double can hold exactly, so it has to be kept
  // as text.
  EXPECT_EQ(x509.collection("x509issuerserials")->object(1)->text("x509serialnumber"),
            "1234567890123456789012345678901234567890123456789");
  // Attributes are not read: the algorithm members stay empty.
  EXPECT_EQ(sig->object("signedinfo")->object("signaturemethod")->text("algorithm"), "");
  std::string text = round_trip(*sig);
  // The root read above was Signature but is written as SignatureType, and round_trip has already
  // read that form back as well.
  EXPECT_NE(text.find("<SignatureType xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos) << text;
}

TEST(Documents, AnInterCompanyEnvelopeHoldsEachCfeWithItsAddendum) {
  auto envio = make("EnvioCFE_entreEmpresas");
  envio->set("version", "1.0");
  envio->object("caratula")->set("version", "1.0");
  envio->object("caratula")->set("rucemisor", "214844360018");
  auto item = make("CFE_Empresas");
  EXPECT_EQ(item->toString(), "");  // no element name of its own
  item->object("cfe")->set("version", "1.0");
  // One value deep inside is enough for every element around it, from CFE down to IdDoc, to be
  // written.
  item->object("cfe")->object("etck")->object("encabezado")->object("iddoc")->set("nro", 5.0);
  // The accented letter checks that text outside ASCII comes back unchanged.
  item->object("adenda")->set("observaciones", "Entregar en portería");
  envio->collection("cfe_adendas")->add(std::move(item));
  std::string text = round_trip(*envio);
  EXPECT_NE(text.find("<EnvioCFE_entreEmpresas version=\"1.0\" xmlns=\"http://cfe.dgi.gub.uy\">\r\n"
                      "<Caratula version=\"1.0\">"),
            std::string::npos)
      << text;
  // The element name CFE_Adenda can only come from the collection, as the item has none of its
  // own.
  EXPECT_NE(text.find("</Caratula>\r\n<CFE_Adenda>\r\n<CFE version=\"1.0\">\r\n<eTck>"), std::string::npos) << text;
  EXPECT_NE(text.find("</CFE>\r\n<Adenda>\r\n\t<Observaciones>Entregar en portería</Observaciones>\r\n</Adenda>\r\n"
                      "</CFE_Adenda>\r\n</EnvioCFE_entreEmpresas>"),
            std::string::npos)
      << text;
}

}  // namespace
