/*
 * Drives xml::Writer through whole documents, to a string or to a file, and checks the exact text
 * and the error codes. A document is opened, elements are started and ended in nested order, and
 * Close() finishes it. Each operation returns false on failure and leaves a code and a text until
 * the next operation. BufferContent() shows what has been written so far and stays readable after
 * Close().
 */
#include "platform/xml/writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/xml/xml_testing.h"
#include "tests/support/work_dir.h"

using xml::Writer;
namespace err = xml::writer_error;

namespace {

TEST(XmlWriter, LaysElementsOutInLinesWithTabsAndNeverShortensAnEmptyOne) {
  Writer w;
  ASSERT_TRUE(w.OpenToString());
  // A document opened to a string gets no declaration by itself, so it is written here as raw
  // text; Open() on a file adds one.
  EXPECT_TRUE(w.WriteRawText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  EXPECT_TRUE(w.WriteStartElement("CFE"));
  EXPECT_TRUE(w.WriteAttribute("version", "1.0"));
  EXPECT_TRUE(w.WriteAttribute("xmlns", "http://example.org/cfe"));
  EXPECT_TRUE(w.WriteStartElement("Encabezado"));
  EXPECT_TRUE(w.WriteElement("TipoCFE", "101"));
  EXPECT_TRUE(w.WriteElement("Vacio", ""));
  EXPECT_TRUE(w.WriteEndElement());
  // Raw text goes in exactly as given: it is not indented to the current depth, and it has to
  // bring its own line ends.
  EXPECT_TRUE(w.WriteRawText("<Nested>\r\n\t<X>1</X>\r\n</Nested>\r\n"));
  EXPECT_TRUE(w.WriteEndElement());
  EXPECT_EQ(w.Depth(), 0);
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(w.ResultingString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<CFE version=\"1.0\" xmlns=\"http://example.org/cfe\">\r\n"
            "\t<Encabezado>\r\n"
            "\t\t<TipoCFE>101</TipoCFE>\r\n"
            "\t\t<Vacio></Vacio>\r\n"
            "\t</Encabezado>\r\n"
            "<Nested>\r\n\t<X>1</X>\r\n</Nested>\r\n"
            "</CFE>\r\n");
  EXPECT_EQ(w.BufferContent(), w.ResultingString());
}

TEST(XmlWriter, EscapesTextAndAttributesSoAnIndependentReaderGetsThemBackUnchanged) {
  testing_support::WorkDir dir;
  const std::string file = (dir / "out.xml").string();
  Writer w;
  ASSERT_TRUE(w.Open(file));
  EXPECT_TRUE(w.WriteStartElement("doc"));
  // A parser turns a bare tab or line break in an attribute into a blank, and a bare CR LF in text
  // into LF. That both come back unchanged from the reader shows that they were written as
  // character references.
  EXPECT_TRUE(w.WriteAttribute("a", "x<y & \"q\" > 'z'\ttab\nline"));
  EXPECT_TRUE(w.WriteElement("t", "1 < 2 && 3 > 2 ]]> 5 € ñ"));
  EXPECT_TRUE(w.WriteStartElement("u"));
  EXPECT_TRUE(w.WriteText("cr\r\nlf"));
  EXPECT_TRUE(w.WriteEndElement());
  EXPECT_TRUE(w.Close());
  // The greater-than sign is escaped too, because the sequence ]]> may not stand in element text.
  EXPECT_NE(w.BufferContent().find("<t>1 &lt; 2 &amp;&amp; 3 &gt; 2 ]]&gt; 5 € ñ</t>"), std::string::npos);
  // The blanks listed for doc are the writer's own line ends and tabs between the elements, with
  // CR LF read as LF.
  EXPECT_EQ(xml_testing::dump_with_expat(file),
            "doc a='x<y & \"q\" > \\'z\\'\\ttab\\nline' '\\n\\t\\n\\t\\n'\n"
            "\tt  '1 < 2 && 3 > 2 ]]> 5 € ñ'\n"
            "\tu  'cr\\r\\nlf'\n");
}

TEST(XmlWriter, RefusesWhatWouldMakeTheDocumentIllFormedAndWritesNothingForIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    bool (*op)(Writer&);
    int code;
  };
  const Case cases[] = {
      {"a control character in a text",
       [](Writer& w) {
         // The literal is split because \x01b would be read as the single character 0x1B.
         return w.WriteText(
             "a\x01"
             "b");
       },
       err::kBadCharacter},
      {"a NUL in a value", [](Writer& w) { return w.WriteElement("v", std::string("a\0b", 3)); }, err::kBadCharacter},
      {"malformed UTF-8", [](Writer& w) { return w.WriteText("caf\xE9"); }, err::kBadCharacter},
      {"a control character in raw text", [](Writer& w) { return w.WriteRawText("\x1b[0m"); }, err::kBadCharacter},
      {"a control character in an attribute", [](Writer& w) { return w.WriteAttribute("a", "\x07"); },
       err::kBadCharacter},
      {"an element name with a blank", [](Writer& w) { return w.WriteStartElement("a b"); }, err::kBadName},
      {"an empty element name", [](Writer& w) { return w.WriteElement("", "x"); }, err::kBadName},
      {"an element name with markup", [](Writer& w) { return w.WriteStartElement("a><b"); }, err::kBadName},
      {"an attribute name with a quote", [](Writer& w) { return w.WriteAttribute("a\"", "x"); }, err::kBadName},
  };
  for (const Case& c : cases) {
    Writer w;
    ASSERT_TRUE(w.OpenToString());
    // The start tag of root is still open for attributes here, so the attribute cases fail for
    // their name or value and not for coming too late.
    ASSERT_TRUE(w.WriteStartElement("root"));
    const std::string before = w.BufferContent();
    EXPECT_FALSE(c.op(w)) << c.what;
    EXPECT_EQ(w.ErrorCode(), c.code) << c.what;
    EXPECT_FALSE(w.ErrorText().empty()) << c.what;
    EXPECT_EQ(w.BufferContent(), before) << c.what;
    // A refused operation does not spoil the document: writing goes on from the same place.
    EXPECT_TRUE(w.WriteText("ok")) << c.what;
    EXPECT_EQ(w.ErrorCode(), err::kNone) << "the next operation clears the error after " << c.what;
  }
}

TEST(XmlWriter, RefusesOperationsOutOfOrder) {
  Writer w;
  EXPECT_FALSE(w.WriteStartElement("a"));
  EXPECT_EQ(w.ErrorCode(), err::kNotOpen);
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.ErrorCode(), err::kNotOpen);

