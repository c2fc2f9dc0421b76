/*
 * Runs POP3 commands over one libcurl handle, which is made on demand and kept so that the
 * commands share a session. Every command goes through perform, which sets all its options anew,
 * collects the answer in a bounded Sink and turns the result into a mail code. Any failure drops
 * the handle, so the next command starts with a fresh link. set_server must come before the first
 * command.
 */
#include "platform/office/pop3_connection.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <charconv>
#include <sstream>

#include "platform/office/mail_codes.h"
#include "platform/office/mail_tls.h"
#include "platform/office/spreadsheet_component.h"

namespace office {

namespace {

constexpr std::size_t kMaxListingBytes = 16u << 20;

struct Sink {
  std::string* out;
  std::size_t limit;
  bool overflowed = false;
};

size_t write_to_sink(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // The limit is tested before appending, so out never grows past it. A chunk that would cross it
  // is dropped whole, and the earlier ones stay in out.
  if (sink->out->size() + bytes > sink->limit) {
    sink->overflowed = true;
    return 0;  // libcurl ends the transfer
  }
  sink->out->append(data, bytes);
  return bytes;
}

// The lines "number text" of a listing (the rest of each line after the number and one blank).
std::map<int, std::string> numbered_lines(const std::string& listing) {
  std::map<int, std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    int number = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    // Skips a line without a positive number or without text after it. "2 abc" gives 2 and "abc";
    // "3 " was trimmed to "3" and is left out. If a number comes twice, the later line wins.
    if (ec != std::errc() || number <= 0 || end == line.data() + line.size() || *end != ' ') continue;
    lines[number] = line.substr(static_cast<std::size_t>(end + 1 - line.data()));
  }
  return lines;
}

}  // namespace

Pop3Connection::Pop3Connection() = default;

Pop3Connection::~Pop3Connection() {
  close();
  OPENSSL_cleanse(password_.data(), password_.size());
}

void Pop3Connection::set_server(const std::string& url, const std::string& user, const std::string& password,
                                long timeout_seconds) {
  // The old session ends before the credentials change, so no later command can run on a link that
  // was logged in for another user.
  close();
  // The old password is wiped before the assignment, which may release its buffer without clearing
  // it.
  OPENSSL_cleanse(password_.data(), password_.size());
  url_ = url;
  user_ = user;
  password_ = password;
  timeout_seconds_ = timeout_seconds;
}

void Pop3Connection::close() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
  curl_ = nullptr;
}

int Pop3Connection::perform(const std::string& path, const char* command, bool body, std::size_t limit,
                            std::string& out) {
  if (curl_ == nullptr) curl_ = curl_easy_init();
  CURL* curl = static_cast<CURL*>(curl_);
  if (curl == nullptr) return kMailFailed;
  out.clear();
  Sink sink{&out, limit};
  // The handle keeps its options between calls, so each one is set every time, a null command
  // included. Otherwise a DELE would still be in force for the next RETR.
  CURLcode rc = apply_mail_tls(curl, MailProtocol::kPop3, url_ + path, timeout_seconds_);
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_USERNAME, user_.c_str());
  set(CURLOPT_PASSWORD, password_.c_str());
  set(CURLOPT_CUSTOMREQUEST, command);
  set(CURLOPT_NOBODY, body ? 0L : 1L);
  set(CURLOPT_WRITEFUNCTION, write_to_sink);
  set(CURLOPT_WRITEDATA, &sink);
  if (rc == CURLE_OK) rc = curl_easy_perform(curl);
  long connects = 0;
  // Must be read before either close() below, which frees the handle. The count is above 0 for the
  // first command of a session too, not only after a broken link.
  curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
  reconnected_ = connects > 0;
  // Tested before rc, because libcurl reports the stopped transfer as a write error, which
  // mail_code would turn into kMailFailed.
  if (sink.overflowed) {
    close();  // the rest of the answer is still on the link
    return kMailTooLarge;
  }
  if (rc != CURLE_OK) close();
  return mail_code(rc);
}

int Pop3Connection::list(std::map<int, std::size_t>& sizes) {
  std::string listing;
  sizes.clear();
  const int code = perform("/", nullptr, true, kMaxListingBytes, listing);
  if (code != kDone) return code;
  for (const auto& [number, rest] : numbered_lines(listing)) {
    std::size_t size = 0;
    // A size that cannot be read stays 0, so the message is still listed.
    std::from_chars(rest.data(), rest.data() + rest.size(), size);
    sizes[number] = size;
  }
  return kDone;
}

int Pop3Connection::unique_ids(std::map<int, std::string>& uids) {
  std::string listing;
  const int code = perform("/", "UIDL", true, kMaxListingBytes, listing);
  uids = code == kDone ? numbered_lines(listing) : std::map<int, std::string>{};
  return code;
}

int Pop3Connection::retrieve(int number, std::size_t limit, std::string& raw) {
  // The number in the path makes libcurl send RETR; with "/" alone it sends LIST.
  return perform("/" + std::to_string(number), nullptr, true, limit, raw);
}

int Pop3Connection::remove(int number) {
  std::string none;
  // DELE is answered by a status line without a body, so no body is asked for and the limit can be
  // 0.
  return perform("/" + std::to_string(number), "DELE", false, 0, none);
}

int Pop3Connection::reset() {
  std::string none;
  return perform("/", "RSET", false, 0, none);
}

}  // namespace office
