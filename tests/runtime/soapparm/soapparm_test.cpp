// The location file read into the locations, their look-up and a location's settings on a
// client: fixture files written by each test in its own working directory.
#include "runtime/soapparm/soapparm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/desktop/dialogs.h"
#include "runtime/soapparm/soap_location.h"
#include "startup/ground/shared.h"
#include "tests/support/work_dir.h"

namespace {

// Records what a location sets on a client.
struct RecordingClient : LocationClient {
  // Kept in the order of arrival, so the tests compare which settings were made, their values and
  // their order. The numbers are cut to whole ones: 80 is recorded as "80", not "80.000000".
  std::vector<std::string> calls;
  void set_host(const std::string& h) override { calls.push_back("host=" + h); }
  void set_port(double p) override { calls.push_back("port=" + std::to_string(static_cast<int>(p))); }
  void set_proxyserverhost(const std::string& h) override { calls.push_back("proxyserverhost=" + h); }
  void set_proxyserverport(double p) override {
    calls.push_back("proxyserverport=" + std::to_string(static_cast<int>(p)));
  }
  void set_baseurl(const std::string& u) override { calls.push_back("baseurl=" + u); }
  void set_secure(double s) override { calls.push_back("secure=" + std::to_string(static_cast<int>(s))); }
  void set_timeout(double t) override { calls.push_back("timeout=" + std::to_string(static_cast<int>(t))); }
  void addproxyauthentication(double m, const std::string& r, const std::string& u, const std::string& p) override {
    calls.push_back("proxyauth=" + std::to_string(static_cast<int>(m)) + "," + r + "," + u + "," + p);
  }
  void addauthentication(double m, const std::string& r, const std::string& u, const std::string& p) override {
    calls.push_back("auth=" + std::to_string(static_cast<int>(m)) + "," + r + "," + u + "," + p);
  }
};

class Locations : public testing::Test {
 protected:
  void SetUp() override {
    // The mark that the location file has been read is part of this state. Without the reset, a
    // test would see the locations of the one before it.
    shared() = SharedVars{};
    desktop::set_dialogs(&dialogs);
  }
  void TearDown() override {
    // The scripted dialogs end with the fixture, so the global pointer to them must not stay
    // behind.
    desktop::set_dialogs(nullptr);
    shared() = SharedVars{};
  }
  // Writes the given entries inside a complete document. The mode matters because a file that
  // others may change is not used.
  void file(const std::string& entries, mode_t mode = 0600) {
    dir.write("location.xml", "<?xml version=\"1.0\"?>\n<QVLocations>\n" + entries + "</QVLocations>\n");
    // Set explicitly, since the mode of a newly created file depends on the umask of the process.
    chmod((dir / "location.xml").c_str(), mode);
  }
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
};

TEST_F(Locations, AnEntryWithOnlyItsNameHasTheEntryDefaults) {
  // An empty element may be written in either form, and both must give the same defaults.
  file("<QVLocation name=\"Facturas\"/>\n<QVLocation name=\"Otra\"></QVLocation>\n");
  for (const char* name : {"Facturas", "Otra"}) {
    const auto l = getLocation(name);
    EXPECT_EQ(l->locname, name);
    EXPECT_EQ(l->host, "localhost");
    EXPECT_EQ(l->port, 80);
    EXPECT_EQ(l->baseurl, "/");
    EXPECT_EQ(l->secure, 0);
    EXPECT_EQ(l->timeout, 0);
    EXPECT_EQ(l->cancelonerror, 0);
    EXPECT_EQ(GetSoapErr(), 0);
    EXPECT_EQ(GetSoapErrMsg(), "");
  }
}

TEST_F(Locations, SettingsAreReadFromEverySectionWithNumbersByTheirLeadingDigits) {
  // Element names are matched without regard to case, and an element without a meaning, such as
  // "other", is skipped. "30s" is read as 30 by its leading digits, while "abc" has none and gives
  // 0.
  file(R"(<QVLocation name="A"><Common><HOST>ws.example.test</HOST><port>443</port><BaseUrl>/svc/</BaseUrl>
  <secure>1</secure><timeout>30s</timeout></Common><HTTP><proxyserverhost>proxy.test</proxyserverhost>
  <proxyserverport>abc</proxyserverport><cancelonerror>1</cancelonerror><other>x</other>
  <Authentication><authenticationmethod>2</authenticationmethod><AuthenticationUser>ana</AuthenticationUser>
  <authenticationpassword>s3cret</authenticationpassword></Authentication></HTTP></QVLocation>
<QVLocation name="b"><Common><port>1</port></Common></QVLocation>
<QVLocation name="B"><Common><host>second.test</host></Common></QVLocation>
)");
  // The name is looked up without regard to case or trailing blanks, so "a " finds "A".
  const auto a = getLocation("a ");
  EXPECT_EQ(a->host, "ws.example.test");
  EXPECT_EQ(a->port, 443);
  EXPECT_EQ(a->baseurl, "/svc/");
  EXPECT_EQ(a->secure, 1);
  EXPECT_EQ(a->timeout, 30);
  EXPECT_EQ(a->proxyserverhost, "proxy.test");
  EXPECT_EQ(a->proxyserverport, 0);
  EXPECT_EQ(a->cancelonerror, 1);
  EXPECT_EQ(a->authenticationmethod, 2);
  EXPECT_EQ(a->authenticationuser, "ana");
  EXPECT_EQ(a->authenticationpassword, "s3cret");
  EXPECT_EQ(a->authentication, 0) << "nothing in the file sets it";
  // Two entries share this location. The first sets the port to 1; the second names only a host,
  // and its missing port does not bring back the default of 80.
  const auto b = getLocation("B");
  EXPECT_EQ(b->port, 1) << "one location for names that differ in case";
  EXPECT_EQ(b->host, "second.test") << "the later entry's settings overwrite";
  EXPECT_EQ(getLocation("b").get(), b.get()) << "the object held, not a copy";
}

TEST_F(Locations, AMissingNameOrFileIsTheInvalidLocation) {
  file("<QVLocation name=\"Facturas\"/>\n");
  // "Fact" is the beginning of an existing name and must not match it. The answer is an object in
  // each case, never null, but with an empty host and port 0, unlike an entry with defaults.
  for (const char* name : {"Fact", "nosuch", ""}) {
    const auto l = getLocation(name);
    EXPECT_EQ(l->host, "");
    EXPECT_EQ(l->port, 0);
    EXPECT_EQ(GetSoapErr(), -20007);
    EXPECT_EQ(GetSoapErrMsg(), "Invalid location name.");
  }
  std::filesystem::remove(dir / "location.xml");
  // Makes the next look-up read the file again, now that it is gone. That failed attempt counts as
  // the one reading, so the file written afterwards is not noticed.
  shared() = SharedVars{};
  EXPECT_EQ(getLocation("Facturas")->host, "");
  EXPECT_EQ(GetSoapErr(), -20007);
  file("<QVLocation name=\"Facturas\"/>\n");
  EXPECT_EQ(getLocation("Facturas")->host, "") << "the file is read once per run";
}

TEST_F(Locations, AFileCutShortGivesTheLocationsReadSoFar) {
  // The text ends inside the second entry. The first was already complete, so it keeps its port
  // and no error is set.
  dir.write("location.xml",
            "<QVLocations><QVLocation name=\"A\"><Common><port>8080</port></Common></QVLocation>"
            "<QVLocation name=\"B\"><Common><port>9");
  chmod((dir / "location.xml").c_str(), 0600);
  EXPECT_EQ(getLocation("A")->port, 8080);
  EXPECT_EQ(GetSoapErr(), 0);
}

TEST_F(Locations, TheClientGetsWhatTheLocationSetsAndKeepsTheRest) {
  // The two Common sections of one entry are both read. The values -1 and the empty baseurl mean
  // that the client's own setting is kept.
  file(R"(<QVLocation name="A"><Common><port>-1</port><baseurl></baseurl><secure>1</secure>
  <timeout>-1</timeout></Common><Common><Proxyauthentication><proxyauthenticationuser>p</proxyauthenticationuser>
  <proxyauthenticationmethod>1</proxyauthenticationmethod></Proxyauthentication></Common></QVLocation>
<QVLocation name="B"/>)");
  RecordingClient a;
  AssignLocationProperties("A", a);
  // No call for the port, the baseurl or the timeout. The empty proxy host is not passed on
  // either, whereas the proxy port is, as 0. The proxy credentials carry method 1 and user p, with
  // the values not given left empty.
  EXPECT_EQ(a.calls, (std::vector<std::string>{"host=localhost", "proxyserverport=0", "secure=1", "proxyauth=1,,p,"}));
  RecordingClient b;
  AssignLocationProperties("B", b);
  EXPECT_EQ(b.calls, (std::vector<std::string>{"host=localhost", "port=80", "proxyserverport=0", "baseurl=/",
                                               "secure=0", "timeout=0"}));
  // getLocation returns the object held, so the change is still there when
  // AssignLocationProperties looks up the same name.
  getLocation("B")->authentication = 1;  // a program may turn the credentials on
  RecordingClient again;
  AssignLocationProperties("B", again);
  EXPECT_EQ(again.calls.back(), "auth=0,,,");
  // An unknown name leaves the client untouched; only the error number tells the caller.
  RecordingClient none;
  AssignLocationProperties("C", none);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(GetSoapErr(), -20007);
}

TEST_F(Locations, TheWebServiceClientIsNeverUnboundedAndSendsNoCredentialsInTheClear) {
  // The baseurl has no leading slash; the address must get one between the port and the path.
  file(R"(<QVLocation name="S"><Common><host>ws.test</host><port>8443</port><baseurl>api</baseurl>
  <secure>1</secure><timeout>0</timeout></Common></QVLocation>
<QVLocation name="P"><Common><host>plain.test</host><secure>0</secure></Common></QVLocation>)");
  // Nothing in the file turns the credentials on, so the program does it on the location held,
  // before the client is filled.
  getLocation("S")->authentication = 1;
  getLocation("S")->authenticationuser = "ana";
  SoapLocationClient secure;
  AssignLocationProperties("S", secure);
  EXPECT_EQ(secure.address(), "https://ws.test:8443/api");
  EXPECT_EQ(secure.settings.total_timeout_seconds, 0) << "0: the client's own default";
  EXPECT_EQ(secure.settings.user, "ana");
  // The same credentials on a location that is not secure. The client ends up with neither an
  // address nor a user, so nothing can be sent by mistake.
  getLocation("P")->authentication = 1;
  getLocation("P")->authenticationuser = "ana";
  SoapLocationClient plain;
  AssignLocationProperties("P", plain);
  EXPECT_EQ(plain.address(), "") << "not called in the clear";
  EXPECT_EQ(plain.settings.user, "");
}

TEST_F(Locations, AFileOthersCanChangeOrThatShowsThemPasswordsIsNotUsed) {
  struct Case {
    mode_t mode;
    const char* password;
    // Being readable by others rules a file out only if it holds a password, as the two 0644 cases
    // show. Being writable by the group (0664) or by others (0602) rules it out even without one.
    bool used;
  } cases[] = {{0600, "s3cret", true}, {0644, "", true}, {0644, "s3cret", false}, {0664, "", false}, {0602, "", false}};
  for (const Case& c : cases) {
    // Needed in each round, because the file is otherwise read only once.
    shared() = SharedVars{};
    dialogs.clear();
    file(std::string("<QVLocation name=\"A\"><Common><host>h.test</host><Authentication><authenticationpassword>") +
             c.password + "</authenticationpassword></Authentication></Common></QVLocation>",
         c.mode);
    // An unused file leaves the location unknown, hence the empty host, and one message is shown.
    // That message must not repeat the password.
    EXPECT_EQ(getLocation("A")->host, c.used ? "h.test" : "") << std::oct << c.mode;
    EXPECT_EQ(dialogs.shown().size(), c.used ? 0u : 1u) << std::oct << c.mode;
    if (!dialogs.shown().empty()) EXPECT_EQ(dialogs.shown()[0].text.find("s3cret"), std::string::npos);
  }
}

TEST_F(Locations, TheCollectionFindsByIdWithoutCaseOrTrailingBlanks) {
  QVCollection c;
  auto one = std::make_shared<QVLocation>(), two = std::make_shared<QVLocation>();
  // Both ids are equal once case and trailing blanks are ignored. The second does not replace the
  // first: the count is 2 and the look-up returns the one added first.
  c.Add(one, "Uno ");
  c.Add(two, "uno");
  EXPECT_EQ(c.colitems(), 2);
  EXPECT_EQ(c.Item("UNO"), one);
  // A part of an id finds nothing, and here the answer is null, unlike that of getLocation.
  EXPECT_EQ(c.Item("un"), nullptr);
}

}  // namespace
