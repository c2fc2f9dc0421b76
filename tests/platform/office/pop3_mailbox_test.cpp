// The receiving side against the tests' own POP3 server over TLS: counting, receiving,
// deleting, new messages only across logins, attachments saved safely, and what is refused.
#include "platform/office/pop3_mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/desktop/clock.h"
#include "platform/office/mail_codes.h"
#include "platform/office/mail_tls.h"
#include "platform/office/spreadsheet_component.h"
#include "tests/platform/office/fake_pop3.h"
#include "tests/platform/office/mail_samples.h"
#include "tests/support/work_dir.h"

namespace {

using office::kDone;
using testing_support::FakePop3;

// Each test gets its own folder, client and server. Nothing is listening until serve() has run,
// and address(), login() and sent() dereference the server, so serve() has to come first.
class Pop3 : public testing::Test {
 protected:
  void SetUp() override {
    // This is set through a free function and not on the mailbox, so it outlives the fixture;
    // TearDown replaces it so that later tests do not inherit this CA.
    office::set_mail_ca_file(testing_support::pop3_certificates().ca);
    // The mailbox is given a folder that already exists; with a missing one, receiving an
    // attachment ends in kMailCannotSave.
    std::filesystem::create_directories(attach);
    mailbox.set_attach_dir(attach.string());
    mailbox.set_known_uids_folder((dir / "uids").string());
  }
  void TearDown() override { office::set_mail_ca_file(""); }

  // A second call in one test swaps the server, and from then on port(), commands() and uids()
  // answer for the new one. The check is an EXPECT because ASSERT needs a function that returns
  // void.
  FakePop3& serve(const std::string& mode = "tls", bool trusted = true) {
    server = std::make_unique<FakePop3>(dir / "server", mode, trusted);
    EXPECT_GT(server->port(), 0) << "the POP3 server did not start";
    return *server;
  }
  std::string address() const { return "pop3s://localhost:" + std::to_string(server->port()); }
  int login(bool new_only, bool delete_after, const std::string& password = "secreto") {
    return mailbox.login(address(), "ana", password, new_only, delete_after, 10);
  }
  // Stops at the first code other than kDone, so an error ends the list just as an empty mailbox
  // does; comparing with the full expected list reveals a list cut short.
  std::vector<std::string> received_subjects() {
    std::vector<std::string> subjects;
    for (office::MailMessage m; mailbox.receive(m) == kDone;) subjects.push_back(m.subject);
    return subjects;
  }
  // Matches a whole entry of the server's log, whose first word tells how the command arrived:
  // "tls DELE 1" over TLS, "plain STLS" in the clear.
  bool sent(const std::string& command) const {
    const auto commands = server->commands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }

  // Declared first because attach is initialised from it, and because members are destroyed in
  // reverse order: the server and the mailbox are gone before the folder object.
  testing_support::WorkDir dir;
  std::filesystem::path attach = dir / "adjuntos";
  office::Pop3Mailbox mailbox;
  std::unique_ptr<FakePop3> server;
};

TEST_F(Pop3, CountsAndReceivesInTheServersOrder) {
  // The second message has no Received header, so its received date comes from the clock, which
  // must stand still to be compared exactly.
  const desktop::FixedClock clock(std::chrono::system_clock::from_time_t(1796200000));
  const desktop::ScopedClock fixed(clock);
  serve().put("a1", testing_support::sample_message());
  server->put("b2", testing_support::plain_message("segundo"));
  ASSERT_EQ(login(false, false), kDone);
  EXPECT_TRUE(mailbox.connected());
  EXPECT_EQ(mailbox.count(), 2);

  office::MailMessage m;
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.from, "Júlia Pereira <julia@example.org>");
  EXPECT_EQ(m.to, "ana@example.com, Bruno <bruno@example.com>");
  EXPECT_EQ(m.cc, "María <maria@example.com>");
  EXPECT_EQ(m.subject, "Pedido nº 1: café");
  // POP3 sends a line that starts with a dot with one extra dot. Just that one may be taken off,
  // so the two dots expected here must survive.
  EXPECT_EQ(m.text, "Hola Ana:\r\nel café llega mañana – con €.\r\n..con un punto delante");
  EXPECT_EQ(m.date_sent, office::local_date_time(1796119200));
  // The Received header gives 1796119500, which is 300 seconds after sending and well before the
  // fixed clock's 1796200000, so the header takes precedence over the time of fetching.
  EXPECT_EQ(m.date_received, office::local_date_time(1796119200 + 300));
  EXPECT_EQ(m.attachments,
            (std::vector<std::string>{(attach / "informe.pdf").string(), (attach / "informe 2026.txt").string()}));
  EXPECT_EQ(dir.read("adjuntos/informe.pdf"), "%PDF-1.4 ...");
  // The count is of messages still to be received, not of those on the server: it goes 2, 1, 0
  // although both stay there.
  EXPECT_EQ(mailbox.count(), 1);

  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.subject, "segundo");
  // The sent date lies 200 seconds after the fixed clock, so it can be confused neither with the
  // time of fetching nor with a date capped at it.
  EXPECT_EQ(m.date_sent, office::local_date_time(1796200200));
  EXPECT_EQ(m.date_received, office::local_date_time(1796200000)) << "without a Received header: when it was fetched";
  EXPECT_TRUE(m.attachments.empty());
  EXPECT_EQ(mailbox.count(), 0);
  EXPECT_EQ(mailbox.receive(m), office::kMailNoMessage);
  EXPECT_EQ(mailbox.logout(), kDone);
  EXPECT_FALSE(mailbox.connected());
  EXPECT_EQ(server->uids(), (std::vector<std::string>{"a1", "b2"})) << "nothing deleted without the flag";
}

