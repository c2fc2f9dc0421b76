// The receiving side of the mail component: one POP3 mailbox at a time, its messages read
// one by one with their attachments saved, and the messages already received remembered
// (known_uids.h) so that a login for new messages only skips them.
//
// Every method answers a mail code (mail_codes.h). After login, count() is the number of
// messages still to receive in this session, in the server's order; receive() hands out the
// next one. A message that cannot be received (kMailTooLarge above kMaxMessageBytes or a
// header above kMaxHeaderBytes, kMailBadMessage, kMailCannotSave) is passed over: it stays
// on the server, is not counted as received, and the next receive() goes on with the next.
// With "delete", each message received is marked for deletion at once; the server deletes
// the marked messages when the session ends (logout(), another login, or the mailbox going).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/office/known_uids.h"
#include "platform/office/mail_message.h"
#include "platform/office/mime_reader.h"
#include "platform/office/pop3_connection.h"

namespace office {

class Pop3Mailbox {
 public:
  // Logs in to server (an address of mail_tls.h: TLS always) and lists the mailbox: every
  // message, or with new_only those whose unique id was not received before from this
  // user on this server. delete_after deletes each message once received. timeout_seconds
  // bounds each wait for the server (30 when not above 0). Ends a session that was open.
  // A user name or password holding a CR, LF or NUL is refused (kMailBadHeader).
  int login(const std::string& server, const std::string& user, const std::string& password, bool new_only,
            bool delete_after, long timeout_seconds);
  // The messages left to receive; 0 when not logged in.
  int count() const;
  // The next message, its attachments saved into the attachment folder (none is saved
  // while that folder is empty); kMailNoMessage when none is left, kMailNotConnected
  // before a login.
  int receive(MailMessage& out);
  // POP3 has one folder: an empty name or "INBOX" (any case) answers kDone, any other
  // kMailNoSuchFolder; kMailNotConnected before a login.
  int changefolder(const std::string& folder);
  // Ends the session: the server deletes what was marked. kMailNotConnected when none is open.
  int logout();
  bool connected() const { return connected_; }

  void set_attach_dir(const std::string& dir) { attach_dir_ = dir; }
  const std::string& attach_dir() const { return attach_dir_; }
  // Where the lists of received ids are kept; empty (at first): default_known_uids_folder()
  // as it is at each login.
  void set_known_uids_folder(const std::string& folder) { uids_folder_ = folder; }

 private:
  struct Waiting {
    int number;       // in the current session; 0 when the message is gone from the server
    std::size_t size;
    std::string uid;  // empty when the server gives no (usable) unique id
  };

  int fetch(const Waiting& message, std::string& raw);
  void mark_deleted(const Waiting& message);
  bool renumber();
  int save_attachments(const std::vector<MailAttachment>& attachments, std::vector<std::string>& paths) const;
  void remember(const std::string& uid);

  Pop3Connection link_;
  std::vector<Waiting> waiting_;
  std::size_t next_ = 0;
  std::unique_ptr<KnownUids> known_;
  bool connected_ = false;
  bool delete_after_ = false;
  std::string attach_dir_;
  std::string uids_folder_;
};

}  // namespace office
