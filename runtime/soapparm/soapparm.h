// The web-service location procedures: the location file location.xml read once per run
// into the collection of locations, look-ups by name, and a location's settings copied onto
// a web-service client.
//
// The file is read from the current directory. It is refused, with a message, when other
// users may change it, or when it holds a password and other users may read it.
#pragma once

#include <memory>
#include <string>

#include "platform/xml/reader.h"
#include "runtime/qvform/locations/qvlocation.h"

// The client whose settings a location sets.
class LocationClient {
 public:
  virtual ~LocationClient() = default;
  virtual void set_host(const std::string& host) = 0;
  virtual void set_port(double port) = 0;
  virtual void set_proxyserverhost(const std::string& host) = 0;
  virtual void set_proxyserverport(double port) = 0;
  virtual void set_baseurl(const std::string& url) = 0;
  virtual void set_secure(double secure) = 0;
  virtual void set_timeout(double timeout) = 0;
  virtual void addproxyauthentication(double method, const std::string& realm, const std::string& user,
                                      const std::string& password) = 0;
  virtual void addauthentication(double method, const std::string& realm, const std::string& user,
                                 const std::string& password) = 0;
};

// Reads one section at the reader's node onto the location; its name, or the empty text
// when the node is not the start of an element.
std::string read_section(xml::Reader& reader, QVLocation& location);
void initLocations(xml::Reader& reader);
void assigngroupproperties(const std::shared_ptr<QVLocation>& location);
std::shared_ptr<QVLocation> getLocation(const std::string& name);
void AssignLocationProperties(const std::string& name, LocationClient& client);
