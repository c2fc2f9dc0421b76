// The signing class of the fiscal library: the issuer's certificate and private key, and
// the enveloped XML-DSig signature of CFE elements. One instance is the open certificate
// of the process.
//
// Texts are UTF-8. Every failure shows a message box (Spanish) and gives an empty result:
// nothing unsigned is ever returned as signed.
#pragma once

#include <string>

#include "platform/pki/key.h"

class xCryptoUtils {
 public:
  std::string errmsg;              // never set: the methods report through message boxes
  bool includebase64cert = false;  // set by SignXML; the certificate is always written
  std::string issuername;          // issuer's name, RFC 2253 form, UTF-8
  std::string issuerserial;        // serial number, decimal
  std::string x509certificate;     // the certificate's DER in Base64
  pki::Key publickey;
  std::string privkfile;  // the .pfx file of the private key
  pki::Key privatekey;
  std::string _rut;       // the holder's tax id: "RUC" and 12 digits, or "RUC"
  std::string _base;      // the certificate's base path, lower case
  std::string _notafter;  // end of validity, "YYYY-MM-DDTHH:MM:SSZ"

  // Loads the certificate file (base path + ".pem") and the private key of base path +
  // ".pfx", opened with the password (an empty password opens it with the base path); checks
  // the validity times against the program's clock and that the key belongs to the
  // certificate. Returns the tax id, or the empty text after a message box. The password
  // is not kept.
  std::string FindCertificate(const std::string& file, std::string password);

  // The document without TAB, carriage return, apostrophe, circumflex, grave and acute
  // accents, each element of tag carrying an enveloped signature; whatever stood between
  // two elements is dropped. certificate_flag 1 sets includebase64cert.
  std::string SignXML(const std::string& document, const std::string& tag, int certificate_flag);

  // One element (start tag to end tag) with its start tag replaced by the CFE namespace's,
  // its complementary data encrypted when it is a marked test document, in canonical form
  // and with an enveloped signature as its last child.
  std::string SignTag2(const std::string& element, const std::string& tag);

  // The SOAP 1.1 envelope of a request: the content inside the action's operation element
  // (as escaped text for the documents "sobre", "reporte" and "estado"), the body signed
  // under WS-Security with this certificate. The action is compared in lower case; an
  // action of no request gives the empty text.
  std::string SignSoap(const std::string& content, const std::string& action);

 private:
  std::string fail(const std::string& message);
};
