// The open certificate of the process and the signed calls to the tax authority's services.
//
// Failures give the empty result with a message box (an expired certificate) or a progress
// line (no client, an unset host, a call that failed and why); nothing is thrown to the
// caller and no call waits past its time-outs.
#pragma once

#include <memory>
#include <string>

#include "fiscal/xcrypto/xcryptoutils.h"

// The open certificate, while one is open.
std::unique_ptr<xCryptoUtils>& _xcryptopub();

// Opens the certificate of the PEM file (with the .pfx of the same base path) and answers
// it in Base64, or the empty text. A certificate already open under the same base path (any
// case) stays without reading any file.
std::string xCrypCreate(const std::string& file, const std::string& password);
// The text signed by the open certificate: mode 2 one element (SignTag2), any other mode
// every element of tag (SignXML). Empty without an open certificate, and once it expired.
std::string xCryptoSign(int mode, const std::string& xml, const std::string& tag, int certificate_flag);
int xCrypClose();
// Writes name.cer (DER) and name.pem from name.pfx; -1 without the .pfx, 0 when a step failed,
// 1 when both were written.
int xmakecert(const std::string& name, const std::string& password);
// Releases the library's globals: the open certificate and the data-class metadata.
int xBye();
// The answer element of one operation of the e-invoice or query service, signed with the
// open certificate; the empty text when it cannot be had.
std::string xcall(const std::string& action, const std::string& content);
// 1 when the web-service client can be made, else 0 (with its progress line).
int xHayWS();
