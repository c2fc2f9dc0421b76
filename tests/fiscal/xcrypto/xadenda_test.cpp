/*
 * Checks how an envelope file leads to a companion file ending in AD.xml, and that no such file
 * appears when the input is missing or a text is not UTF-8. The name cases call xAdenda_file on
 * plain strings, while the writing cases put kEnvelope into a work folder and look at the files
 * and dialogs that result. The same envelope also feeds xGetDigest, so changing it can alter both
 * the golden file and the expected digest.
 */
#include "fiscal/xcrypto/xadenda.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/desktop/dialogs.h"
#include "tests/support/work_dir.h"

namespace {

// ACEPTADS counts only as a whole folder name after a separator, in either letter case. It is
// dropped with the folders below it, so /srv/cfe/aceptads/2024/ becomes /srv/cfe/, but a relative
// path starting with ACEPTADS/ keeps it.
TEST(XAdendaTest, OutputFileNames) {
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      {"sobre1.xml", "sobre1AD.xml"},
      {"sobre1", "sobre1AD.xml"},
      {"c:\\cfe\\ACEPTADS\\2024\\sobre1.xml", "c:\\cfe\\sobre1AD.xml"},
      {"/srv/cfe/aceptads/2024/sobre1.xml", "/srv/cfe/sobre1AD.xml"},
      {"/srv/cfe/AceptAds/sobre1.xml", "/srv/cfe/sobre1AD.xml"},
      {"/srv/cfe/ACEPTADS2/sobre1.xml", "/srv/cfe/ACEPTADS2/sobre1AD.xml"},
      {"/srv/cfe/noACEPTADS/sobre1.xml", "/srv/cfe/noACEPTADS/sobre1AD.xml"},
      {"/srv/v1.2/sobre1", "/srv/v1.2/sobre1AD.xml"},
      {"/srv/v1.2/sobre1.xml", "/srv/v1.2/sobre1AD.xml"},
      {"ACEPTADS/sobre1.xml", "ACEPTADS/sobre1AD.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(xAdenda_file(c.input), c.output) << c.input;
}

const char kEnvelope[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula version=\"1.0\">"
    "<RutReceptor>214</RutReceptor><RUCEmisor> 210000000012 </RUCEmisor><Idemisor> 7 </Idemisor>"
    "<CantCFE>2</CantCFE><Fecha>2026-12-26T10:00:00-03:00</Fecha>"
    "<X509Certificate>MIIB</X509Certificate></Caratula>\n"
    "<CFE version=\"1.0\"><eFact><Receptor><DocRecep> 211111110019 </DocRecep></Receptor>"
    "<Signature><DigestValue>ZGlnZXN0</DigestValue></Signature></eFact></CFE>\n"
    "<CFE version=\"1.0\"><eFact><DigestValue>otro</DigestValue></eFact></CFE></EnvioCFE>";

TEST(XAdendaTest, WritesTheEighteenLines) {
  testing_support::WorkDir work;
  std::filesystem::create_directories(work / "ACEPTADS" / "2026");
  work.write("ACEPTADS/2026/sobre1.xml", kEnvelope);
  xAdenda((work / "ACEPTADS/2026/sobre1.xml").string(), "Entrega <urgente> & \xC3\xBAnica", "Notas \xE2\x82\xAC");
  ASSERT_TRUE(work.exists("sobre1AD.xml"));
  // The eighteen lines, no line feed after the last.
  std::ifstream golden(QV_GOLDEN_DIR "/sobre1AD.xml", std::ios::binary);
  // Without this check an absent golden file would read as an empty string and show up as a
  // content mismatch.
  ASSERT_TRUE(golden);
  EXPECT_EQ(work.read("sobre1AD.xml"),
            std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()));
}

TEST(XAdendaTest, MissingFileAndBadTexts) {
  testing_support::WorkDir work;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs use_dialogs(dialogs);
  xAdenda((work / "nada.xml").string(), "", "");
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  EXPECT_TRUE(dialogs.shown().empty());
  work.write("sobre.xml", kEnvelope);
  // The byte F3 alone at the end is not valid UTF-8, so one dialog is expected and no file.
  xAdenda((work / "sobre.xml").string(), "caduc\xF3", "");
  EXPECT_FALSE(work.exists("sobreAD.xml"));
  ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST(XAdendaTest, DigestOfTheFirstSignature) {
  EXPECT_EQ(xGetDigest(kEnvelope), "ZGlnZXN0");
  EXPECT_EQ(xGetDigest("<CFE/>"), "");
}

}  // namespace
