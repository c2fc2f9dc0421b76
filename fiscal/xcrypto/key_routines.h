// Key readers and the toolkit's error texts, for the application's programs. The readers
// answer an empty key on failure and show nothing, except GetRSAKeyValueFromCert.
#pragma once

#include <string>

#include "platform/pki/key.h"

pki::Key rsaReadPrivateKey(const std::string& file, const std::string& password);
pki::Key rsaReadPublicKey(const std::string& file);
pki::Key rsaReadPrivateKeyInfo(const std::string& file);
pki::Key rsaGetPublicKeyFromCert(const std::string& file);

// "<RSAKeyValue>...</RSAKeyValue>" of the certificate's public key; when the certificate
// cannot be read, the message box "Cannot read certificate file '<file>'" and the empty text.
std::string GetRSAKeyValueFromCert(const std::string& file);

// The toolkit's message for its last failure, at most 511 characters.
std::string pkiGetLastError();
// The message of an error code, at most 127 characters.
std::string pkiErrorLookup(int code);
