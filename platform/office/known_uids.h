// The unique ids (POP3 UIDL) of the messages already received from one mailbox, kept in a
// small file so that "new messages only" skips them at the next login. The file holds one
// id a line; it is written aside and renamed, so a crash leaves the old list or the new one.
// A file that cannot be read as such a list (a line too long, a byte that no id has) counts
// as empty: at worst old messages come again.
#pragma once

#include <set>
#include <string>

namespace office {

class KnownUids {
 public:
  // The list kept in file (which need not exist yet).
  explicit KnownUids(std::string file);

  bool contains(const std::string& uid) const { return uids_.count(uid) != 0; }
  void add(const std::string& uid) { uids_.insert(uid); }
  // Keeps only the ids in present: those the server no longer has are forgotten.
  void keep_only(const std::set<std::string>& present);
  // Writes the list (making the file's folder); false with a text in error.
  bool save(std::string& error) const;

  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::set<std::string> uids_;
};

// The file of the ids received from user's mailbox on server, in folder:
// "<folder>/<64 hex digits of SHA-256 of server, a NUL and user>.uids".
std::string known_uids_file(const std::string& folder, const std::string& server, const std::string& user);

// The folder for those files by default: $XDG_DATA_HOME/qvreorg/pop3, or
// ~/.local/share/qvreorg/pop3 when that variable is unset or not absolute.
std::string default_known_uids_folder();

// True for a unique id as POP3 allows them: 1 to 70 characters from 0x21 to 0x7E.
bool valid_uid(const std::string& uid);

}  // namespace office
