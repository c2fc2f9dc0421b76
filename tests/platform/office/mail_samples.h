// Messages as senders' programs write them, for the tests of the receiving side.
#pragma once

#include <string>

namespace testing_support {

// A message with encoded words in its headers, a plain and an HTML alternative in Latin-1,
// and two attachments: "informe.pdf" (bytes "%PDF-1.4 ...") and one named name.
inline std::string sample_message(const std::string& name = "informe 2026.txt", const std::string& id = "1") {
  return "Received: from mx.example.org by pop.example.org; Tue, 1 Dec 2026 10:05:00 +0000\r\n"
         "From: =?UTF-8?B?SsO6bGlhIFBlcmVpcmE=?= <julia@example.org>\r\n"
         "To: ana@example.com, \"Bruno\" <bruno@example.com>\r\n"
         "Cc: =?ISO-8859-1?Q?Mar=EDa?= <maria@example.com>\r\n"
         "Subject: =?ISO-8859-1?Q?Pedido_n=BA_" + id + ":_caf=E9?=\r\n"
         "Date: Tue, 1 Dec 2026 10:00:00 +0000\r\n"
         "MIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
         "\r\n"
         "--outer\r\n"
         "Content-Type: multipart/alternative; boundary=\"inner\"\r\n"
         "\r\n"
         "--inner\r\n"
         "Content-Type: text/plain; charset=iso-8859-1\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n"
         "\r\n"
         "Hola Ana:\r\n"
         "el caf=E9 llega ma=F1ana =96 con =80.\r\n"
         "..con un punto delante\r\n"
         "--inner\r\n"
         "Content-Type: text/html; charset=iso-8859-1\r\n"
         "\r\n"
         "<p>Hola Ana:</p><p>HTML</p>\r\n"
         "--inner--\r\n"
         "--outer\r\n"
         "Content-Type: application/pdf; name=\"informe.pdf\"\r\n"
         "Content-Disposition: attachment; filename=\"informe.pdf\"\r\n"
         "Content-Transfer-Encoding: base64\r\n"
         "\r\n"
         "JVBERi0xLjQgLi4u\r\n"
         "--outer\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n"
         "Content-Disposition: attachment; filename=\"" + name + "\"\r\n"
         "\r\n"
         "contenido\r\n"
         "--outer--\r\n";
}

// A plain message of one line of text.
inline std::string plain_message(const std::string& subject) {
  return "From: julia@example.org\r\nTo: ana@example.com\r\nSubject: " + subject +
         "\r\nDate: Wed, 2 Dec 2026 08:30:00 +0000\r\n\r\n" + subject + "\r\n";
}

}  // namespace testing_support
