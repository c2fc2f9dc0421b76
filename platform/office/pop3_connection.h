// One POP3 session over libcurl under the mail TLS rules (mail_tls.h): the listing of the
// mailbox, its unique ids, a message, a deletion. libcurl logs in on the first command and
// keeps the link for the next ones; deletions take effect when the session ends with QUIT
// (close() or the destructor). A link that broke off is made again by the next command,
// and reconnected() then says so: the server may number its messages anew.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace office {

class Pop3Connection {
 public:
  Pop3Connection();
  ~Pop3Connection();
  Pop3Connection(const Pop3Connection&) = delete;
  Pop3Connection& operator=(const Pop3Connection&) = delete;

  // The server (url as mail_url made it), the credentials and the time-out in seconds, for
  // the commands that follow (the password is kept for them, and wiped when another server is
  // set or the connection goes). Nothing is sent yet.
  void set_server(const std::string& url, const std::string& user, const std::string& password,
                  long timeout_seconds);

  // Each command answers a mail code (mail_codes.h): kDone, or what mail_code makes of
  // libcurl's failure (kMailLoginFailed, kMailTlsFailed, ...).
  //
  // LIST: the size in bytes of every message, by its number.
  int list(std::map<int, std::size_t>& sizes);
  // UIDL: the unique id of every message, by its number.
  int unique_ids(std::map<int, std::string>& uids);
  // RETR: the message as it is on the server; kMailTooLarge, and the link dropped, when it
  // runs past limit bytes.
  int retrieve(int number, std::size_t limit, std::string& raw);
  // DELE: marks the message for deletion when the session ends.
  int remove(int number);
  // RSET: takes back the deletions marked in this session.
  int reset();
  // Ends the session (QUIT); the next command opens a new one.
  void close();

  // True when the last command had to open a new link.
  bool reconnected() const { return reconnected_; }

 private:
  int perform(const std::string& path, const char* command, bool body, std::size_t limit, std::string& out);

  void* curl_ = nullptr;
  std::string url_, user_, password_;
  long timeout_seconds_ = 30;
  bool reconnected_ = false;
};

}  // namespace office
