// Answers that try to reach outside the document, blow up in memory or stop short are
// refused, and the object stays as it was.
#include <gtest/gtest.h>

#include "fiscal/xsdtclasses/xsdt.h"
#include "tests/fiscal/xsdtclasses/test_catalogue.h"

namespace {

using fiscal::xsdt;
using test_sdt::TempFile;

// The value goes in unescaped, which lets the cases below pass entity references such as &x;
// through it.
std::string ack_sobre(const std::string& estado) {
  return "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><NomArch>Sob.xml</NomArch></Caratula>"
         "<Detalle><Estado>" +
         estado + "</Estado></Detalle></ACKSobre>";
}

TEST(BadInput, HostileOrBrokenAnswersAreRefusedAndChangeNothing) {
  // The file's content is a marker: if an entity were resolved and echoed, "top secret" would turn
  // up in a shown line.
  TempFile secret("top secret", "secret.txt");
  // In the entity bomb a is 10 characters and each of the eight entities after it repeats the
  // previous one ten times, so &i; would grow to 1,000,000,000 characters. The truncated case
  // stops at character 90, just after </NomArch>.
  const std::pair<const char*, std::string> cases[] = {
      {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE ACKSobre [<!ENTITY x SYSTEM \"file://" +
                              secret.path.string() + "\">]>\n" + ack_sobre("&x;")},
      {"external DTD", "<!DOCTYPE ACKSobre SYSTEM \"file://" + secret.path.string() + "\">\n" + ack_sobre("BS")},
      {"billion laughs",
       "<!DOCTYPE ACKSobre [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
       "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>" +
           ack_sobre("&i;")},
      {"truncated", ack_sobre("AS").substr(0, 90)},
      {"empty file", ""},
  };
  // Declared outside the loop, so it gathers one line from each refused answer and the count can
  // be compared with the number of cases.
  test_sdt::ShownLines shown;
  for (const auto& [name, text] : cases) {
    TempFile file(text);
    auto ack = xsdt::create("dgiACKSobredefType");
    ack->object("detalle")->set("estado", "kept");
    EXPECT_EQ(ack->FromXml(file.path), fiscal::ReadResult::not_read) << name;
    EXPECT_EQ(ack->object("detalle")->text("estado"), "kept") << name;
    // The truncated answer holds a complete NomArch, so an empty value here shows that nothing is
    // stored before the whole text has parsed.
    EXPECT_EQ(ack->object("caratula")->text("nomarch"), "") << name;
  }
  EXPECT_EQ(shown.lines.size(), std::size(cases));
  for (const auto& line : shown.lines) EXPECT_EQ(line.find("top secret"), std::string::npos) << line;
}

// The reader takes documents up to its size limit whole; a text of 50 MB is one member.
TEST(BadInput, AHugeTextNodeIsReadWhole) {
  const std::string huge(50 * 1024 * 1024, 'x');
  TempFile file(ack_sobre(huge));
  auto ack = xsdt::create("dgiACKSobredefType");
  ASSERT_EQ(ack->FromXml(file.path), fiscal::ReadResult::read);
  // Comparing sizes, here 52,428,800 bytes, keeps a failure from printing the whole text.
  EXPECT_EQ(ack->object("detalle")->text("estado").size(), huge.size());
  EXPECT_EQ(ack->object("caratula")->text("nomarch"), "Sob.xml");
}

}  // namespace