  ASSERT_TRUE(w.OpenToString());
  EXPECT_FALSE(w.WriteEndElement());
  EXPECT_EQ(w.ErrorCode(), err::kNoElement);
  EXPECT_FALSE(w.WriteAttribute("a", "1"));
  EXPECT_EQ(w.ErrorCode(), err::kNoElement);
  ASSERT_TRUE(w.WriteStartElement("a"));
  ASSERT_TRUE(w.WriteText("x"));
  // The text before has completed the start tag, so there is no place left for an attribute.
  EXPECT_FALSE(w.WriteAttribute("late", "1"));
  EXPECT_EQ(w.ErrorCode(), err::kAttributeTooLate);
  // None of the refused calls has left a trace in the text.
  EXPECT_EQ(w.BufferContent(), "<a>x");
}

TEST(XmlWriter, CloseEndsTheElementsStillOpenAndKeepsTheText) {
  Writer w;
  ASSERT_TRUE(w.OpenToString());
  ASSERT_TRUE(w.WriteStartElement("a"));
  ASSERT_TRUE(w.WriteStartElement("b"));
  // Ends the inner element first. b has no child elements, so its end tag stays on the same line;
  // that of a goes on a line of its own.
  EXPECT_TRUE(w.Close());
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(w.BufferContent(), "<a>\r\n\t<b></b>\r\n</a>\r\n");
  EXPECT_FALSE(w.WriteText("after"));
  EXPECT_EQ(w.ErrorCode(), err::kNotOpen);
}

TEST(XmlWriter, ADocumentInAFileStartsWithTheDeclarationAndReplacesTheFile) {
  testing_support::WorkDir dir;
  // Much longer than the new document, so any remains of the old file would show up behind it.
  dir.write("old.xml", std::string(1000, 'x'));
  Writer w;
  ASSERT_TRUE(w.Open((dir / "old.xml").string()));
  ASSERT_TRUE(w.WriteElement("a", "1"));
  ASSERT_TRUE(w.Close());
  EXPECT_EQ(dir.read("old.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>1</a>\r\n");
}

TEST(XmlWriter, ReportsAFileThatCannotBeCreatedOrWritten) {
  testing_support::WorkDir dir;
  Writer w;
  EXPECT_FALSE(w.Open((dir / "no such dir" / "a.xml").string()));
  EXPECT_EQ(w.ErrorCode(), err::kIo);
  EXPECT_NE(w.ErrorText().find("no such dir"), std::string::npos) << w.ErrorText();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_FALSE(w.WriteStartElement("a"));

  // On Linux this device can be opened, but writing to it fails as on a full disk, which reaches
  // the error path of the writes and not that of Open().
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(w.Open("/dev/full"));
  // The result is not checked, because buffering decides whether the failure shows here or later.
  // By the next write it must be reported, and Close() must report it again.
  w.WriteElement("a", std::string(100000, 'x'));  // more than the stream buffers
  EXPECT_FALSE(w.WriteElement("b", "y"));
  EXPECT_EQ(w.ErrorCode(), err::kIo);
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.ErrorCode(), err::kIo);
}

}  // namespace
