/*
 * Builds the small XML requests of the tax authority's queries, sends them and picks single values
 * out of the answers. A query composes its content with el, which escapes each value, and hands it
 * to xcall under an action name. xRutMail and xRutFecha then cut one element out of the answer
 * with gettoken and getvalue, while the other queries return what xcall gave. xgetCot goes another
 * way: it makes its own client, posts a complete envelope to the bank's host and shows a message
 * for each failure.
 */
#include "fiscal/xcrypto/queries.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "fiscal/xcrypto/routines.h"
#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/webservice.h"
#include "fiscal/xcrypto/ws_settings.h"
#include "platform/values/text.h"
#include "startup/ground/messages.h"

namespace {

constexpr char kNoClient[] = "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices";

// Only text is escaped; name goes into both tags as it is. The dgi prefix is not declared here, so
// the content is complete only inside an element that binds it, as the Body of SignSoap does.
std::string el(const std::string& name, const std::string& text) {
  return "<dgi:" + name + ">" + xml_escape(text) + "</dgi:" + name + ">";
}

// The number taken to the nearest whole number, halves away from zero, in plain digits.
std::string whole(double number) { return std::to_string(std::llround(number)); }

bool starts_with_digit(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// The month is checked before it indexes days. February gets its extra day by the Gregorian rule:
// 2024-02-29 passes because 28 + 1 is 29, while 1900-02-29 fails because 1900 divides by 100 but
// not by 400.
bool is_date(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads exactly n characters as a number and answers -1 when the text is too short or the number
// stops early. from_chars accepts a leading minus, so "-5" gives -5; is_date turns every negative
// part away.
int digits(const std::string& text, std::size_t at, std::size_t n) {
  int value = 0;
  if (at + n > text.size()) return -1;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + n, value);
  return error == std::errc() && end == text.data() + at + n ? value : -1;
}

}  // namespace

std::string rut_request(const std::string& rut) {
  return el("Filtro_eFacDocNro", values::alltrim(rut)) + "<dgi:Filtro_eFacDenominacion></dgi:Filtro_eFacDenominacion>" +
         el("Filtro_eFacRUCEmisorAudFchHora", "2013-05-20T15:18:58Z");
}

std::string cfe_request(double type, const std::string& series, double number) {
  return el("TipoCFE", whole(type)) + el("Serie", values::alltrim(series)) + el("Nro", whole(number));
}

std::string xRutMail(const std::string& rut) {
  const std::string id = values::alltrim(rut);
  if (!starts_with_digit(id)) return "";
  const std::string answer = xcall("ruc", rut_request(id));
  // A missing MAIL element needs no test of its own: gettoken answers the empty text, and getvalue
  // makes the empty text of that.
  return answer.empty() ? answer : getvalue(gettoken(answer, "MAIL", 1));
}

values::Date xRutFecha(const std::string& rut) {
  const std::string id = values::alltrim(rut);
  if (!starts_with_digit(id)) return {};
  const std::string answer = xcall("ruc", rut_request(id));
  if (answer.empty()) return {};
  const std::string start = getvalue(gettoken(answer, "FECHA_INICIO", 1));
  if (!starts_with_digit(start)) return {};
  // The parts are taken by position: "2013-05-20T00:00:00" gives 2013 from 0, 5 from 5 and 20 from
  // 8. The separators are not compared, and what follows the tenth character is ignored.
  const int y = digits(start, 0, 4), m = digits(start, 5, 2), d = digits(start, 8, 2);
  if (!is_date(y, m, d)) return {};
  return {y, m, d};
}

std::string xStatCFE(double type, const std::string& series, double number) {
  return xcall("statcfe", cfe_request(type, series, number));
}

std::string xEnviosCFE(double type, const std::string& series, double number) {
  return xcall("envios", cfe_request(type, series, number));
}

std::string xStatRep(const std::string& date, const std::string& sequence) {
  return xcall("statrep", el("FechaResumen", values::alltrim(date)) + el("Secuencia", values::alltrim(sequence)) +
                              el("IdEmisor", "0"));
}

std::string xRespRep(const std::string& receiver) { return xcall("resprep", el("IdReceptor", receiver)); }

// Series and number go out as the fixed values A and 0; the caller chooses only the tax id, the
// type and the two dates.
std::string xDiaCFE(const std::string& rut, double type, const std::string& from, const std::string& to) {
  return xcall("diacfe", el("RUCEmisor", rut) + el("TipoCFE", whole(type)) + el("Serie", "A") + el("Nro", "0") +
                             el("FechaDesde", values::alltrim(from)) + el("FechaHasta", values::alltrim(to)));
}

// The same date is written as both ends of the range, so the request covers a single day.
std::string exchange_rate_envelope(const std::string& date) {
  const std::string d = xml_escape(date);
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:cot=\"Cotiza\">\n"
         "<soapenv:Header/><soapenv:Body><cot:wsbcucotizaciones.Execute>"
         "<cot:Entrada><cot:Moneda><cot:item>2225</cot:item></cot:Moneda><cot:FechaDesde>" +
         d + "</cot:FechaDesde><cot:FechaHasta>" + d +
         "</cot:FechaHasta><cot:Grupo>?</cot:Grupo></cot:Entrada>"
         "</cot:wsbcucotizaciones.Execute></soapenv:Body></soapenv:Envelope>";
}

// A missing host, no reply and a reply without a readable rate all give 0, so a caller must not
// take 0 for a rate.
double xgetCot(const std::string& date, const std::string&) {
  std::unique_ptr<soap::Client> client = make_client();
  if (!client) {
    qv_msgw(kNoClient);
    return -1;
  }
  const WebServiceSettings& s = ws_settings();
  if (s.bank_host.empty()) {
    qv_msgw("Falta el servidor de cotizaciones (bank_host)");
    return 0;
  }
  const soap::Answer answer = client->post(https_address(s.bank_host, 443, s.bank_path),
                                           "Cotizaaction/AWSBCUCOTIZACIONES.Execute", exchange_rate_envelope(date));
  if (!answer.received) {
    qv_msgw("No hubo respuesta del servicio de cotizaciones: " + answer.error);
    return 0;
  }
  const std::string rate = values::alltrim(getvalue(gettoken(answer.body, "TCC", 1)));
  double value = 0;
  const auto [end, error] = std::from_chars(rate.data(), rate.data() + rate.size(), value);
  // from_chars skips no leading blanks, hence the trimming above, and reads a point as the decimal
  // sign whatever the locale. Only the start has to be a number: "39.125 x" gives 39.125. The
  // empty text left by a missing TCC element is an error here.
  if (error != std::errc() || end == rate.data()) {
    qv_msgw("El servicio de cotizaciones no dio cotización para " + date);
    return 0;
  }
  return value;
}
