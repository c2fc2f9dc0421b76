/*
 * Loads an issuer's certificate with its private key and puts enveloped signatures on XML
 * elements. FindCertificate must succeed first, for it fills the key, issuer, serial number and
 * certificate that SignTag2 uses. SignXML cleans a whole document and passes its elements one by
 * one to SignTag2, which rebuilds the start tag, encrypts where required, canonicalizes, digests
 * and signs; the order matters, since the signature must cover the text in its final form. When
 * one element fails, SignXML drops what it had already signed.
 */
#include "fiscal/xcrypto/xcryptoutils.h"

#include <filesystem>

#include "fiscal/xcrypto/conversions.h"
#include "fiscal/xcrypto/decpki.h"
#include "fiscal/xcrypto/message.h"
#include "fiscal/xcrypto/namespaces.h"
#include "fiscal/xcrypto/routines.h"
#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xcrypto/xtriple.h"
#include "platform/pki/certificate.h"
#include "platform/pki/digest.h"
#include "platform/values/text.h"
#include "platform/xml/canonical.h"

namespace {

bool ends_in_pem(const std::string& file) {
  return file.size() >= 3 && values::lower(file.substr(file.size() - 3)) == "pem";
}

// The text without TAB, CR, apostrophe, circumflex, grave accent and acute accent (U+00B4).
std::string strip(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t' || c == '\r' || c == '\'' || c == '^' || c == '`') continue;
    // The acute accent is the two bytes C2 B4. C2 also starts other characters, such as the degree
    // sign C2 B0, so both bytes are tested and dropped together.
    if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xB4') {
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// True iff the element is a marked test document whose complementary data go encrypted:
// an e-invoice "FCREJ A" numbered 1 or 3, or an e-ticket "FCDOJ A" numbered 2 or 4.
bool marked_test_document(const std::string& element) {
  // For "FCREJ A 0000003" the kind is the first seven characters, position 7 is skipped and the
  // digits from position 8 give 3, so the answer is true. Missing or unreadable digits make stol
  // throw, and the document counts as unmarked.
  const std::string info = getvalue(gettoken(element, "InfoAdicionalDoc", 1));
  if (info.size() < 5 || info[4] != 'J') return false;
  const std::string kind = info.substr(0, 7);
  const std::string digits = info.size() > 8 ? info.substr(8, 7) : std::string();
  long number = 0;
  try {
    number = std::stol(digits);
  } catch (...) {
    return false;
  }
  return (kind == "FCREJ A" && (number == 1 || number == 3)) || (kind == "FCDOJ A" && (number == 2 || number == 4));
}

// These bytes are signed as they stand, so they must already be canonical: explicit end tags, no
// white space between elements, and the namespaces that SignTag2 declares on the enclosing
// element. A different spelling, such as a self-closed tag, would break verification.
std::string signed_info(const std::string& digest) {
  const std::string dsig = ns::kDsig;
  return "<SignedInfo xmlns=\"" + dsig + "\" xmlns:xsd=\"" + ns::kXsd + "\" xmlns:xsi=\"" + ns::kXsi + "\">" +
         "<CanonicalizationMethod Algorithm=\"" + ns::kC14n + "\"></CanonicalizationMethod>" +
         "<SignatureMethod Algorithm=\"" + dsig + "rsa-sha1\"></SignatureMethod>" + "<Reference URI=\"\">" +
         "<Transforms><Transform Algorithm=\"" + dsig + "enveloped-signature\"></Transform></Transforms>" +
         "<DigestMethod Algorithm=\"" + dsig + "sha1\"></DigestMethod>" + "<DigestValue>" + digest + "</DigestValue>" +
         "</Reference></SignedInfo>";
}

}  // namespace

std::string xCryptoUtils::fail(const std::string& message) {
  xcrypto_message(message);
  return {};
}

std::string xCryptoUtils::FindCertificate(const std::string& file, std::string password) {
  // Wipes the password copy on each way out of the method, early returns included; the derived
  // .pfx password below gets the same treatment.
  struct Wipe {
    std::string& secret;
    ~Wipe() { pki::cleanse(secret); }
  } wipe_password{password};
  // Cleared first, so that a load that fails leaves no private key and SignTag2 refuses to sign.
  privatekey = {};
  publickey = {};

  const std::string certificate = toolkit::X509_ReadStringFromFile(file);
  if (certificate.empty()) return fail("No pudo leerse el Archivo de Certificado '" + file + "'");
  const std::string serial = toolkit::X509_CertSerialNumber(file, toolkit::kSerialDecimal);
  if (serial.empty()) return fail("No pudo leerse el archivo de certificado '" + file + "'");
  const std::string issuer = toolkit::X509_QueryCert(file, "issuerName", toolkit::kQueryLatin1);
  const std::string subject = toolkit::X509_QueryCert(file, "subjectName", toolkit::kQueryLatin1);
  const std::string not_before = toolkit::X509_QueryCert(file, "notBefore", toolkit::kQueryLatin1);
  const std::string not_after = toolkit::X509_QueryCert(file, "notAfter", toolkit::kQueryLatin1);

  const std::string now = iso_datestring();
  if (now < not_before) {
    return fail("Este Certificado recién será válido a partir de " + not_before);
  }
  if (now > not_after) return fail("Este Certificado caducó en " + not_after);

  const bool pem = ends_in_pem(file);
  _base = values::lower(pem ? file.substr(0, file.size() - 4) : values::alltrim(file));
  std::string pfx_password = password.empty() ? _base : xencripta(password);
  struct Wipe wipe_pfx_password {
    pfx_password
  };

  if (pem) {
    // The name as given: file names are case-sensitive here, only the password is not.
    privkfile = file.substr(0, file.size() - 4) + ".pfx";
    if (!std::filesystem::exists(privkfile)) {
      return fail("No se encuentra Archivo de Clave Privada '" + privkfile + "'");
    }
  } else {
    privkfile.clear();
  }
  pki::Key key = privkfile.empty() ? pki::Key() : toolkit::RSA_ReadPrivateKeyFromPFX(privkfile, pfx_password);
  if (key.empty()) return fail("No es válida la contraseña");
  const pki::Key certificate_key = toolkit::RSA_GetPublicKeyFromCert(file);
  // RSA_KeyMatch gives 0 for a matching pair. The private key is stored in the object only after
  // this test.
  if (toolkit::RSA_KeyMatch(key, certificate_key) != 0) {
    return fail("La Clave Privada de '" + privkfile + "' no corresponde al Certificado '" + file + "'");
  }
  privatekey = key;

  _notafter = not_after;
  issuername = issuer;
  issuerserial = serial;
  x509certificate = certificate;
  // A subject with "=RUC123456789012" gives "RUC123456789012": one step past the equals sign, then
  // 3 letters and 12 digits. Without it the result is "RUC" and not empty, because xCrypCreate
  // takes an empty text as failure.
  const std::size_t ruc = subject.find("=RUC");
  _rut = ruc == std::string::npos ? "RUC" : subject.substr(ruc + 1, 15);
  publickey = certificate_key;
  return _rut;
}

