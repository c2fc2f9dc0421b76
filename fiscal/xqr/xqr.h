// The QR code and the digest value that the printed form of a CFE carries.
#pragma once

#include <string>

namespace xqr {

// How the QR image is made: error correction, pixels a module, blank modules around.
struct QrSettings {
  char level = 'M';  // 'L', 'M', 'Q' or 'H'
  int pixels_per_module = 3;
  int margin_modules = 4;
};
QrSettings& qr_settings();

}  // namespace xqr

// Writes the QR code of the text (8-bit mode over its UTF-8 bytes) as a BMP image at the
// destination, whatever extension it has; written aside and renamed into place. 1 when
// this call wrote the file, else 0 with a progress line that says why.
int xQRBitMap(const std::string& text, const std::string& destination);

// The digest value of the CFE of that type, series and number in the signed document text,
// exactly as its signature carries it; empty text when there is none. The CFE is found by
// its identifying elements as the signing leaves them: "<TipoCFE>" with the type right-
// aligned in three characters, "<Serie>" with the series without blanks around it, "<Nro>"
// with the nearest whole number, each element followed by a line feed.
std::string xGetHash(const std::string& text, double type, const std::string& series, double number);
