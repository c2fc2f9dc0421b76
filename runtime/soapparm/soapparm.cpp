/*
 * Reads the location file on the first look-up, keeps the locations in the shared variables and
 * copies one location's settings onto a client. getLocation starts the reading, through
 * initLocations, read_section and read_credentials, then drops the result if the file's
 * permissions rule it out. Each look-up also lays the settings of the location's group over it and
 * leaves its outcome in qv_nsoaperr and qv_ssoaperrmsg. AssignLocationProperties goes by that
 * outcome before it touches the client.
 */
#include "runtime/soapparm/soapparm.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/values/text.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"

namespace {

constexpr char kFile[] = "location.xml";

// The number a text begins with; 0 when it begins with none.
double leading_number(const std::string& text) {
  // from_chars skips no white space itself, so the start of the number is found first.
  std::size_t at = text.find_first_not_of(" \t\r\n");
  if (at == std::string::npos) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // Text after the number is ignored: " 80 x" gives 80. A value out of range gives 0, as does
  // "+5", because from_chars takes no plus sign.
  return error == std::errc() && end != text.data() + at ? value : 0;
}

bool is(const std::string& name, const char* setting) { return values::iequals(name, setting); }

// Sets the field of that name (any case) from the value; false when no field has the name.
bool set_setting(QVLocation& l, const std::string& name, const std::string& value) {
  struct Text {
    const char* name;
    std::string QVLocation::*field;
  };
  struct Number {
    const char* name;
    double QVLocation::*field;
  };
  static const Text texts[] = {{"host", &QVLocation::host},
                               {"baseurl", &QVLocation::baseurl},
                               {"proxyserverhost", &QVLocation::proxyserverhost}};
  static const Number numbers[] = {{"port", &QVLocation::port},
                                   {"secure", &QVLocation::secure},
                                   {"proxyserverport", &QVLocation::proxyserverport},
                                   {"timeout", &QVLocation::timeout},
                                   {"cancelonerror", &QVLocation::cancelonerror}};
  // The comma operator makes the assignment first and then yields true as the result.
  for (const Text& t : texts)
    if (is(name, t.name)) return (l.*t.field = value, true);
  for (const Number& n : numbers)
    if (is(name, n.name)) return (l.*n.field = leading_number(value), true);
  return false;
}

// Reads the credentials group that the reader stands at, until its end node.
void read_credentials(xml::Reader& reader, QVLocation& l, bool proxy) {
  // Copied, because the reader's name changes with each node and the loop needs this one to
  // recognise the end of the group.
  const std::string group = reader.name();
  (proxy ? l.proxyauthenticationmethod : l.authenticationmethod) = 0;
  // A group without elements has still reset the method to 0, but leaves user, realm and password
  // as they were.
  if (!reader.holds_elements()) return;
  // The settings carry the group as a prefix, so "proxyauthenticationuser" inside an
  // Authentication group matches nothing and is skipped.
  const std::string prefix = proxy ? "proxyauthentication" : "authentication";
  while (reader.read() && !(reader.nodetype() == xml::Reader::kEnd && reader.name() == group)) {
    if (reader.nodetype() != xml::Reader::kStart) continue;
    const std::string& n = reader.name();
    const std::string v = reader.value();
    if (is(n, (prefix + "method").c_str()))
      (proxy ? l.proxyauthenticationmethod : l.authenticationmethod) = leading_number(v);
    else if (is(n, (prefix + "user").c_str()))
      (proxy ? l.proxyauthenticationuser : l.authenticationuser) = v;
    else if (is(n, (prefix + "realm").c_str()))
      (proxy ? l.proxyauthenticationrealm : l.authenticationrealm) = v;
    else if (is(n, (prefix + "password").c_str()))
      (proxy ? l.proxyauthenticationpassword : l.authenticationpassword) = v;
  }
}

// Why the location file may not be used, or the empty text: a file that other users may
// change, or one holding a password that other users may read.
std::string refusal(const QVCollection& read) {
  // A file that cannot be examined, such as a missing one, gives no refusal; the look-ups then
  // simply find no location.
  struct stat st {};
  if (stat(kFile, &st) != 0) return "";
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return "The location file location.xml can be changed by other users; it is not used.";
  // Mode 0600 may hold passwords. Mode 0644 passes only if no location has one, and mode 0664 has
  // already been refused above.
  if (!(st.st_mode & (S_IRGRP | S_IROTH))) return "";
  for (const auto& l : read.items())
    if (!l->authenticationpassword.empty() || !l->proxyauthenticationpassword.empty())
      return "The location file location.xml holds passwords that other users can read; it is not used.";
  return "";
}

}  // namespace

std::string read_section(xml::Reader& reader, QVLocation& location) {
  if (reader.nodetype() != xml::Reader::kStart) return "";
  const std::string section = reader.name();
  if (!reader.holds_elements()) return section;
  while (reader.read() && !(reader.nodetype() == xml::Reader::kEnd && reader.name() == section)) {
    if (reader.nodetype() != xml::Reader::kStart) continue;
    // These two names must match in exact case, unlike the settings, which set_setting compares
    // without regard to case. A setting it does not know is skipped silently.
    if (reader.name() == "Authentication")
      read_credentials(reader, location, false);
    else if (reader.name() == "Proxyauthentication")
      read_credentials(reader, location, true);
    else
      set_setting(location, reader.name(), reader.value());
  }
  return section;
}

