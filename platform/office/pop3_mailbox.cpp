#include "platform/office/pop3_mailbox.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/desktop/clock.h"
#include "platform/office/attachment_files.h"
#include "platform/office/mail_codes.h"
#include "platform/office/mail_tls.h"
#include "platform/office/spreadsheet_component.h"

namespace office {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The mailbox's name among the lists of received ids: the server's URL in lower case with
// its port, so that "pop.example.com", "POP.example.com:995" and "pop3s://pop.example.com"
// share one list.
std::string mailbox_key(const std::string& url) {
  std::string key = lower(url);
  const std::size_t host = key.find("://") + 3;
  if (key.find(':', key.rfind(']') == std::string::npos ? host : key.rfind(']')) == std::string::npos)
    key += key.rfind("pop3s", 0) == 0 ? ":995" : ":110";
  return key;
}

values::DateTime now() {
  const auto since = desktop::clock().now().time_since_epoch();
  return local_date_time(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

}  // namespace

int Pop3Mailbox::login(const std::string& server, const std::string& user, const std::string& password,
                       bool new_only, bool delete_after, long timeout_seconds) {
  if (connected_) logout();
  const std::string url = mail_url(MailProtocol::kPop3, server);
  if (url.empty()) return kMailBadServer;
  // The user name and the password go into POP3 command lines: a line end in them would
  // start a command of the sender's choosing.
  if ((user + password).find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return kMailBadHeader;
  link_.set_server(url, user, password, timeout_seconds);
  std::map<int, std::size_t> sizes;
  const int code = link_.list(sizes);
  if (code != kDone) {
    link_.set_server({}, {}, {}, 0);
    return code;
  }
  // A server without UIDL lists no ids: its messages are all new each time.
  std::map<int, std::string> uids;
  const bool tracked = link_.unique_ids(uids) == kDone;
  const std::string folder = uids_folder_.empty() ? default_known_uids_folder() : uids_folder_;
  known_ = std::make_unique<KnownUids>(known_uids_file(folder, mailbox_key(url), user));
  std::set<std::string> present;
  waiting_.clear();
  next_ = 0;
  for (const auto& [number, size] : sizes) {
    std::string uid = uids.count(number) != 0 && valid_uid(uids[number]) ? uids[number] : std::string();
    if (!uid.empty()) present.insert(uid);
    if (new_only && !uid.empty() && known_->contains(uid)) continue;
    waiting_.push_back({number, size, uid});
  }
  if (tracked) known_->keep_only(present);
  connected_ = true;
  delete_after_ = delete_after;
  return kDone;
}

int Pop3Mailbox::count() const {
  if (!connected_) return 0;
  return static_cast<int>(std::count_if(waiting_.begin() + static_cast<std::ptrdiff_t>(next_), waiting_.end(),
                                        [](const Waiting& w) { return w.number != 0; }));
}

int Pop3Mailbox::receive(MailMessage& out) {
  if (!connected_) return kMailNotConnected;
  while (next_ < waiting_.size()) {
    const Waiting& message = waiting_[next_++];
    if (message.number == 0) continue;  // gone from the server
    if (message.size > kMaxMessageBytes) return kMailTooLarge;
    std::string raw;
    int code = fetch(message, raw);
    if (code == kMailNoMessage) continue;
    if (code != kDone) return code;
    ParsedMail parsed;
    std::string error;
    code = read_mail(raw, parsed, error);
    if (code != kDone) return code;
    std::vector<std::string> paths;
    code = save_attachments(parsed.attachments, paths);
    if (code != kDone) return code;
    out = std::move(parsed.mail);
    out.attachments = std::move(paths);
    if (out.date_received.empty()) out.date_received = now();
    remember(message.uid);
    if (delete_after_) mark_deleted(message);
    return kDone;
  }
  return kMailNoMessage;
}

// RETR of the message. When the link had to be made again, the server may have numbered
// its messages anew: they are found again by their ids and the message is fetched under
// its new number.
int Pop3Mailbox::fetch(const Waiting& message, std::string& raw) {
  const int code = link_.retrieve(message.number, kMaxMessageBytes, raw);
  if (code != kDone || !link_.reconnected() || message.uid.empty()) return code;
  const int number = message.number;
  if (!renumber()) return kMailFailed;
  if (message.number == 0) return kMailNoMessage;
  return message.number == number ? kDone : link_.retrieve(message.number, kMaxMessageBytes, raw);
}

// DELE of the message. A link made again meanwhile may number the messages otherwise: the
// deletion is taken back and marked again under the message's number in the new session
// (when it has no id, it is left on the server).
void Pop3Mailbox::mark_deleted(const Waiting& message) {
  if (link_.remove(message.number) != kDone || !link_.reconnected()) return;
  link_.reset();
  if (!message.uid.empty() && renumber() && message.number != 0) link_.remove(message.number);
}

// The numbers of the waiting messages in the current session, by their ids; 0 for those
// the server no longer has. False when the ids cannot be listed.
bool Pop3Mailbox::renumber() {
  std::map<int, std::string> uids;
  if (link_.unique_ids(uids) != kDone) return false;
  std::map<std::string, int> numbers;
  for (const auto& [number, uid] : uids) numbers[uid] = number;
  for (Waiting& w : waiting_) {
    const auto found = numbers.find(w.uid);
    w.number = w.uid.empty() || found == numbers.end() ? 0 : found->second;
  }
  return true;
}

int Pop3Mailbox::save_attachments(const std::vector<MailAttachment>& attachments,
                                  std::vector<std::string>& paths) const {
  paths.clear();
  if (attach_dir_.empty()) return kDone;
  for (const MailAttachment& attachment : attachments) {
    std::string path, error;
    if (!save_attachment(attach_dir_, attachment.name, attachment.bytes, path, error)) {
      for (const std::string& saved : paths) std::remove(saved.c_str());
      paths.clear();
      return kMailCannotSave;
    }
    paths.push_back(path);
  }
  return kDone;
}

// The message's id joins the received ones. When the list cannot be written, the message
// may come again with the next login for new messages only; it was received all the same.
void Pop3Mailbox::remember(const std::string& uid) {
  if (uid.empty() || !known_) return;
  known_->add(uid);
  std::string error;
  known_->save(error);
}

int Pop3Mailbox::changefolder(const std::string& folder) {
  if (!connected_) return kMailNotConnected;
  return folder.empty() || lower(folder) == "inbox" ? kDone : kMailNoSuchFolder;
}

int Pop3Mailbox::logout() {
  if (!connected_) return kMailNotConnected;
  link_.set_server({}, {}, {}, 0);  // ends the session, and the password goes
  waiting_.clear();
  next_ = 0;
  known_.reset();
  connected_ = false;
  return kDone;
}

}  // namespace office
