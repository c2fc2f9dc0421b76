// The QR image read back by zbarimg, and the digest value of one CFE of a signed text.
#include "fiscal/xqr/xqr.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char pattern[] = "/tmp/qv_xqr_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// What zbarimg decodes from the image, without its "QR-Code:" label.
std::string zbar(const std::filesystem::path& image) {
  std::string command = "zbarimg --quiet --raw -Sbinary '" + image.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) out.append(buffer.data(), n);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(QrBitmap, ZbarimgReadsBackTheExactText) {
  TempDir dir;
  const std::string texts[] = {
      "https://www.efactura.dgi.gub.uy/consultaQR/cfe?214844360018,101,A,1234,125.60,26/12/2026,"
      "Q2yzWq3M8w7LrN0cE5o1aQ==",
      "Ñandú ñ€ 日本",  // 8-bit mode over the UTF-8 bytes
  };
  int n = 0;
  for (const auto& text : texts) {
    auto image = dir.path / ("qr" + std::to_string(++n) + ".png");  // another extension: still a BMP
    ASSERT_EQ(xQRBitMap(text, image), 1);
    std::ifstream in(image, std::ios::binary);
    char magic[2];
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_EQ(zbar(image), text);
  }
  // No file is left beside the destination.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
}

TEST(QrBitmap, ModulesMarginAndFailuresFollowTheSettings) {
  TempDir dir;
  auto image = dir.path / "qr.bmp";
  ASSERT_EQ(xQRBitMap("A", image), 1);  // version 1: 21 modules and 4 blank on each side
  EXPECT_EQ(std::filesystem::file_size(image), 54u + (87 * 3 + 3) / 4 * 4 * 87);
  // A text beyond what a QR code holds, and a folder that cannot be written.
  EXPECT_EQ(xQRBitMap(std::string(8000, 'x'), dir.path / "big.bmp"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "big.bmp"));
  EXPECT_EQ(xQRBitMap("A", dir.path / "missing" / "qr.bmp"), 0);
  // An existing file stays as it was when nothing is written.
  EXPECT_EQ(xQRBitMap(std::string(8000, 'x'), image), 0);
  EXPECT_EQ(zbar(image), "A");
}

// A signed envelope as the signing leaves it: no tabs, no carriage returns.
std::string cfe(const std::string& type, const std::string& series, const std::string& number,
                const std::string& digest) {
  return "<CFE version=\"1.0\">\n<eTck>\n<Encabezado>\n<IdDoc>\n<TipoCFE>" + type + "</TipoCFE>\n<Serie>" + series +
         "</Serie>\n<Nro>" + number +
         "</Nro>\n</IdDoc>\n</Encabezado>\n</eTck>\n<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
         "<SignedInfo><Reference URI=\"\"><DigestValue>" +
         digest + "</DigestValue></Reference></SignedInfo></Signature>\n</CFE>\n";
}

TEST(GetHash, FindsTheDigestOfTheCfeWithThatTypeSeriesAndNumber) {
  const std::string envelope = "<EnvioCFE version=\"1.0\">\n<Caratula>\n</Caratula>\n" +
                               cfe("101", "A", "125", "Zmlyc3Q=") + cfe("101", "AB", "126", "c2Vjb25k+/==") +
                               cfe(" 11", "A", "7", "ZWxldmVu") + "</EnvioCFE>";
  struct Case {
    double type;
    const char* series;
    double number;
    const char* digest;
  };
  const Case cases[] = {
      {101, "A", 125, "Zmlyc3Q="}, {101, "  AB ", 125.6, "c2Vjb25k+/=="},  // blanks around the series; 125.6 is 126
      {11, "A", 7, "ZWxldmVu"},                                            // a two-digit type gets a blank before it
      {101, "A", 127, ""},         {102, "A", 125, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(xGetHash(envelope, c.type, c.series, c.number), c.digest) << c.series << " " << c.number;
  // Identifying elements with carriage returns or indentation are not found.
  std::string crlf = cfe("101", "A", "125", "x");
  crlf.replace(crlf.find("</TipoCFE>\n"), 11, "</TipoCFE>\r\n");
  EXPECT_EQ(xGetHash(crlf, 101, "A", 125), "");
  std::string indented = cfe("101", "A", "125", "x");
  indented.replace(indented.find("<Serie>"), 7, "\t<Serie>");
  EXPECT_EQ(xGetHash(indented, 101, "A", 125), "");
  EXPECT_EQ(xGetHash(cfe("101", "A", "125", "x").substr(0, 200), 101, "A", 125), "");  // cut short
}

}  // namespace