TEST_F(Pop3, DeletesWhatWasReceivedOnly) {
  serve().put("a1", testing_support::plain_message("uno"));
  server->put("b2", testing_support::plain_message("dos"));
  server->put("c3", testing_support::plain_message("tres"));
  ASSERT_EQ(login(false, true), kDone);
  office::MailMessage m;
  ASSERT_EQ(mailbox.receive(m), kDone);
  ASSERT_EQ(mailbox.receive(m), kDone);
  // A POP3 server carries out deletions at QUIT, so the ids left on it are looked at only after
  // the logout.
  EXPECT_EQ(mailbox.logout(), kDone);
  EXPECT_EQ(server->uids(), std::vector<std::string>{"c3"});
  EXPECT_TRUE(sent("tls DELE 1"));
  EXPECT_TRUE(sent("tls QUIT"));
}

TEST_F(Pop3, NewMessagesOnlyAcrossLogins) {
  serve().put("a1", testing_support::plain_message("uno"));
  server->put("b2", testing_support::plain_message("dos"));
  ASSERT_EQ(login(true, false), kDone);
  office::MailMessage m;
  // Only "uno" is received, so "dos" was counted in this session but must still be new in the next
  // one.
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(mailbox.logout(), kDone);

  server->put("c3", testing_support::plain_message("tres"));
  // Scheme and host are in capitals. If the list of known ids depended on the spelling, "uno"
  // would be new again and the count would be 3.
  const std::string same_server = "POP3S://LOCALHOST:" + std::to_string(server->port());
  ASSERT_EQ(mailbox.login(same_server, "ana", "secreto", true, false, 10), kDone);
  EXPECT_EQ(mailbox.count(), 2) << "the same list for the server written otherwise";
  EXPECT_EQ(received_subjects(), (std::vector<std::string>{"dos", "tres"}));
  // There is no logout before this login, so the ids received in the open session must be kept
  // when it is replaced; otherwise the count would be 2 instead of 0.
  ASSERT_EQ(login(true, false), kDone) << "a login ends the session before it";
  EXPECT_EQ(mailbox.count(), 0);
  ASSERT_EQ(login(false, false), kDone);
  EXPECT_EQ(mailbox.count(), 3) << "every message without the flag";
  EXPECT_EQ(mailbox.logout(), kDone);
}

TEST_F(Pop3, ADamagedListOfReceivedMessagesCountsAsEmpty) {
  serve().put("a1", testing_support::plain_message("uno"));
  ASSERT_EQ(login(true, false), kDone);
  EXPECT_EQ(received_subjects(), std::vector<std::string>{"uno"});
  mailbox.logout();
  // The id a1 is still readable on the first line, yet the damaged second line voids the whole
  // list. The message is then offered again rather than being silently missed.
  for (const auto& file : std::filesystem::directory_iterator(dir / "uids"))
    std::ofstream(file.path(), std::ios::binary) << "a1\n\x01\x02 roto\n";
  ASSERT_EQ(login(true, false), kDone);
  EXPECT_EQ(mailbox.count(), 1);
}

TEST_F(Pop3, AttachmentsStayInTheirFolderAndOverwriteNothing) {
  // The argument becomes the name of the second attachment. Its directory part has to be dropped,
  // leaving "x".
  serve().put("a1", testing_support::sample_message("../../x"));
  // Two levels deep, so that "../../x" followed literally would land in the test's own folder,
  // where the checks at the end can look for it.
  const std::filesystem::path deep = dir / "uno" / "dos";
  std::filesystem::create_directories(deep);
  mailbox.set_attach_dir(deep.string());
  // Takes the name of the first attachment beforehand, which forces the new file to become
  // "informe (1).pdf".
  dir.write("uno/dos/informe.pdf", "el de antes");
  ASSERT_EQ(login(false, false), kDone);
  office::MailMessage m;
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.attachments, (std::vector<std::string>{(deep / "informe (1).pdf").string(), (deep / "x").string()}));
  EXPECT_EQ(dir.read("uno/dos/informe.pdf"), "el de antes");
  EXPECT_EQ(dir.read("uno/dos/x"), "contenido");
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "uno" / "x"));
}

