// A small catalogue for the base class's tests, and what they share: a temporary file and
// the progress lines shown while a test runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/xsdtclasses/objindex.h"
#include "startup/ground/messages.h"

namespace test_sdt {

// Doc writes every kind of member; Head is its member object, Line the item of its runs.
inline constexpr const char* kClasses =
    "class\tDoc\tDoc\turn:test\tD1\n"
    "\tversion\ttext\n\tsignature\ttext\n\tname\ttext\n\tamount\tnumber\n\tprice\tnumber\n"
    "\tcode\ttext\n\twhen\ttext\n\thead\tobject\tHead\n\tlines\tcollection\n"
    "\ttags\tcollection\n\tnotes\tcollection\n\thidden\ttext\n"
    "class\tHead\tHeadOwn\t-\tH1\n\tcode\ttext\n"
    "class\tLine\tLineOwn\t-\tL1\n\tqty\tnumber\n\tnote\ttext\n";
inline constexpr const char* kRows =
    "D1\tversion\tversion\t0\t-\t-\t0\n"
    "D1\tsignature\tSignature\t0\t-\t-\t0\n"
    "D1\tname\tName\t0\t-\t-\t0\n"
    "D1\tamount\tAmount\t0\t-\t-\t0\n"
    "D1\tprice\tPrice\t0\t-\t-\t1\n"
    "D1\tcode\tCode\t0\t-\t-\t1\n"
    "D1\twhen\tWhen\t0\t-\t-\t0\n"
    "D1\thead\tHead\t0\t-\t-\t0\n"
    "D1\tlines\tLine\t1\tLine\tLine\t0\n"
    "D1\ttags\tTags\t1\tTag\t-\t0\n"
    "D1\tnotes\tNotes\t1\tNote\tLine\t0\n"
    "D1\thidden\t-\t0\t-\t-\t0\n"
    "H1\tcode\tCode\t0\t-\t-\t0\n"
    "L1\tqty\tQty\t0\t-\t-\t1\n"
    "L1\tnote\tNote\t0\t-\t-\t0\n";

// Puts the small catalogue in place for the object's life, then the built-in one again.
struct TestCatalogue {
  TestCatalogue() { fiscal::_objidx = std::make_shared<const fiscal::xObjIndex>(kClasses, kRows); }
  ~TestCatalogue() { fiscal::_objidx.reset(); }
};

// Collects the progress lines shown while it exists.
struct ShownLines : messages::LineSink {
  std::vector<std::string> lines;
  ShownLines() { messages::set_log(this); }
  ~ShownLines() override { messages::set_log(nullptr); }
  void add_line(const std::string& text) override { lines.push_back(text); }
};

// A file with the text in a fresh temporary folder, removed with the object.
struct TempFile {
  std::filesystem::path dir;
  std::filesystem::path path;
  explicit TempFile(const std::string& text, const std::string& name = "doc.xml") {
    char pattern[] = "/tmp/qv_sdt_XXXXXX";
    dir = mkdtemp(pattern);
    path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TempFile() { std::filesystem::remove_all(dir); }
};

}  // namespace test_sdt
