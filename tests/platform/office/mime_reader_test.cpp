// Reading received messages: decoded headers, the text in UTF-8, attachments decoded, the
// dates in local time, and what is refused.
#include "platform/office/mime_reader.h"

#include <gtest/gtest.h>

#include "platform/office/mail_codes.h"
#include "platform/office/spreadsheet_component.h"
#include "tests/platform/office/mail_samples.h"

namespace {

using office::kDone;
using office::ParsedMail;

// Reads a message that is expected to be accepted. A refusal is reported with its error text, but
// the test goes on with whatever parsed holds, because ASSERT cannot be used in a function that
// returns a value.
ParsedMail read(const std::string& raw) {
  ParsedMail parsed;
  std::string error;
  EXPECT_EQ(office::read_mail(raw, parsed, error), kDone) << error;
  return parsed;
}

// 2026-12-01 10:00:00 UTC, and five minutes later, as local calendar time.
values::DateTime utc(int hour, int minute) {
  // Both sides of a comparison go through local time, so the tests hold in any time zone. utc(10,
  // 5) adds 0 hours and 5 * 60 = 300 seconds to the base.
  return office::local_date_time(1796119200 + (hour - 10) * 3600 + minute * 60);
}

TEST(MimeReader, DecodesHeadersTextAndAttachments) {
  const ParsedMail parsed = read(testing_support::sample_message());
  const office::MailMessage& mail = parsed.mail;
  EXPECT_EQ(mail.from, "Júlia Pereira <julia@example.org>");
  EXPECT_EQ(mail.to, "ana@example.com, Bruno <bruno@example.com>");
  EXPECT_EQ(mail.cc, "María <maria@example.com>");
  EXPECT_EQ(mail.subject, "Pedido nº 1: café");
  // The part claims iso-8859-1, where bytes 96 and 80 are control characters; they are read as
  // windows-1252, which gives the dash and the euro sign. The two leading dots stay, as removing a
  // doubled dot belongs to the POP3 transfer. The last line has no CRLF because the one before a
  // boundary is part of the boundary.
  EXPECT_EQ(mail.text, "Hola Ana:\r\nel café llega mañana – con €.\r\n..con un punto delante");
  EXPECT_EQ(mail.date_sent, utc(10, 0));
  // Taken from the Received header, five minutes after Date.
  EXPECT_EQ(mail.date_received, utc(10, 5));
  // The HTML alternative is neither the text nor an attachment, so just the two files count.
  ASSERT_EQ(parsed.attachments.size(), 2u);
  EXPECT_EQ(parsed.attachments[0].name, "informe.pdf");
  EXPECT_EQ(parsed.attachments[0].bytes, "%PDF-1.4 ...");
  EXPECT_EQ(parsed.attachments[1].name, "informe 2026.txt");
  EXPECT_EQ(parsed.attachments[1].bytes, "contenido");
}

// Rows vary the charset, the transfer encoding and the kind of body. Bare LF becomes CRLF, HTML
// serves when there is no plain text, and an unknown charset does not refuse the message: its
// ASCII text passes as it is.
TEST(MimeReader, TextOfTheMessageByItsKind) {
  const struct {
    const char* name;
    std::string raw;
    std::string text;
  } cases[] = {
      {"plain only, LF line ends", "Subject: a\n\nuno\ndos\n", "uno\r\ndos\r\n"},
      {"UTF-8 in base64", "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\nw7FhbmQ=\r\n",
       "ñand"},
      {"windows-1252 8-bit", "Content-Type: text/plain; charset=windows-1252\r\n\r\n\x80 5\r\n", "€ 5\r\n"},
      {"HTML only", "Content-Type: text/html\r\n\r\n<html><style>p{}</style><p>Uno &amp; dos</p><p>tres&nbsp;&#233;</p>",
       "Uno & dos\r\ntres\u00a0é\r\n"},
      {"no body at all", "Subject: nada\r\n", ""},
      {"a charset nobody knows", "Content-Type: text/plain; charset=x-nada\r\n\r\nabc\r\n", "abc\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.raw).mail.text, c.text) << c.name;
}

TEST(MimeReader, AttachmentNamesAsTheSenderGaveThem) {
  const ParsedMail parsed = read(
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\ntexto\r\n"
      "--b\r\nContent-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename*=UTF-8''a%C3%B1o%202026.xlsx\r\n\r\nxx\r\n"
      "--b\r\nContent-Type: image/png\r\n\r\npng\r\n"
      "--b\r\nContent-Type: message/rfc822\r\n\r\nSubject: reenviado\r\n\r\ninterior\r\n"
      "--b--\r\n");
  EXPECT_EQ(parsed.mail.text, "texto");
  ASSERT_EQ(parsed.attachments.size(), 3u);
  // The filename* form is percent-decoded as UTF-8: %C3%B1 is one letter and %20 a blank.
  EXPECT_EQ(parsed.attachments[0].name, "año 2026.xlsx");
  // The image gives no name and gets a fixed one; the enclosed message is named after its own
  // subject, with ".eml" added.
  EXPECT_EQ(parsed.attachments[1].name, "attachment");
  EXPECT_EQ(parsed.attachments[2].name, "reenviado.eml");
  EXPECT_NE(parsed.attachments[2].bytes.find("interior"), std::string::npos);
}

TEST(MimeReader, HeadersLoseControlCharactersAndBadDatesAreEmpty) {
  const ParsedMail parsed = read("Subject: =?UTF-8?Q?uno=0D=0Adós?=\r\nDate: el martes\r\n\r\n");
  // CR and LF hidden in the encoded word become one blank each, hence two blanks; left in, they
  // would break the subject into lines.
  EXPECT_EQ(parsed.mail.subject, "uno  dós");
  EXPECT_TRUE(parsed.mail.date_sent.empty());
  EXPECT_TRUE(parsed.mail.date_received.empty());
  // The subject's bytes are not valid UTF-8 and are read as windows-1252, while the From below is
  // valid UTF-8 and stays so.
  EXPECT_EQ(read("Subject: caf\xe9 \x80\r\nFrom: Jos\xc3\xa9 <jose@example.org>\r\n\r\n").mail.subject, "café €")
      << "8-bit headers without a charset";
  EXPECT_EQ(read("From: Jos\xc3\xa9 <jose@example.org>\r\n\r\n").mail.from, "José <jose@example.org>");
}

TEST(MimeReader, PartsDeeperThanTheBoundAreLeftOut) {
  // Wraps a text in depth multiparts inside the outermost one: nested(1) has boundaries b0 and b1,
  // with the text under b1. No boundary is closed, so the text keeps its final CRLF.
  const auto nested = [](int depth) {
    std::string raw = "Content-Type: multipart/mixed; boundary=b0\r\n\r\n";
    for (int i = 1; i <= depth; ++i)
      raw += "--b" + std::to_string(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\r\n\r\n";
    return raw + "--b" + std::to_string(depth) + "\r\nContent-Type: text/plain\r\n\r\nfondo\r\n";
  };
  EXPECT_EQ(read(nested(office::kMaxMimeDepth - 1)).mail.text, "fondo\r\n");
  // Too deep a part is left out without refusing the message: read() still expects kDone and just
  // the text is empty.
  EXPECT_EQ(read(nested(office::kMaxMimeDepth + 1)).mail.text, "");
  std::string words = "Subject: tipos\r\n\r\n";
  // Names the types more often than kMaxMimeSections allows parts, but in a plain body, where they
  // must not count.
  for (int i = 0; i <= office::kMaxMimeSections; ++i) words += "multipart/mixed message/rfc822\r\n";
  EXPECT_EQ(read(words).mail.subject, "tipos") << "the names in a text are no parts";
}

TEST(MimeReader, RefusesWhatIsNoMessageOrTooLarge) {
  std::string many = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  // With the outer header this makes one multipart more than kMaxMimeSections. All share the
  // boundary b, so the message stays simple to build.
  for (int i = 0; i < office::kMaxMimeSections; ++i) many += "--b\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  // Rows that contain NUL give the length to std::string, 10 and 16 bytes, because a plain literal
  // would end at the first NUL and test something else.
  const struct {
    const char* name;
    std::string raw;
    int code;
  } cases[] = {
      {"empty", "", office::kMailBadMessage},
      {"text without a header", "hola, esto no es un mensaje\r\n", office::kMailBadMessage},
      {"a body first", "\r\nSubject: x\r\n", office::kMailBadMessage},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), office::kMailBadMessage},
      {"NUL in the header", std::string("Subject: a\0b\r\n\r\n", 16), office::kMailBadMessage},
      {"header over its bound", "X-Relleno: " + std::string(office::kMaxHeaderBytes, 'x') + "\r\n\r\n",
       office::kMailTooLarge},
      {"too many parts that hold parts", many, office::kMailTooLarge},
  };
  for (const auto& c : cases) {
    ParsedMail parsed;
    std::string error;
    EXPECT_EQ(office::read_mail(c.raw, parsed, error), c.code) << c.name;
    // A refusal has to come with a text as well as a code.
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
