/*
 * Makes one POST per call on a fresh curl handle and turns the outcome into an Answer that holds
 * either a status and body or an error text. on_data gathers the reply in a Received on post's
 * stack and stops the transfer when the size limit would be passed, so post looks at too_large
 * before it looks at curl's own result. The handle and the header lists sit in unique_ptrs, so
 * each return path frees them.
 */
#include "platform/soap/client.h"

#include <curl/curl.h>

#include <memory>

namespace soap {
namespace {

struct Received {
  std::string body;
  std::size_t limit;
  bool too_large = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const std::size_t n = size * count;
  // The test comes before the append, so body never outgrows limit: with a limit of 10 and 8 bytes
  // held, a chunk of 2 is taken and a chunk of 3 ends the transfer.
  if (received->body.size() + n > received->limit) {
    received->too_large = true;
    return 0;  // curl ends the transfer
  }
  received->body.append(data, n);
  return n;
}

void init_once() {
  // A local static is initialised once even when several threads arrive together, so curl's global
  // setup is not repeated. The comma expression drops curl's result.
  static const bool done = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
  (void)done;
}

}  // namespace

Answer CurlClient::post(const std::string& url, const std::string& soap_action, const std::string& body) {
  init_once();
  Answer answer;
  if (url.rfind("https://", 0) != 0) {
    answer.error = "only https addresses are called: " + url;
    return answer;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    answer.error = "the HTTP library could not start";
    return answer;
  }
  CURL* c = curl.get();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
  headers = curl_slist_append(headers, ("SOAPAction: \"" + soap_action + "\"").c_str());
  // A name with nothing after the colon removes that header; otherwise curl may send "Expect:
  // 100-continue" with a larger body and wait for the server's go-ahead.
  headers = curl_slist_append(headers, "Expect:");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers, curl_slist_free_all);
  curl_slist* connect_to = nullptr;
  if (!settings_.connect_to.empty()) connect_to = curl_slist_append(nullptr, settings_.connect_to.c_str());
  // curl keeps only the pointer to a list, so both owners have to live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> connect_list(connect_to, curl_slist_free_all);

  Received received{{}, settings_.max_answer_bytes};
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  if (!settings_.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings_.ca_file.c_str());
  if (!settings_.proxy.empty()) curl_easy_setopt(c, CURLOPT_PROXY, settings_.proxy.c_str());
  // A proxy's own TLS is verified as strictly as the server's.
  curl_easy_setopt(c, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                   settings_.connect_timeout_seconds > 0 ? settings_.connect_timeout_seconds : 15L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, settings_.total_timeout_seconds > 0 ? settings_.total_timeout_seconds : 60L);
  // Without this curl may use SIGALRM for its time-outs, which does not suit a program with
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  if (connect_to) curl_easy_setopt(c, CURLOPT_CONNECT_TO, connect_to);
  const auto method = [](int code) -> long {
    return code == 2 ? CURLAUTH_DIGEST : code == 3 ? CURLAUTH_NTLM : CURLAUTH_BASIC;
  };
  if (!settings_.user.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, method(settings_.auth_method));
    curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  if (!settings_.proxy_user.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXYAUTH, method(settings_.proxy_auth_method));
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, settings_.proxy_user.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, settings_.proxy_password.c_str());
  }
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // curl does not copy these bytes, so body must outlive the transfer. The explicit size lets a
  // NUL byte in it pass.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(c);
  if (received.too_large) {
    answer.error = "the answer is larger than " + std::to_string(settings_.max_answer_bytes) + " bytes";
    return answer;
  }
  if (code != CURLE_OK) {
    // curl does not fill the buffer for every failure; an empty one falls back to the general text
    // for the code.
    answer.error = error[0] ? error : curl_easy_strerror(code);
    return answer;
  }
  // An HTTP error such as 500 also arrives here, because curl reports it as a completed transfer;
  // the body is kept for the caller to read.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.received = true;
  answer.body = std::move(received.body);
  return answer;
}

}  // namespace soap
