// xQRBitMap: the QR code of a text as a BMP image, over libqrencode.
#include <qrencode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fiscal/xqr/bmp.h"
#include "fiscal/xqr/xqr.h"
#include "startup/ground/messages.h"

namespace xqr {

// One settings object for the whole process, handed out by reference; a change takes effect at the
// next xQRBitMap call.
QrSettings& qr_settings() {
  static QrSettings settings;
  return settings;
}

namespace {

// Any other character, lower-case letters included, gives level M.
QRecLevel level_of(char level) {
  switch (level) {
    case 'L': return QR_ECLEVEL_L;
    case 'Q': return QR_ECLEVEL_Q;
    case 'H': return QR_ECLEVEL_H;
    default: return QR_ECLEVEL_M;
  }
}

// The code is allocated by libqrencode and has to be released by its own function, not by delete.
struct CodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

}  // namespace xqr

int xQRBitMap(const std::string& text, const std::string& destination) {
  using namespace xqr;
  const QrSettings& settings = qr_settings();
  // Version 0 lets the library pick the smallest symbol that holds the data at this level; the
  // result is null when it cannot encode it.
  std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeData(
      static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, level_of(settings.level)));
  if (!code) {
    qv_msgw("No se pudo generar el codigo QR del texto (" + std::to_string(text.size()) + " bytes).");
    return 0;
  }
  const int scale = settings.pixels_per_module > 0 ? settings.pixels_per_module : 1;
  const int margin = settings.margin_modules > 0 ? settings.margin_modules : 0;
  // The margin counts on both sides: 29 modules with a margin of 4 make 37, and at 3 pixels a
  // module the image is 111 pixels wide.
  const int modules = code->width + 2 * margin;
  Bitmap picture{modules * scale, modules * scale, {}};
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, false);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a module's byte tells dark from light; the other bits describe its
      // role in the symbol.
      if (!(code->data[y * code->width + x] & 1)) continue;
      // Each dark module fills a scale by scale square: with margin 4 and scale 3, module 0 covers
      // pixels 12 to 14.
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          picture.pixels[static_cast<size_t>((y + margin) * scale + dy) * picture.width + (x + margin) * scale + dx] =
              true;
    }
  const std::string bytes = bmp_bytes(picture);

  // Written beside the destination and renamed into place, so that the destination holds
  // either its old content or the whole new image.
  std::string aside = destination + ".qrXXXXXX";
  // mkstemp replaces the X characters in place, so it needs a writable, null-terminated copy of
  // the name.
  std::unique_ptr<char[]> name(new char[aside.size() + 1]);
  std::copy(aside.begin(), aside.end(), name.get());
  name[aside.size()] = '\0';
  int fd = mkstemp(name.get());
  if (fd < 0) {
    qv_msgw("No se pudo escribir la imagen QR en " + destination + ".");
    return 0;
  }
  FILE* file = fdopen(fd, "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered bytes may reach the disk only then, and a failure there must prevent the
  // rename.
  written = (file ? std::fclose(file) == 0 : false) && written;
  std::error_code error;
  if (written) std::filesystem::rename(name.get(), destination, error);
  if (!written || error) {
    std::filesystem::remove(name.get(), error);
    qv_msgw("No se pudo escribir la imagen QR en " + destination + ".");
    return 0;
  }
  return 1;
}