// The link breaks off after the first message, and another program deletes that message
// meanwhile: the server numbers the others anew, and each is still received by its id.
TEST_F(Pop3, ALinkMadeAgainFindsTheMessagesByTheirIds) {
  serve().put("a1", testing_support::plain_message("uno"));
  server->put("b2", testing_support::plain_message("dos"));
  server->put("c3", testing_support::plain_message("tres"));
  // The file is empty: its presence in the server's folder is what switches the behaviour on.
  dir.write("server/drop-after-retr", "");
  ASSERT_EQ(login(false, false), kDone);
  office::MailMessage m;
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.subject, "uno");
  // Now b2 moves from number 2 to 1 and c3 from 3 to 2. A client that kept the old numbers would
  // ask for 2 and get "tres", skipping "dos".
  std::filesystem::remove(dir / "server" / "mail" / "a1");
  EXPECT_EQ(received_subjects(), (std::vector<std::string>{"dos", "tres"}));
  mailbox.logout();
  EXPECT_EQ(server->uids(), (std::vector<std::string>{"b2", "c3"}));
}

// The deletion of a message whose link broke off is marked again in the new session.
TEST_F(Pop3, ADeletionAfterTheLinkBrokeOff) {
  serve().put("a1", testing_support::plain_message("uno"));
  server->put("b2", testing_support::plain_message("dos"));
  dir.write("server/drop-after-retr", "");
  ASSERT_EQ(login(false, true), kDone);
  office::MailMessage m;
  ASSERT_EQ(mailbox.receive(m), kDone);
  // A POP3 session that ends without QUIT loses its deletion marks, so the mark for a1 has to be
  // made again before this logout ends. The message b2 was not received and must stay.
  mailbox.logout();
  EXPECT_EQ(server->uids(), std::vector<std::string>{"b2"});
}

TEST_F(Pop3, AMalformedMessageIsRefusedAndPassedOver) {
  serve().put("a1", "esto no es un mensaje\r\n");
  server->put("b2", testing_support::plain_message("dos"));
  ASSERT_EQ(login(false, true), kDone);
  office::MailMessage m;
  // The failed call still moves on to the next message; otherwise each further call would meet a1
  // again and b2 could not be reached.
  EXPECT_EQ(mailbox.receive(m), office::kMailBadMessage);
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.subject, "dos");
  mailbox.logout();
  EXPECT_EQ(server->uids(), std::vector<std::string>{"a1"}) << "the refused message stays on the server";
}

TEST_F(Pop3, AMessageOverItsBoundIsNotFetched) {
  // The filler alone is kMaxMessageBytes long, so the headers in front of it push the message just
  // over the bound.
  serve().put("a1", testing_support::plain_message("grande") + std::string(office::kMaxMessageBytes, 'x'));
  server->put("b2", testing_support::plain_message("dos"));
  ASSERT_EQ(login(false, true), kDone);
  office::MailMessage m;
  EXPECT_EQ(mailbox.receive(m), office::kMailTooLarge);
  ASSERT_EQ(mailbox.receive(m), kDone);
  EXPECT_EQ(m.subject, "dos");
  mailbox.logout();
  // The size the server announces is enough to refuse the message, so no RETR goes out for it.
  // Being refused, it is not deleted either, in spite of the flag.
  EXPECT_FALSE(sent("tls RETR 1"));
  EXPECT_EQ(server->uids(), std::vector<std::string>{"a1"});
}

TEST_F(Pop3, AMessageLongerThanTheServerSaidIsCutOffAtItsBound) {
  serve().put("a1", testing_support::plain_message("grande") + std::string(office::kMaxMessageBytes, 'x'));
  server->put("b2", testing_support::plain_message("dos"));
  // Makes the server announce a size that is too small. The check before fetching then passes, and
  // the bound has to hold while the bytes arrive.
  dir.write("server/small-list", "");
  ASSERT_EQ(login(false, false), kDone);
  office::MailMessage m;
  EXPECT_EQ(mailbox.receive(m), office::kMailTooLarge);
  // The rest of the cut-off message would still be coming over the old link and would be taken for
  // the next reply.
  ASSERT_EQ(mailbox.receive(m), kDone) << "the next message comes over a new link";
  EXPECT_EQ(m.subject, "dos");
}

