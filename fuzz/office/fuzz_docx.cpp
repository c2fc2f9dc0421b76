// Feeds arbitrary bytes to the docx reader as a file; what it accepts is read as text,
// replaced in, respelled and saved by patching. Every outcome must be a document or an
// error text; nothing may crash, hang or unpack past the limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/office/docx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-docx-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  const std::string in = dir + "/in.docx", out = dir + "/out.docx";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  office::DocxDocument doc;
  std::string error;
  if (doc.open(in, error)) {
    const std::string text = doc.text();
    if (text.size() > 2) doc.replace(text.substr(1, 2), "Ññ", false, true);
    doc.respell([](const std::string& w) { return w.size() == 3 ? std::string("xyz") : std::string(); });
    doc.put("a\tb\vc", true);
    doc.save(out, error);
  }
  std::remove(out.c_str());
  return 0;
}
