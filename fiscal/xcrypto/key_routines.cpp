/*
 * Passes the application's key reads and error lookups straight to the toolkit, adding a message
 * box only where a certificate must yield its public key as XML.
 */
#include "fiscal/xcrypto/key_routines.h"

#include "fiscal/xcrypto/decpki.h"
#include "fiscal/xcrypto/message.h"

pki::Key rsaReadPrivateKey(const std::string& file, const std::string& password) {
  return toolkit::RSA_ReadEncPrivateKey(file, password);
}

pki::Key rsaReadPublicKey(const std::string& file) { return toolkit::RSA_ReadPublicKey(file); }

pki::Key rsaReadPrivateKeyInfo(const std::string& file) { return toolkit::RSA_ReadPrivateKeyInfo(file); }

pki::Key rsaGetPublicKeyFromCert(const std::string& file) { return toolkit::RSA_GetPublicKeyFromCert(file); }

std::string GetRSAKeyValueFromCert(const std::string& file) {
  const pki::Key key = toolkit::RSA_GetPublicKeyFromCert(file);
  if (key.empty()) {
    xcrypto_message("Cannot read certificate file '" + file + "'");
    return {};
  }
  return toolkit::RSA_ToXMLString(key);
}

// substr returns a shorter text whole and an empty one as empty, so 511 is only an upper bound.
std::string pkiGetLastError() { return toolkit::PKI_LastError().substr(0, 511); }

std::string pkiErrorLookup(int code) { return toolkit::PKI_ErrorLookup(code).substr(0, 127); }
