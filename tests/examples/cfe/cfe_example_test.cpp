// The e-ticket example: its ticket file, and a whole run checked by xmlsec1 and zbarimg.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "examples/cfe/tickets.h"
#include "fiscal/xcrypto/tokens.h"
#include "tests/support/command.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_command;

struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/qv_cfe_example_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(CfeExample, ReadsTicketsByTheirSeriesAndNumber) {
  std::string error;
  auto tickets = cfe_example::read_tickets(CFE_EXAMPLE_DIR "/tickets.txt", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(tickets.size(), 2u);
  EXPECT_EQ(tickets[0].lines.size(), 2u);
  EXPECT_DOUBLE_EQ(tickets[0].total(), 160.6);
  EXPECT_EQ(tickets[1].lines[1].name, "Obsequio");

  TempDir dir;
  std::ofstream(dir.path / "bad.txt") << "# header\nA;1;2026-12-26;Cafe;2;62.80\nA;1;26/12/2026;Cafe;2;1\n";
  EXPECT_TRUE(cfe_example::read_tickets((dir.path / "bad.txt").string(), error).empty());
  EXPECT_EQ(error, (dir.path / "bad.txt").string() + ":3: expected series;number;date;item;quantity;price");
}

TEST(CfeExample, SignsTheEnvelopeAndWritesEachTicketsQrCode) {
  TempDir dir;
  ASSERT_EQ(run_command({"sh", CFE_EXAMPLE_DIR "/make-test-certificate", dir.path.string(), "Clave.2026"}).status, 0);
  const fs::path out = dir.path / "out";
  auto result = run_command({CFE_EXAMPLE_PROGRAM, CFE_EXAMPLE_DIR "/tickets.txt", (dir.path / "emisor.pem").string(),
                             "Clave.2026", out.string()});
  ASSERT_EQ(result.status, 0) << result.output;
  std::ifstream in(out / "envelope.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const std::string cfe = gettoken(text.str(), "CFE", n);
    const fs::path one = dir.path / "cfe.xml";
    std::ofstream(one, std::ios::binary) << cfe;
    EXPECT_EQ(run_command({"xmlsec1", "--verify", "--pubkey-cert-pem", (dir.path / "emisor.pem").string(),
                           one.string()}).status, 0);
    const std::string digest = getvalue(gettoken(cfe, "DigestValue", 1));
    const std::string image = (out / ("A-" + std::to_string(n) + ".bmp")).string();
    auto qr = run_command({"zbarimg", "--quiet", "--raw", image});
    EXPECT_EQ(qr.status, 0);
    EXPECT_NE(qr.output.find(",101,A," + std::to_string(n) + ","), std::string::npos) << qr.output;
    EXPECT_NE(qr.output.find(digest), std::string::npos) << qr.output;
    EXPECT_NE(result.output.find(digest), std::string::npos) << result.output;
  }
}

}  // namespace
