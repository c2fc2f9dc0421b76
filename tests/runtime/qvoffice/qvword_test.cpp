// The word-processor procedures: documents written, changed and read back by python-docx,
// text files with CR LF and the DOS code page, spelling walked through scripted dialogs.
#include "runtime/qvoffice/qvword.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/dialogs.h"
#include "runtime/qvoffice/document_viewer.h"
#include "startup/ground/shared.h"
#include "tests/platform/office/openpyxl.h"
#include "tests/support/work_dir.h"

namespace {

using names::Value;
using office_testing::run_python;

// Reads in binary mode so that CR LF and code page bytes can be compared as they are. A file that
// does not exist gives an empty string and no error.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordingDisplay : public office::DocumentDisplay {
 public:
  std::vector<std::string> calls;
  bool show(int, const std::string&, const std::string& text) override {
    calls.push_back("show " + text);
    return true;
  }
  void hide(int) override { calls.push_back("hide"); }
  void close(int) override { calls.push_back("close"); }
  bool print(const std::string&, const std::string&, bool preview) override {
    calls.push_back(std::string("print preview=") + (preview ? "1" : "0"));
    return true;
  }
  // Passed on to the real viewer, which asks through the desktop dialogs. The fixture's scripted
  // dialogs then supply the choice, so the spelling test covers that path too.
  std::string respell(const std::string& word, const std::vector<std::string>& s) override {
    return document_viewer().respell(word, s);
  }
};

class Documents : public testing::Test {
 protected:
  void SetUp() override {
    office::WordComponent& w = QvWordApp();
    w.readonly = false;
    w.templatefile.clear();
    office::set_document_display(&display);
    desktop::set_dialogs(&dialogs);
  }
  // The component and the desktop hold plain pointers to objects of the fixture or of a test. A
  // speller that is local to a test is already destroyed when this runs, so its pointer must be
  // dropped before another spelling check.
  void TearDown() override {
    office::set_document_display(nullptr);
    desktop::set_dialogs(nullptr);
    QvWordApp().set_speller(nullptr);
  }
  double open(const std::string& name) {
    Value handle = false;
    EXPECT_EQ(qvWOpen("  " + (dir / name).string() + "  ", handle), 0) << "opened by its name without the blanks";
    return std::get<double>(handle);
  }
  testing_support::WorkDir dir;
  RecordingDisplay display;
  desktop::ScriptedDialogs dialogs;
};

TEST_F(Documents, ANewDocumentReadsBackInPythonDocx) {
  const double h = open("carta.docx");
  // CR LF separates paragraphs, a tab stays inside its paragraph, and two CR LF in a row leave an
  // empty paragraph between them.
  ASSERT_EQ(qvWPut(h, "Estimado señor:\r\nSu pedido\tnúmero 1001\r\n\r\nSaludos"), 0);
  // With 1 the text is added as a paragraph of its own at the end, so "Posdata" follows "Saludos"
  // after a CR LF.
  ASSERT_EQ(qvWPut(h, "Posdata", 1), 0);
  Value text = false;
  ASSERT_EQ(qvWGet(h, text), 0);
  EXPECT_EQ(text, Value(std::string("Estimado señor:\r\nSu pedido\tnúmero 1001\r\n\r\nSaludos\r\nPosdata")));
  ASSERT_EQ(qvWSave(h), 0);
  const std::string out = run_python(R"(import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs: print(repr(p.text))
)",
                                     dir / "carta.docx");
  // Four lines and the added one make five paragraphs. repr shows the tab as \t and makes the
  // empty paragraph visible.
  EXPECT_EQ(out, "'Estimado señor:'\n'Su pedido\\tnúmero 1001'\n''\n'Saludos'\n'Posdata'\n");
}

