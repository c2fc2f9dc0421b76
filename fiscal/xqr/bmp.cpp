/*
 * Builds a BMP file in memory: a 54-byte header block, then the pixel rows from the bottom one up.
 * Numbers are written byte by byte, lowest byte first, so the result does not depend on the
 * machine's byte order. The picture must hold width * height pixels.
 */
#include "fiscal/xqr/bmp.h"

namespace xqr {

namespace {

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

}  // namespace

std::string bmp_bytes(const Bitmap& picture) {
  // Three bytes a pixel, rounded up to a multiple of 4 as BMP requires: width 5 gives (15 + 3) / 4
  // * 4 = 16.
  const uint32_t row_bytes = (static_cast<uint32_t>(picture.width) * 3 + 3) / 4 * 4;
  const uint32_t data_bytes = row_bytes * static_cast<uint32_t>(picture.height);
  constexpr uint32_t kHeaders = 14 + 40;
  std::string out;
  out.reserve(kHeaders + data_bytes);
  // File header.
  out += "BM";
  put32(out, kHeaders + data_bytes);
  put32(out, 0);
  put32(out, kHeaders);
  // Information header: bottom-up rows, 24 bits a pixel, no compression, 72 dots an inch.
  put32(out, 40);
  put32(out, static_cast<uint32_t>(picture.width));
  put32(out, static_cast<uint32_t>(picture.height));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, data_bytes);
  // Pixels per metre, across and then down: 72 / 0.0254 is about 2835.
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < picture.width; ++x) {
      char level = picture.pixels[static_cast<size_t>(y) * picture.width + x] ? '\0' : '\xff';
      out.append(3, level);
    }
    // Zeros up to the row size; at width 5, 15 bytes are written and 1 is added.
    out.append(start + row_bytes - out.size(), '\0');
  }
  return out;
}

}  // namespace xqr
