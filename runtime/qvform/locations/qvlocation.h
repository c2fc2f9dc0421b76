// The web-service locations: each named location's host, port, base address, secure flag,
// time-out, proxy and credentials, and the collection that holds them by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct QVLocation {
  std::string locname;
  std::string host;
  double port = 0;  // -1 leaves the client's own
  double secure = 0;
  double timeout = 0;
  double cancelonerror = 0;
  std::string baseurl;
  double authentication = 0;
  double authenticationmethod = 0;
  std::string authenticationuser;
  std::string authenticationrealm;
  std::string authenticationpassword;
  std::string grouplocation;
  std::string proxyserverhost;
  double proxyserverport = 0;
  double proxyauthentication = 0;
  double proxyauthenticationmethod = 0;
  std::string proxyauthenticationuser;
  std::string proxyauthenticationrealm;
  std::string proxyauthenticationpassword;
};

// Objects under ids, in the order of adding; an id added twice keeps both entries.
class QVCollection {
 public:
  void Add(std::shared_ptr<QVLocation> object, const std::string& id);
  // The first entry whose id equals id, both without trailing blanks and in upper case;
  // null when there is none.
  std::shared_ptr<QVLocation> Item(const std::string& id) const;
  int colitems() const { return static_cast<int>(colid_.size()); }
  const std::vector<std::shared_ptr<QVLocation>>& items() const { return coldata_; }

 private:
  std::vector<std::shared_ptr<QVLocation>> coldata_;
  std::vector<std::string> colid_;
};

// The location of that name, reading the location file on the first look-up of the run;
// a new empty location with the error -20007 when there is none of that name.
std::shared_ptr<QVLocation> QvGetLocation(const std::string& name);
// The last look-up's error: 0, or -20007 and "Invalid location name.".
double GetSoapErr();
std::string GetSoapErrMsg();