void initLocations(xml::Reader& reader) {
  SharedVars& v = shared();
  // Marked as read before anything can fail, so a missing or broken file is not tried again at
  // each look-up.
  v.qv_nlocread = 1;
  // Created before the early return below, because getLocation dereferences the collection even
  // when nothing could be read.
  v.qv_collocations = std::make_shared<QVCollection>();
  if (reader.errcode() != 0 || !reader.readtype(xml::Reader::kStart, "QVLocations")) return;
  while (reader.read() && !(reader.nodetype() == xml::Reader::kEnd && reader.name() == "QVLocations")) {
    if (reader.nodetype() != xml::Reader::kStart || reader.name() != "QVLocation") continue;
    const std::string name = reader.getattributebyname("name");
    // A name that occurs twice in the file continues the same location: later settings overwrite
    // earlier ones and the rest stay. The defaults below apply only to a new name.
    std::shared_ptr<QVLocation> location = v.qv_collocations->Item(name);
    if (!location) {
      location = std::make_shared<QVLocation>();
      location->locname = name;
      location->host = "localhost";
      location->port = 80;
      location->baseurl = "/";
      v.qv_collocations->Add(location, name);
    }
    location->grouplocation.clear();
    if (!reader.holds_elements()) continue;
    while (reader.read() && !(reader.nodetype() == xml::Reader::kEnd && reader.name() == "QVLocation"))
      read_section(reader, *location);
  }
}

void assigngroupproperties(const std::shared_ptr<QVLocation>& location) {
  // Without a group, or with a group name that is not in the collection, the location keeps its
  // own settings.
  if (!location || location->grouplocation.empty() || !shared().qv_collocations) return;
  const std::shared_ptr<QVLocation> group = shared().qv_collocations->Item(location->grouplocation);
  if (!group) return;
  // The assignment below replaces the whole object, so the two fields that identify the location
  // are saved first and put back after it. The group's own group is not followed: one level only.
  const std::string name = location->locname, grouplocation = location->grouplocation;
  *location = *group;
  location->locname = name;
  location->grouplocation = grouplocation;
}

std::shared_ptr<QVLocation> getLocation(const std::string& name) {
  SharedVars& v = shared();
  if (v.qv_nlocread == 0) {
    xml::Reader reader;
    reader.open(kFile);
    initLocations(reader);
    if (reader.errcode() == 0) reader.close();
    // The check needs the parsed collection, since being readable by others matters only when a
    // password is present. The empty collection that replaces it makes every later look-up of this
    // run fail, while the message appears once.
    if (const std::string why = refusal(*v.qv_collocations); !why.empty()) {
      v.qv_collocations = std::make_shared<QVCollection>();
      qv_errmw(why);
    }
  }
  v.qv_nsoaperr = 0;
  std::shared_ptr<QVLocation> location = v.qv_collocations ? v.qv_collocations->Item(name) : nullptr;
  // 1 only marks the failure here; it becomes -20007 below. assigngroupproperties accepts the null
  // location in between.
  if (!location) v.qv_nsoaperr = 1;
  assigngroupproperties(location);
  if (v.qv_nsoaperr != 0) {
    v.qv_nsoaperr = -20007;
    v.qv_ssoaperrmsg = "Invalid location name.";
    // Callers get an empty location rather than null, so they must test qv_nsoaperr to notice the
    // failure.
    return std::make_shared<QVLocation>();
  }
  v.qv_ssoaperrmsg.clear();
  return location;
}

void AssignLocationProperties(const std::string& name, LocationClient& client) {
  const std::shared_ptr<QVLocation> l = QvGetLocation(name);
  // An unknown name leaves the client untouched.
  if (shared().qv_nsoaperr != 0) return;
  if (!l->host.empty()) client.set_host(l->host);
  // -1 in a number and the empty text mean "not given": the client then keeps the value it has.
  if (l->port != -1) client.set_port(l->port);
  if (!l->proxyserverhost.empty()) client.set_proxyserverhost(l->proxyserverhost);
  if (l->proxyserverport != -1) client.set_proxyserverport(l->proxyserverport);
  if (!l->baseurl.empty()) client.set_baseurl(l->baseurl);
  // Must come before addauthentication: SoapLocationClient decides by the secure value it holds at
  // that moment whether to take the credentials.
  if (l->secure != -1) client.set_secure(l->secure);
  if (l->timeout != -1) client.set_timeout(l->timeout);
  if (!l->proxyauthenticationuser.empty())
    client.addproxyauthentication(l->proxyauthenticationmethod, l->proxyauthenticationrealm, l->proxyauthenticationuser,
                                  l->proxyauthenticationpassword);
  if (l->authentication == 1)
    client.addauthentication(l->authenticationmethod, l->authenticationrealm, l->authenticationuser,
                             l->authenticationpassword);
}
