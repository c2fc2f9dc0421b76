// The SOAP envelope of a request to the tax authority, its body signed under WS-Security
// with the open certificate.
#include <array>
#include <string_view>

#include "fiscal/xcrypto/namespaces.h"
#include "fiscal/xcrypto/ws_settings.h"
#include "fiscal/xcrypto/xcryptoutils.h"
#include "platform/pki/digest.h"
#include "platform/pki/encoding.h"
#include "platform/values/text.h"

namespace {

constexpr char kSoap[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char kUtility[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr char kSecext[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr char kX509v3[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
constexpr char kBase64Binary[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
constexpr char kExcC14n[] = "http://www.w3.org/2001/10/xml-exc-c14n#";

// One request kind: the action name callers give, the operation element that goes into the Body,
// and the element put around the content.
struct Action {
  std::string_view name;
  std::string_view operation;
  std::string_view wrapper;  // empty: the document wrappers dgi:Datain and dgi:xmlData
};

// Names must be in lower case, since SignSoap lowers the wanted action before comparing. An empty
// wrapper also decides that the content is escaped and carried as text, so it is more than a
// missing name.
constexpr std::array<Action, 9> kActions = {{
    {"sobre", "dgi:WS_eFactura.EFACRECEPCIONSOBRE", ""},
    {"reporte", "dgi:WS_eFactura.EFACRECEPCIONREPORTE", ""},
    {"estado", "dgi:WS_eFactura.EFACCONSULTARESTADOENVIO", ""},
    {"ruc", "dgi:WS_eFactura_Consultas.EFACCONSULTARRUCEMISORES", "dgi:Consultarucemisores"},
    {"statcfe", "dgi:WS_eFactura_Consultas.EFACCONSULTARESTADOCFE", "dgi:Cfeid"},
    {"envios", "dgi:WS_eFactura_Consultas.EFACCONSULTARENVIOSCFE", "dgi:Cfeid"},
    {"statrep", "dgi:WS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE", "dgi:Consultaenviosreporte"},
    {"resprep", "dgi:WS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE", "dgi:Consultarespuestareporte"},
    {"diacfe", "dgi:WS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS", "dgi:Consultacferecibidos"},
}};

// The search resumes after the inserted text, so a replacement that contains from is not found
// again: in "a&b" the "&" at 1 becomes "&amp;" and the search goes on at 6. from must not be
// empty, or the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string element(std::string_view name, std::string_view content) {
  return "<" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
}

}  // namespace

// Works from the inside out: the content is wrapped, the Body digested, the digest placed in
// SignedInfo, and that text signed. The members privatekey and x509certificate must be a matching
// pair, as the receiver checks the signature with the certificate sent. An unknown action gives
// the empty text.
std::string xCryptoUtils::SignSoap(const std::string& content, const std::string& action) {
  const std::string wanted = values::lower(action);
  const Action* row = nullptr;
  for (const Action& a : kActions)
    if (a.name == wanted) row = &a;
  if (!row) return "";
  const std::string& service = ws_settings().service_namespace;

  // The document goes as text: "&" first, so that the references made for ">" and "<"
  // stay as they are written.
  const bool document = row->wrapper.empty();
  // A document "<a>" travels as "&lt;a&gt;". Query content stays as it is, because it is already
  // markup whose values the query routines escaped.
  const std::string carried =
      document ? replace_all(replace_all(replace_all(content, "&", "&amp;"), ">", "&gt;"), "<", "&lt;") : content;
  const std::string inner =
      document ? element("dgi:Datain", element("dgi:xmlData", carried)) : element(row->wrapper, carried);
  // The Reference below names no transform, so a verifier digests the Body in inclusive canonical
  // form. The text is therefore written in that form already: it declares every namespace in
  // scope, including those of the Envelope, sorted by prefix and ahead of the u:Id attribute.
  // Changing their order or adding a declaration only to the Envelope would break the digest.
  const std::string body = std::string("<s:Body xmlns=\"") + ns::kDsig + "\" xmlns:dgi=\"" + service + "\" xmlns:s=\"" +
                           kSoap + "\" xmlns:u=\"" + kUtility + "\" xmlns:xsd=\"" + ns::kXsd + "\" xmlns:xsi=\"" +
                           ns::kXsi + "\" u:Id=\"TheBody\">" + element(row->operation, inner) + "</s:Body>";

  const std::string digest = pki::base64_encode(pki::sha1(body));
  // Written as exclusive canonicalization would output it: with its own xmlns and with empty
  // elements as start and end tags, not in the short form. The URI must stay equal to the Body's
  // u:Id.
  const std::string signed_info =
      std::string("<SignedInfo xmlns=\"") + ns::kDsig + "\"><CanonicalizationMethod Algorithm=\"" + kExcC14n +
      "\"></CanonicalizationMethod><SignatureMethod Algorithm=\"" + ns::kDsig +
      "rsa-sha1\"></SignatureMethod><Reference URI=\"#TheBody\"><DigestMethod "
      "Algorithm=\"" +
      ns::kDsig + "sha1\"></DigestMethod><DigestValue>" + digest + "</DigestValue></Reference></SignedInfo>";
  // The signature covers the Body only through the digest in signed_info, so that string must go
  // into the envelope unchanged.
  const std::optional<std::string> signature = pki::rsa_sign_sha1(privatekey, signed_info);
  if (!signature) return fail("No se pudo firmar la solicitud al servicio.");

  const std::string lines[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<s:Envelope xmlns:dgi=\"" + service + "\" xmlns:s=\"" + kSoap + "\" xmlns:u=\"" + kUtility + "\">",
      std::string("<s:Header><o:Security s:mustUnderstand=\"1\" xmlns:o=\"") + kSecext + "\">",
      std::string("<o:BinarySecurityToken u:Id=\"TheX509Certificate\" ValueType=\"") + kX509v3 + "\" EncodingType=\"" +
          kBase64Binary + "\">" + x509certificate + "</o:BinarySecurityToken>",
      std::string("<Signature xmlns=\"") + ns::kDsig + "\">" + signed_info,
      "<SignatureValue>" + pki::base64_encode(*signature) + "</SignatureValue>",
      std::string("<KeyInfo><o:SecurityTokenReference><o:Reference ValueType=\"") + kX509v3 +
          "\" URI=\"#TheX509Certificate\"/>",
      "</o:SecurityTokenReference></KeyInfo></Signature>",
      "</o:Security></s:Header>",
      body,  // UTF-8 as digested: the bytes posted are the bytes signed
      "</s:Envelope>",
  };
  std::string envelope;
  // Line breaks fall only between entries, outside both the Body and SignedInfo, so they alter
  // neither digest nor signature. None precedes the XML declaration, which has to come first.
  for (const std::string& line : lines) envelope += (envelope.empty() ? "" : "\n") + line;
  return envelope;
}