TEST_F(Documents, ReplacingReachesAcrossRunsAndKeepsTheOthersFormatting) {
  // "Pérez" is split over two runs, "Pér" in bold and "ez" at the start of the next, so a search
  // within single runs would miss it.
  ASSERT_EQ(run_python(R"(import sys, docx
d = docx.Document()
p = d.add_paragraph()
p.add_run('Sr. ')
b = p.add_run('Pér')
b.bold = True
p.add_run('ez, su pedido PÉREZ-1 y el de Pereza.')
d.add_paragraph('Otro párrafo de pérez')
d.save(sys.argv[1])
)",
                       dir / "modelo.docx"),
            "");
  const double h = open("modelo.docx");
  // Regardless of case, whole words only: "Pereza" stays.
  ASSERT_EQ(qvWReplace(h, "pérez", "Gómez", 0, 1), 0);
  // The last two arguments are match case and whole words: 0, 1 for the first replacement and 1, 0
  // here. A search that finds nothing is no error, as the next step shows.
  ASSERT_EQ(qvWReplace(h, "pedido", "encargo", 1, 0), 0);
  ASSERT_EQ(qvWReplace(h, "PEDIDO", "nada", 1, 0), 0) << "with case, nothing matches";
  ASSERT_EQ(qvWSaveAs(h, (dir / "carta.doc").string()), 0) << "type \"doc\": docx content under that name";
  const std::string out = run_python(R"(import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs: print(p.text, [bool(r.bold) for r in p.runs])
)",
                                     dir / "carta.doc");
  // The new word goes whole into the run where the match began and takes its bold, while "ez" is
  // removed from the run after it. Three runs remain with their formatting. "PÉREZ-1" matches
  // because the hyphen ends the word.
  EXPECT_EQ(out,
            "Sr. Gómez, su encargo Gómez-1 y el de Pereza. [False, True, False]\n"
            "Otro párrafo de Gómez [False]\n");
}

TEST_F(Documents, SavedAsTextWithCrLfTheDosCodePageAndWrappedLines) {
  const double h = open("nota.docx");
  qvWPut(h, "Año\r\n" + std::string(50, 'a') + " " + std::string(50, 'b'));
  ASSERT_EQ(qvWSaveAs(h, (dir / "nota.txt").string(), "txt"), 0);
  // Without the wrapping argument the line of 50 + 1 + 50 = 101 characters stays whole. The last
  // line also ends in CR LF.
  EXPECT_EQ(bytes_of(dir / "nota.txt"), "Año\r\n" + std::string(50, 'a') + " " + std::string(50, 'b') + "\r\n");
  ASSERT_EQ(qvWSaveAs(h, (dir / "dos.txt").string(), " TXT ", 1, 1), 0);
  // The type is trimmed and taken in any case. The two ones ask for the DOS code page, where ñ is
  // the byte A4, and for wrapping, where the line break takes the place of the blank between the
  // two words.
  EXPECT_EQ(bytes_of(dir / "dos.txt"), "A\xA4o\r\n" + std::string(50, 'a') + "\r\n" + std::string(50, 'b') + "\r\n");
  qvWPut(h, "€ no está en la página 850");
  // Code page 850 has no euro sign, so the save fails. The text has to be converted before the
  // target is opened for writing, or the old file would be lost.
  EXPECT_EQ(qvWSaveAs(h, (dir / "dos.txt").string(), "txt", 1), office::kCannotSave);
  EXPECT_NE(bytes_of(dir / "dos.txt").find("A\xA4o"), std::string::npos) << "the old file stays";

  // A text file opens as a document of its lines.
  const double t = open("nota.txt");
  Value text = false;
  qvWGet(t, text);
  // The CR LF at the end of the file closes the last line and does not add an empty paragraph.
  EXPECT_EQ(text, Value("Año\r\n" + std::string(50, 'a') + " " + std::string(50, 'b')));
}

