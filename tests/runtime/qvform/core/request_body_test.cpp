/*
 * Checks that handing an XML writer to a request body closes the open element, closes the writer,
 * and adds the finished document as one piece, with markup characters escaped.
 */
#include "runtime/qvform/core/request_body.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadAndCloseXML, ClosesTheWriterAndAddsTheWholeDocumentToTheBody) {
  xml::Writer writer;
  ASSERT_TRUE(writer.OpenToString());
  ASSERT_TRUE(writer.WriteStartElement("Envelope"));
  ASSERT_TRUE(writer.WriteElement("Body", "x & y"));
  RecordingRequestBody body;
  LoadAndCloseXML(body, writer);
  EXPECT_FALSE(writer.IsOpen());
  ASSERT_EQ(body.added().size(), 1u);
  EXPECT_EQ(body.added()[0], "<Envelope>\r\n\t<Body>x &amp; y</Body>\r\n</Envelope>\r\n");
}

}  // namespace