std::string xCryptoUtils::SignXML(const std::string& document, const std::string& tag, int certificate_flag) {
  if (!valid_utf8(document)) return fail("El documento a firmar no es un texto UTF-8 válido");
  const std::string text = strip(document);
  if (certificate_flag == 1) includebase64cert = true;

  auto span = find_element(text, tag);
  if (!span) return fail("El documento no contiene ningún elemento " + tag + " para firmar");
  std::string out = text.substr(0, span->begin);
  std::size_t last_end = 0;
  // The search goes on in text, not in out, so added signatures do not shift the positions. It
  // resumes at the end of the last element, so one nested in another of the same name is not
  // signed by itself.
  for (; span; span = find_element(text, tag, span->end)) {
    const std::string signed_element = SignTag2(text.substr(span->begin, span->end - span->begin), tag);
    if (signed_element.empty()) return {};
    out += signed_element;
    last_end = span->end;
  }
  out += text.substr(last_end);
  return out;
}

std::string xCryptoUtils::SignTag2(const std::string& element, const std::string& tag) {
  if (privatekey.empty()) return fail("No hay un Certificado abierto para firmar");
  if (!valid_utf8(element)) return fail("El documento a firmar no es un texto UTF-8 válido");
  const std::size_t start_end = element.find('>');
  if (start_end == std::string::npos) return fail("No pudo firmarse el elemento " + tag);
  const std::string old_start = element.substr(0, start_end + 1);
  // Attributes of the old start tag are not carried over; a tag with a version gets 1.0, whatever
  // its value was.
  std::string start =
      "<" + tag + " xmlns=\"" + ns::kCfe + "\" xmlns:xsd=\"" + ns::kXsd + "\" xmlns:xsi=\"" + ns::kXsi + "\"";
  if (old_start.find("version=") != std::string::npos) start += " version=\"1.0\"";
  start += ">";
  std::string text = start + element.substr(start_end + 1);

  if (marked_test_document(text)) {
    if (!std::filesystem::exists(authority_certificate())) {
      return fail("No se encuentra el Certificado de DGI '" + authority_certificate() + "'");
    }
    auto encrypted = xtriple_checked(text);
    if (!encrypted) {
      return fail("No pudieron cifrarse los datos fiscales complementarios: " + toolkit::PKI_LastError());
    }
    text = std::move(*encrypted);
  }

  // The same canonical text is digested and returned, so taking the signature out again, as the
  // enveloped-signature transform does, gives back the digested bytes.
  const xml::Canonical canonical = xml::canonicalize(text);
  if (!canonical) return fail("No pudo firmarse el elemento " + tag + ": " + canonical.error);
  const std::string& body = canonical.text;

  const std::string info = signed_info(toolkit::CNV_B64StrFromBytes(toolkit::HASH_Bytes(body)));
  std::string block;
  // The padded block must be as long as the key's modulus: 256 bytes for a 2048-bit key, or 344
  // characters in Base64. RSA_RawPrivate then works on it in place.
  const int length = toolkit::RSA_KeyBytes(privatekey);
  if (toolkit::RSA_EncodeMsg(block, length, info, toolkit::kEncodeForSignature) != 0 ||
      toolkit::RSA_RawPrivate(block, privatekey) != 0) {
    return fail("No pudo firmarse el elemento " + tag + ": " + toolkit::PKI_LastError());
  }
  const std::string signature = std::string("<Signature xmlns=\"") + ns::kDsig + "\">" + info + "<SignatureValue>" +
                                toolkit::CNV_B64StrFromBytes(block) + "</SignatureValue>" + "<KeyInfo><X509Data>" +
                                "<X509IssuerSerial><X509IssuerName>" + xml_escape(issuername) +
                                "</X509IssuerName><X509SerialNumber>" + issuerserial + "</X509SerialNumber>" +
                                "</X509IssuerSerial>" + "<X509Certificate>" + x509certificate + "</X509Certificate>" +
                                "</X509Data></KeyInfo></Signature>";
  // Canonical end tags have no blanks, so a plain search finds them. The last one is the element's
  // own, even when another of the same name is nested, and the signature becomes its last child.
  const std::size_t last_end = body.rfind("</" + tag + ">");
  if (last_end == std::string::npos) return fail("No pudo firmarse el elemento " + tag);
  return body.substr(0, last_end) + signature + body.substr(last_end);
}