TEST_F(Documents, DefaultsOptionsAndRefusals) {
  const double h = open("d.docx");
  EXPECT_EQ(qvWPrint(h), 0);
  EXPECT_EQ(qvWShow(h), 0);
  EXPECT_EQ(qvWHide(h), 0);
  // The document is new and empty, so the text shown after "show " is empty too.
  EXPECT_EQ(display.calls, (std::vector<std::string>{"print preview=0", "show ", "hide"}));
  EXPECT_EQ(qvWTemplate("  plantilla.docx "), 0);
  EXPECT_EQ(QvWordApp().templatefile, "  plantilla.docx ") << "kept with its blanks";
  qvWTemplate("");
  qvWReadOnly(true);
  EXPECT_EQ(qvWSave(h), office::kReadOnly);
  // Opening the new document created no file, and the refused save must not create one either.
  EXPECT_FALSE(std::filesystem::exists(dir / "d.docx"));
  qvWReadOnly(false);
  EXPECT_EQ(qvWRunMacro(h, "AutoOpen"), office::kNoMacros);
  Value error = false;
  EXPECT_EQ(qvWError(error), office::kNoMacros);

  // The file begins with the letters of a zip archive but is none, so a look at its first bytes
  // would not be enough to refuse it.
  std::ofstream(dir / "roto.docx") << "PK not really";
  Value handle = false;
  EXPECT_EQ(qvWOpen((dir / "roto.docx").string(), handle), office::kCannotOpen);
  // This one is a real zip package under a docx name, but it holds a workbook. It must be refused
  // for its content, and neither failed open may write a handle.
  ASSERT_EQ(run_python("import sys, openpyxl\nopenpyxl.Workbook().save(sys.argv[1])\n", dir / "libro.docx"), "");
  EXPECT_EQ(qvWOpen((dir / "libro.docx").string(), handle), office::kCannotOpen) << "a workbook is no document";
  EXPECT_EQ(handle, Value(false));
  EXPECT_EQ(qvWGet(99, error), office::kNoSuchWorkbook);
}

// A dictionary that knows every word but "ortografia".
class OneMistake : public office::Speller {
 public:
  bool correct(const std::string& w) override { return w != "ortografia"; }
  std::vector<std::string> suggest(const std::string&) override { return {"ortografía", "ortográfica"}; }
};

TEST_F(Documents, SpellingOffersTheSuggestionsAndPutsTheChosenOne) {
  OneMistake speller;
  QvWordApp().set_speller(&speller);
  // The language decides the title and the word "Omitir" of the dialog. It is shared by the whole
  // run and not reset by TearDown, so it is cleared at the end of the test.
  shared().qv_msgl = "spa";
  const double h = open("s.docx");
  qvWPut(h, "La ortografia, y otra ortografia.");
  // The answers are queued first, because qvWSpellCheck asks while it runs. Choices count from 0:
  // 0 and 1 are the suggestions, 2 is "Omitir", which comes after them.
  dialogs.pick(0);
  dialogs.pick(2);  // the second: Omitir
  ASSERT_EQ(qvWSpellCheck(h), 0);
  // The same word is offered once for each place it stands, so correcting the first leaves the
  // second to be asked about. The word comes without the comma or the full stop that follows it.
  ASSERT_EQ(dialogs.offered().size(), 2u);
  EXPECT_EQ(dialogs.offered()[0].title, "Ortografía");
  EXPECT_EQ(dialogs.offered()[0].prompt, "ortografia");
  EXPECT_EQ(dialogs.offered()[0].choices, (std::vector<std::string>{"ortografía", "ortográfica", "Omitir"}));
  Value text = false;
  qvWGet(h, text);
  EXPECT_EQ(text, Value(std::string("La ortografía, y otra ortografia.")));
  shared().qv_msgl.clear();
}

TEST(SpanishDictionary, KnowsAccentsAndSuggestsThem) {
  office::Speller* speller = office::spanish_speller();
  ASSERT_TRUE(speller) << "hunspell's Spanish dictionary is installed by the setup";
  EXPECT_TRUE(speller->correct("ortografía"));
  EXPECT_FALSE(speller->correct("ortografia"));
  const auto s = speller->suggest("ortografia");
  // Searched for anywhere in the list, because the order of the suggestions depends on the
  // installed dictionary.
  EXPECT_NE(std::find(s.begin(), s.end(), "ortografía"), s.end());
}

}  // namespace
