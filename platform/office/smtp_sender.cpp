/*
 * Builds one plain-text mail with optional attachments and hands it to an SMTP server through
 * libcurl, or just tests that the account can connect and log in. Both public functions start from
 * session(), which yields a configured handle or a mail code saying why there is none. Sending
 * then fills the handle with envelope, headers and MIME tree, and nothing goes over the network
 * until curl_easy_perform. No state outlives a call, so each send or check uses a handle of its
 * own.
 */
#include "platform/office/smtp_sender.h"

#include <curl/curl.h>

#include <ctime>
#include <memory>
#include <random>

#include "platform/office/mail_codes.h"
#include "platform/office/mail_tls.h"

namespace office {
namespace {

// Lets one Owned alias free three kinds of libcurl object: the pointer's type picks the overload,
// so every early return releases what was built so far.
struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
template <class T>
using Owned = std::unique_ptr<T, CurlDeleter>;

// Answering the full byte count tells libcurl the data was consumed; a smaller number would abort
// the transfer with a write error. Without this callback libcurl would print the server's answers
// to standard output.
size_t ignore_answer(char*, size_t size, size_t count, void*) { return size * count; }

// Adds a copy of line to the list. On failure curl_slist_append leaves the old list intact, and
// list still owns it.
bool append(Owned<curl_slist>& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (!grown) return false;
  // The grown list normally has the same head as before, so ownership is dropped first; reset()
  // alone would free the very nodes it is about to keep.
  list.release();
  list.reset(grown);
  return true;
}

// The date as mail headers write it, in UTC and in English whatever the locale.
std::string mail_date(std::time_t now) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t{};
  gmtime_r(&now, &t);
  // Pads to two digits, for 0 to 99: 7 gives "07". The day of the month is written unpadded, so
  // time 0 reads "Thu, 1 Jan 1970 00:00:00 +0000".
  auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
  return std::string(days[t.tm_wday]) + ", " + std::to_string(t.tm_mday) + " " + months[t.tm_mon] + " " +
         std::to_string(t.tm_year + 1900) + " " + two(t.tm_hour) + ":" + two(t.tm_min) + ":" + two(t.tm_sec) +
         " +0000";
}

std::string message_id(const MailAddress& sender) {
  std::random_device random;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 24; ++i) id += hex[random() % 16];
  return "<" + id + sender.address.substr(sender.address.find('@')) + ">";
}

std::string address_list(const std::vector<MailAddress>& list) {
  std::string out;
  for (const MailAddress& a : list) out += (out.empty() ? "" : ", ") + header_address(a);
  return out;
}

// A handle on the account's server with the TLS rules and the login; null when libcurl
// refused one of them.
Owned<CURL> session(const SmtpAccount& account, int& code) {
  Owned<CURL> curl(curl_easy_init());
  // Covers the case where no handle could be made; later failures replace it with the code for
  // libcurl's own error.
  code = kMailFailed;
  if (!curl) return nullptr;
  CURLcode rc = apply_mail_tls(curl.get(), MailProtocol::kSmtp, account.url, account.timeout_seconds);
  if (rc == CURLE_OK && !account.user.empty()) {
    rc = curl_easy_setopt(curl.get(), CURLOPT_USERNAME, account.user.c_str());
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, account.password.c_str());
  }
  if (rc == CURLE_OK) rc = curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, ignore_answer);
  if (rc != CURLE_OK) {
    code = mail_code(rc);
    return nullptr;
  }
  code = kDone;
  return curl;
}

}  // namespace

int smtp_check(const SmtpAccount& account) {
  int code;
  Owned<CURL> curl = session(account, code);
  if (!curl) return code;
  // With no recipients and no body set, libcurl's SMTP exchange is a single command after the
  // login, and this option chooses which one.
  if (curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "NOOP") != CURLE_OK) return kMailFailed;
  return mail_code(curl_easy_perform(curl.get()));
}

int smtp_send(const SmtpAccount& account, const OutgoingMail& mail) {
  int code;
  // Declared before the lists and the MIME tree, so it is destroyed after them on every return.
  Owned<CURL> curl = session(account, code);
  if (!curl) return code;

  // All three groups share one envelope list; the headers below name only to and cc. An address
  // present in two groups is listed twice.
  Owned<curl_slist> recipients;
  for (const auto* list : {&mail.to, &mail.cc, &mail.bcc})
    for (const MailAddress& a : *list)
      if (!append(recipients, "<" + a.address + ">")) return kMailFailed;

  Owned<curl_slist> headers;
  bool built = append(headers, "From: " + header_address(account.sender)) &&
               append(headers, "Date: " + mail_date(std::time(nullptr))) &&
               append(headers, "Message-ID: " + message_id(account.sender)) &&
               append(headers, "Subject: " + header_text(mail.subject));
  if (built && !mail.to.empty()) built = append(headers, "To: " + address_list(mail.to));
  if (built && !mail.cc.empty()) built = append(headers, "Cc: " + address_list(mail.cc));
  if (!built) return kMailFailed;

  // Built after the headers but still before any connection, so a failure up to the perform call
  // sends nothing.
  Owned<curl_mime> mime(curl_mime_init(curl.get()));
  if (!mime) return kMailFailed;
  curl_mimepart* body = curl_mime_addpart(mime.get());
  // The text is copied with its explicit length. Quoted-printable keeps the lines short and in
  // ASCII, whatever UTF-8 the text holds.
  if (!body || curl_mime_data(body, mail.text.data(), mail.text.size()) != CURLE_OK ||
      curl_mime_type(body, "text/plain; charset=UTF-8") != CURLE_OK ||
      curl_mime_encoder(body, "quoted-printable") != CURLE_OK)
    return kMailFailed;
  // curl_mime_filedata fails at once for an unreadable file, hence the separate code. The contents
  // are read only during the transfer, so the file must stay in place until then.
  for (const std::string& path : mail.attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    if (!part) return kMailFailed;
    if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) return kMailBadAttachment;
    if (curl_mime_encoder(part, "base64") != CURLE_OK) return kMailFailed;
  }

  const std::string from = "<" + account.sender.address + ">";
  CURLcode rc = curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
  // libcurl copies the sender string but only keeps pointers to the recipients, headers and MIME
  // tree, so those owners must live until curl_easy_perform returns.
  if (rc == CURLE_OK) rc = curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
  if (rc == CURLE_OK) rc = curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  if (rc == CURLE_OK) rc = curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());
  if (rc != CURLE_OK) return mail_code(rc);
  return mail_code(curl_easy_perform(curl.get()));
}

}  // namespace office