TEST_F(Pop3, AnAttachmentThatCannotBeSavedFailsTheMessage) {
  serve().put("a1", testing_support::sample_message());
  // The folder is not created on demand. With deletion switched on, the message must stay on the
  // server, since its attachment was not stored.
  mailbox.set_attach_dir((dir / "no-existe").string());
  ASSERT_EQ(login(false, true), kDone);
  office::MailMessage m;
  EXPECT_EQ(mailbox.receive(m), office::kMailCannotSave);
  mailbox.logout();
  EXPECT_EQ(server->uids(), std::vector<std::string>{"a1"});
}

TEST_F(Pop3, StlsBeforeTheUserName) {
  serve("stls").put("a1", testing_support::plain_message("uno"));
  // Without the pop3s scheme the link starts in the clear and must be upgraded by STLS before any
  // name or password is sent.
  ASSERT_EQ(mailbox.login("localhost:" + std::to_string(server->port()), "ana", "secreto", false, false, 10), kDone);
  EXPECT_EQ(mailbox.count(), 1);
  mailbox.logout();
  const auto commands = server->commands();
  const auto stls = std::find(commands.begin(), commands.end(), "plain STLS");
  const auto user = std::find(commands.begin(), commands.end(), "tls USER ana");
  // Both iterators point into the same vector, so comparing them compares the order in which the
  // commands arrived.
  EXPECT_TRUE(stls != commands.end() && user != commands.end() && stls < user);
  for (const std::string& c : commands) {
    if (c.rfind("plain", 0) == 0) {
      EXPECT_TRUE(c == "plain CAPA" || c == "plain STLS") << "sent in the clear: " << c;
    }
  }
}

TEST_F(Pop3, RefusedLogins) {
  serve("tls", false).put("a1", testing_support::plain_message("uno"));
  EXPECT_EQ(login(false, false), office::kMailTlsFailed) << "an untrusted certificate";
  EXPECT_FALSE(mailbox.connected());
  EXPECT_FALSE(sent("tls USER ana"));
  EXPECT_FALSE(sent("plain USER ana"));

  // Replaces the first server, so the sent() checks below read the log of this one.
  serve("plain");
  EXPECT_EQ(mailbox.login("localhost:" + std::to_string(server->port()), "ana", "secreto", false, false, 5),
            office::kMailTlsFailed)
      << "a server without STLS";
  EXPECT_FALSE(sent("plain USER ana"));
  EXPECT_FALSE(sent("plain PASS ***"));

  serve();
  EXPECT_EQ(mailbox.login("pop3s://127.0.0.1:" + std::to_string(server->port()), "ana", "secreto", false, false, 5),
            office::kMailTlsFailed)
      << "a certificate for another host name";
  EXPECT_FALSE(sent("tls USER ana"));
  // Certificate and host name are right here, so the code must tell a wrong password apart from a
  // TLS failure.
  EXPECT_EQ(login(false, false, "otra"), office::kMailLoginFailed);
  // A line break would end the PASS line and turn "DELE 1" into a command of its own. The last
  // case needs the explicit length 3, or the string would end at its null character.
  for (const std::string& password : {std::string("x\r\nDELE 1"), std::string("x\nDELE 1"), std::string("x\0y", 3)})
    EXPECT_EQ(login(false, false, password), office::kMailBadHeader);
  EXPECT_EQ(mailbox.login(address(), "ana\r\nDELE 1", "secreto", false, false, 5), office::kMailBadHeader);
  EXPECT_FALSE(sent("tls DELE 1"));
  EXPECT_EQ(mailbox.login("localhost:1/../x", "ana", "secreto", false, false, 5), office::kMailBadServer);
  office::MailMessage m;
  // None of the refused logins may leave a half-open session: the mailbox has to answer as if no
  // login had been tried.
  EXPECT_EQ(mailbox.receive(m), office::kMailNotConnected);
  EXPECT_EQ(mailbox.count(), 0);
  EXPECT_EQ(mailbox.logout(), office::kMailNotConnected);
}

TEST_F(Pop3, AServerThatDoesNotAnswerWithinTheTimeOut) {
  serve("mute");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mailbox.login("localhost:" + std::to_string(server->port()), "ana", "secreto", false, false, 1),
            office::kMailTimedOut);
  // The time-out passed is 1; the limit of ten seconds leaves room for a slow machine while still
  // catching a client that hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(Pop3, OneFolder) {
  // The connection is checked before the name: the same empty name gives kDone once logged in.
  EXPECT_EQ(mailbox.changefolder(""), office::kMailNotConnected);
  serve();
  ASSERT_EQ(login(false, false), kDone);
  const struct {
    const char* folder;
    int code;
  } cases[] = {{"", kDone}, {"INBOX", kDone}, {"inbox", kDone}, {"Enviados", office::kMailNoSuchFolder}};
  for (const auto& c : cases) EXPECT_EQ(mailbox.changefolder(c.folder), c.code) << c.folder;
}

}  // namespace
