/*
 * Checks a set of procedures that write one XML document at a time through writer state shared by
 * the whole process. XmlStart opens the output, the element calls raise and lower a nesting level,
 * and XmlEnd closes the file. They answer 0 when done, 1 when output is in the wrong state for the
 * call, and 2 when the call is refused or writing fails. Some tests read the file back through
 * expat to check what a parser sees.
 */
#include "runtime/qvform/core/xml_procedures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/xml/xml_testing.h"
#include "tests/support/work_dir.h"

namespace {

class XmlProcedures : public ::testing::Test {
 protected:
  // The state outlives a test, so it is emptied on both sides; otherwise an open document or level
  // would carry over.
  void SetUp() override { xml_writer_vars().reset(); }
  void TearDown() override { xml_writer_vars().reset(); }
  int level() const { return xml_writer_vars() ? xml_writer_vars()->qv_xmllevel : 0; }
  std::string file(const char* name) const { return (dir_ / name).string(); }

  testing_support::WorkDir dir_;
};

TEST_F(XmlProcedures, ANormalDocumentIsWellFormedAndCarriesItsTextsUnchanged) {
  EXPECT_EQ(XmlStart(file("out.xml")), 0);
  EXPECT_EQ(XmlBeginElement("pedido"), 0);
  EXPECT_EQ(XmlAtt("cliente", "Smith & \"Hijos\" <S.A.>"), 0);
  EXPECT_EQ(XmlValue("total", "1 < 2 & 3 > 2 €"), 0);
  EXPECT_EQ(XmlBeginElement("nota"), 0);
  EXPECT_EQ(XmlText("a<b>&c"), 0);
  // XmlRaw writes its argument as text too: the parser returns the tags as characters, not as an
  // element.
  EXPECT_EQ(XmlRaw("<i>not markup</i>"), 0);
  EXPECT_EQ(XmlEndElement(), 0);
  EXPECT_EQ(XmlBeginElement("vacio"), 0);
  EXPECT_EQ(XmlEndElement(), 0);
  // XmlValue opens and closes its own element, so only pedido is still open.
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(XmlEndElement(), 0);
  EXPECT_EQ(XmlEnd(), 0);
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(xml_testing::dump_with_expat(file("out.xml")),
            "pedido cliente='Smith & \"Hijos\" <S.A.>' '\\n\\t\\n\\t\\n\\t\\n'\n"
            "\ttotal  '1 < 2 & 3 > 2 €'\n"
            "\tnota  'a<b>&c<i>not markup</i>'\n"
            "\tvacio  ''\n");
  // An empty element is written with separate start and end tags.
  EXPECT_EQ(dir_.read("out.xml").find("<vacio/>"), std::string::npos);
}

TEST_F(XmlProcedures, BeforeTheFirstStartEveryProcedureFindsOutputClosedAtLevelZero) {
  EXPECT_EQ(XmlBeginElement("a"), 1);
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(XmlEndElement(), 2);  // the level is tested first
  EXPECT_EQ(XmlValue("a", "1"), 2);
  EXPECT_EQ(XmlText("t"), 2);
  EXPECT_EQ(XmlRaw("t"), 2);
  EXPECT_EQ(XmlAtt("a", "1"), 2);
  EXPECT_EQ(XmlEnd(), 1);
  // Failed calls do not create the shared state; only then does level() fall back to 0.
  EXPECT_FALSE(xml_writer_vars().has_value());
}

TEST_F(XmlProcedures, MisusesAnswerInTheOrderOfTheirChecks) {
  EXPECT_EQ(XmlStart(file("a.xml")), 0);
  // A second start is refused before its file is opened, so b.xml never appears and a.xml stays
  // the current output.
  EXPECT_EQ(XmlStart(file("b.xml")), 1);
  EXPECT_FALSE(std::filesystem::exists(file("b.xml")));
  EXPECT_EQ(XmlValue("a", "1"), 2);  // no element open yet
  EXPECT_EQ(XmlText("t"), 2);
  EXPECT_EQ(XmlAtt("a", "1"), 2);
  EXPECT_EQ(XmlEndElement(), 2);
  EXPECT_EQ(XmlBeginElement("root"), 0);
  EXPECT_EQ(XmlText("x"), 0);
  EXPECT_EQ(XmlAtt("late", "1"), 2);  // the element has content already
  EXPECT_EQ(XmlBeginElement("bad name"), 2);
  // The refused element did not raise the level, so root is still the one to close.
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(XmlEnd(), 0);
  EXPECT_EQ(XmlEnd(), 1);
  EXPECT_EQ(XmlBeginElement("after"), 1);
  EXPECT_EQ(dir_.read("a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>x</root>\r\n");
}

TEST_F(XmlProcedures, ATextThatXmlCannotCarryIsRefusedAndNothingOfItIsWritten) {
  ASSERT_EQ(XmlStart(file("c.xml")), 0);
  ASSERT_EQ(XmlBeginElement("r"), 0);
  EXPECT_EQ(XmlText("bell\x07"), 2);
  EXPECT_EQ(XmlRaw("esc\x1b"), 2);
  EXPECT_EQ(XmlValue("v", std::string("nul\0", 4)), 2);
  // No content has been accepted yet, so it is the character that gets this attribute refused, not
  // a late position.
  EXPECT_EQ(XmlAtt("a", "\x01"), 2);
  EXPECT_EQ(XmlText("fine"), 0);
  EXPECT_EQ(XmlEnd(), 0);
  // The refused value left no empty v element behind.
  EXPECT_EQ(xml_testing::dump_with_expat(file("c.xml")), "r  'fine'\n");
}

TEST_F(XmlProcedures, EndClosesTheElementsLeftOpenAndTheNextDocumentStartsAtLevelZero) {
  ASSERT_EQ(XmlStart(file("d.xml")), 0);
  ASSERT_EQ(XmlBeginElement("a"), 0);
  ASSERT_EQ(XmlBeginElement("b"), 0);
  // Two elements are still open; XmlEnd closes both and the file parses.
  EXPECT_EQ(XmlEnd(), 0);
  EXPECT_EQ(xml_testing::dump_with_expat(file("d.xml")), "a  '\\n\\t\\n'\n\tb  ''\n");
  EXPECT_EQ(XmlStart(file("e.xml")), 0);
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(XmlValue("v", "1"), 2);
  EXPECT_EQ(XmlEnd(), 0);
}

TEST_F(XmlProcedures, AFileThatCannotBeWrittenAnswers2AndLeavesOutputClosed) {
  EXPECT_EQ(XmlStart(file("no such dir/x.xml")), 2);
  EXPECT_FALSE(xml_writer_vars()->qv_xmloutputstarted);
  EXPECT_EQ(XmlBeginElement("a"), 1);
  EXPECT_EQ(XmlEnd(), 1);

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(XmlStart("/dev/full"), 0);
  ASSERT_EQ(XmlBeginElement("a"), 0);
  // /dev/full opens normally but fails on writing. Short texts may wait in a buffer, so a long one
  // forces the failure out; the check is made on the call after it.
  XmlText(std::string(100000, 'x'));
  EXPECT_EQ(XmlText("y"), 2);
  EXPECT_EQ(XmlEnd(), 2);
  // Output counts as closed even when XmlEnd reports the failure, so a new document can be
  // started.
  EXPECT_FALSE(xml_writer_vars()->qv_xmloutputstarted);
}

TEST_F(XmlProcedures, StartMakesANewWriterWhenTheCallerDroppedIt) {
  ASSERT_EQ(XmlStart(file("f.xml")), 0);
  ASSERT_EQ(XmlEnd(), 0);
  const auto first = xml_writer_vars()->qv_xmlwrt;
  EXPECT_EQ(XmlStart(file("g.xml")), 0);
  // The writer is kept after XmlEnd and reused for the next document.
  EXPECT_EQ(xml_writer_vars()->qv_xmlwrt, first);
  ASSERT_EQ(XmlEnd(), 0);
  // With the writer gone XmlEnd answers 1 instead of using a null pointer, and the next start
  // creates another.
  xml_writer_vars()->qv_xmlwrt = nullptr;
  EXPECT_EQ(XmlEnd(), 1);
  EXPECT_EQ(XmlStart(file("h.xml")), 0);
  EXPECT_NE(xml_writer_vars()->qv_xmlwrt, nullptr);
  EXPECT_EQ(XmlEnd(), 0);
}

}  // namespace
