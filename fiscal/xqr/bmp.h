// A small writer of uncompressed 24-bit BMP images, which every image reader opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xqr {

// A black-and-white picture: pixels[y * width + x] is true for black, row 0 at the top.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<bool> pixels;
};

// The bytes of the BMP file of the picture.
std::string bmp_bytes(const Bitmap& picture);

}  // namespace xqr
