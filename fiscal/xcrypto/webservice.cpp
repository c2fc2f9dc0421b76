/*
 * Keeps the one open certificate of the process and uses it to sign texts and to call the tax
 * authority's services. xCrypCreate must succeed before xCryptoSign or xcall can give a result;
 * both check the expiry first and close an expired certificate. A call looks its action up in
 * kOperations, signs the envelope, makes a client, finds the address, posts, and has take_answer
 * cut the wanted element out of the reply; the first step that fails ends it with the empty text.
 * xmakecert stands apart: it turns a .pfx into certificate files without touching the open
 * certificate.
 */
#include "fiscal/xcrypto/webservice.h"

#include <libxml/tree.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "fiscal/xcrypto/message.h"
#include "fiscal/xcrypto/routines.h"
#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/ws_settings.h"
#include "fiscal/xsdtclasses/objindex.h"
#include "platform/desktop/files.h"
#include "platform/pki/certificate.h"
#include "platform/pki/encoding.h"
#include "platform/values/text.h"
#include "platform/xml/parse.h"
#include "startup/ground/messages.h"

namespace {

constexpr char kNoClient[] = "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices";
constexpr char kExpired[] = "Este Certificado caducó en ";

enum class Service { efactura, queries };

struct Operation {
  std::string_view action;
  Service service;
  std::string_view soap_action;  // after the service namespace
  std::string_view answer;       // the element taken from the answer
};

// Actions must be in lower case, because xcall lowers the requested one before an exact
// comparison. The size must equal the number of rows: a larger one would leave blank entries,
// which an empty action would match.
constexpr std::array<Operation, 9> kOperations = {{
    {"sobre", Service::efactura, "action/AWS_EFACTURA.EFACRECEPCIONSOBRE", "xmlData"},
    {"reporte", Service::efactura, "action/AWS_EFACTURA.EFACRECEPCIONREPORTE", "xmlData"},
    {"estado", Service::efactura, "action/AWS_EFACTURA.EFACCONSULTARESTADOENVIO", "xmlData"},
    {"ruc", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTARRUCEMISORES", "Rucemisoresmail"},
    {"statcfe", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE", "Ackconsultaestadocfe"},
    {"statrep", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE",
     "Ackconsultaenviosreporte"},
    {"resprep", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE", "Ackrepdiario"},
    {"diacfe", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS", "Ackconsultaecferecibidos"},
    {"envios", Service::queries, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSCFE", "Ackconsultaenvioscfe"},
}};

bool ends_with(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         values::iequals(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// The base path of a certificate file: without ".pem" when it ends so.
std::string base_of(const std::string& file) {
  return ends_with(file, ".pem") ? file.substr(0, file.size() - 4) : file;
}

// Ends the open certificate when it has expired, with its message; true while it is valid.
bool still_valid() {
  // The caller must have checked that a certificate is open. Both times are ISO texts of fixed
  // width, so comparing them as text compares the times; the exact second of _notafter already
  // counts as expired. The message is built before xCrypClose, which destroys the object holding
  // _notafter.
  auto& open = _xcryptopub();
  if (iso_datestring() < open->_notafter) return true;
  xcrypto_message(kExpired + open->_notafter);
  xCrypClose();
  return false;
}

// The text of the first element of that local name, decoded as a parser decodes it.
std::optional<std::string> element_text(xmlNode* node, std::string_view name) {
  // Goes depth first, so the first match in document order wins. node->name carries no prefix, so
  // soap:Fault is found as Fault.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (name == reinterpret_cast<const char*>(node->name)) {
      xmlChar* content = xmlNodeGetContent(node);
      std::string text = content ? reinterpret_cast<const char*>(content) : "";
      xmlFree(content);
      return text;
    }
    if (auto inner = element_text(node->children, name)) return inner;
  }
  return std::nullopt;
}

// The answer's element of the operation, or the empty text with a progress line saying why.
std::string take_answer(const Operation& op, const soap::Answer& answer) {
  if (!answer.received) {
    qv_msgw("No hubo respuesta del servicio: " + answer.error);
    return "";
  }
  xml::ParseResult parsed = xml::parse(answer.body, "la respuesta del servicio");
  xmlNode* root = parsed ? xmlDocGetRootElement(parsed.document.get()) : nullptr;
  if (root) {
    // A SOAP 1.1 fault normally comes with HTTP status 500, so it is looked for before the status
    // test; otherwise only the number would be shown. Without a faultstring the whole text of the
    // Fault serves as the reason.
    if (auto fault = element_text(root, "Fault")) {
      const auto why = element_text(root, "faultstring");
      qv_msgw("El servicio respondió con un error: " + values::alltrim(why ? *why : *fault));
      return "";
    }
  }
  if (answer.status != 200) {
    qv_msgw("El servicio respondió con el estado HTTP " + std::to_string(answer.status));
    return "";
  }
  // Tested after the status, so that an HTML error page is reported by its HTTP status rather than
  // as bad XML.
  if (!root) {
    qv_msgw("La respuesta del servicio no es XML: " + parsed.error);
    return "";
  }
  if (op.service == Service::efactura) {
    // The acknowledgement, exactly as the authority wrote it inside its xmlData.
    const auto text = element_text(root, op.answer);
    if (!text) {
      qv_msgw("La respuesta del servicio no trae el elemento " + std::string(op.answer));
      return "";
    }
    // The parser has already turned the entities of the inner document into markup, and it is not
    // escaped again: the caller gets the acknowledgement as nested XML.
    return "<xmlData>" + *text + "</xmlData>";
  }
  // Cut from the raw body, so the bytes stay as received. Unlike element_text, gettoken matches
  // the tag as written, prefix included.
  std::string taken = gettoken(answer.body, op.answer, 1);
  if (taken.empty()) qv_msgw("La respuesta del servicio no trae el elemento " + std::string(op.answer));
  return taken;
}

// The address of the operation, or the empty text with a progress line naming the setting
// that is missing.
std::string address_of(const Operation& op) {
  const WebServiceSettings& s = ws_settings();
  if (op.service == Service::efactura) {
    // Marker files choose the environment at each call: _dgihomologacion.txt wins over
    // _dgiprueba.txt, and with neither the production address is used. The query service ignores
    // both.
    const bool certification = desktop::file_exists("_dgihomologacion.txt");
    if (!certification && desktop::file_exists("_dgiprueba.txt")) {
      if (s.default_endpoint.empty()) qv_msgw("Falta la dirección del servicio de prueba (default_endpoint)");
      return s.default_endpoint;
    }
    if (s.authority_host.empty()) {
      qv_msgw("Falta el servidor de la DGI (authority_host)");
      return "";
    }
    return certification ? https_address(s.authority_host, s.certification_port, s.certification_path)
                         : https_address(s.authority_host, s.production_port, s.production_path);
  }
  if (s.authority_host.empty()) {
    qv_msgw("Falta el servidor de la DGI (authority_host)");
    return "";
  }
  return https_address(s.authority_host, s.queries_port, s.queries_path);
}

}  // namespace

std::unique_ptr<xCryptoUtils>& _xcryptopub() {
  static std::unique_ptr<xCryptoUtils> open;
  return open;
}

std::string xCrypCreate(const std::string& file, const std::string& password) {
  // Paths are compared without regard to case, but the file is opened by the name given:
  // on this system a folder's name has one case only.
  const std::string name = values::alltrim(file);
  const std::string secret = values::alltrim(password);
  auto& open = _xcryptopub();
  std::string rut;
  // With the same base path the loaded certificate is used again. Otherwise the old one is
  // destroyed before the new one is read, so a failed load leaves no certificate open.
  if (open && values::iequals(open->_base, base_of(name))) {
    rut = open->_rut;
  } else {
    open = std::make_unique<xCryptoUtils>();
    rut = open->FindCertificate(name, secret);
  }
  if (rut.empty()) {
    open.reset();
    return "";
  }
  return open->x509certificate;
}

std::string xCryptoSign(int mode, const std::string& xml, const std::string& tag, int certificate_flag) {
  if (!_xcryptopub() || !still_valid()) return "";
  return mode == 2 ? _xcryptopub()->SignTag2(xml, tag) : _xcryptopub()->SignXML(xml, tag, certificate_flag);
}

int xCrypClose() {
  _xcryptopub().reset();
  return 0;
}

int xmakecert(const std::string& name, const std::string& password) {
  // The files are written beside the .pfx under the name in lower case; the .pfx itself is
  // found whatever the case of its name.
  const std::filesystem::path given(values::alltrim(name));
  // For "certs/Acme.PFX" the stem becomes "acme" and the base "certs/acme", so the output is
  // certs/acme.cer and certs/acme.pem; the folder keeps its case.
  std::string stem = values::lower(given.filename().string());
  if (ends_with(stem, ".pfx")) stem.resize(stem.size() - 4);
  const std::string base = (given.parent_path() / stem).string();
  const auto pfx = desktop::find_file(base + ".pfx");
  if (!pfx) return -1;
  const auto opened = pki::read_pkcs12(pfx->string(), password);
  if (!opened || !opened->certificate) return 0;
  const std::string der = opened->certificate->der();
  if (!writefilefromstring(base + ".cer", der)) return 0;
  const std::string b64 = pki::base64_encode(der);
  std::string pem = "-----BEGIN CERTIFICATE-----\n";
  // PEM bodies are broken into lines of 64 characters: 132 characters give lines of 64, 64 and 4.
  for (std::size_t at = 0; at < b64.size(); at += 64) pem += b64.substr(at, 64) + "\n";
  pem += "-----END CERTIFICATE-----\n";
  return writefilefromstring(base + ".pem", pem) ? 1 : 0;
}

int xBye() {
  xCrypClose();
  fiscal::_objidx.reset();
  return 0;
}

std::string xcall(const std::string& action, const std::string& content) {
  if (!_xcryptopub() || !still_valid()) return "";
  const std::string wanted = values::lower(action);
  const Operation* op = nullptr;
  for (const Operation& o : kOperations)
    if (o.action == wanted) op = &o;
  if (!op) return "";
  const std::string envelope = _xcryptopub()->SignSoap(content, wanted);
  if (envelope.empty()) return "";
  std::unique_ptr<soap::Client> client = make_client();
  if (!client) {
    qv_msgw(kNoClient);
    return "";
  }
  const std::string url = address_of(*op);
  if (url.empty()) return "";
  const soap::Answer answer =
      client->post(url, ws_settings().service_namespace + std::string(op->soap_action), envelope);
  return take_answer(*op, answer);
}

int xHayWS() {
  // The client is dropped at once and nothing is posted, so 1 does not tell whether the service
  // can be reached.
  if (make_client()) return 1;
  qv_msgw(kNoClient);
  return 0;
}
