/*
 * Keeps open documents in a map from handle to file name and DocxDocument, and works on them as
 * text. Operations on a handle look it up through find first and pass their result code through
 * done, which records it for error(); getdocument is the exception and leaves the code alone.
 * Plain text enters through read_document and leaves through text_lines and write_file, while
 * other content goes to DocxDocument's own open and save. Showing, printing and spelling questions
 * go to one display shared by all instances.
 */
#include "platform/office/word_component.h"

#include <hunspell.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/office/temp_beside.h"
#include "platform/values/code_page.h"
#include "platform/values/text.h"

namespace office {

namespace {

// Held as a bare pointer and not deleted here; while it is null, show, hide and printout answer
// kNoDisplay for a known handle.
DocumentDisplay* g_display = nullptr;

bool is_txt(const std::string& name) {
  return values::lower(std::filesystem::path(name).extension().string()) == ".txt";
}

// The text with CR LF line ends; with wrap, no line longer than 80 characters where a
// blank allows a break.
std::string text_lines(const std::string& text, bool wrap) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A vertical tab is taken as a line break inside the line, which is then split again, so
    // "a\vb" comes out as two lines.
    for (char& c : line)
      if (c == '\v') c = '\n';
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part);) {
      while (wrap && part.size() > 80) {
        // Searching back from index 80 accepts a blank just after the 80th byte, so the piece
        // before it is at most 80 long. The blank at the cut is dropped.
        std::size_t cut = part.rfind(' ', 80);
        if (cut == std::string::npos || cut == 0) break;
        out += part.substr(0, cut) + "\r\n";
        part = part.substr(cut + 1);
      }
      out += part + "\r\n";
    }
    // The inner getline yields no part for an empty line, so its line end has to be added here.
    if (line.empty()) out += "\r\n";
  }
  return out;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
  TempBeside temp(path);
  if (!temp.ok(error)) return false;
  {
    std::ofstream out(temp.path(), std::ios::binary);
    out << bytes;
    if (!out.flush()) {
      error = "\"" + path + "\" cannot be written";
      return false;
    }
  }
  return temp.commit(error);
}

bool read_document(const std::string& path, DocxDocument& doc, std::string& error) {
  if (!is_txt(path)) return doc.open(path, error);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "\"" + path + "\" cannot be read";
    return false;
  }
  std::ostringstream read;
  read << in.rdbuf();
  // The last line's end ends it; it does not begin another, empty paragraph.
  std::string text = read.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  doc.create();
  doc.put(text, false);
  return true;
}

class Hunspeller : public Speller {
 public:
  Hunspeller(const std::string& aff, const std::string& dic) : h_(Hunspell_create(aff.c_str(), dic.c_str())) {}
  ~Hunspeller() override { Hunspell_destroy(h_); }
  bool correct(const std::string& word) override { return Hunspell_spell(h_, word.c_str()) != 0; }
  std::vector<std::string> suggest(const std::string& word) override {
    char** list = nullptr;
    // The list and its strings are hunspell's, so they are copied into out before
    // Hunspell_free_list releases them.
    const int n = Hunspell_suggest(h_, &list, word.c_str());
    std::vector<std::string> out(list, list + std::max(n, 0));
    Hunspell_free_list(h_, &list, n);
    return out;
  }

 private:
  Hunhandle* h_;
};

}  // namespace

DocumentDisplay* document_display() { return g_display; }
void set_document_display(DocumentDisplay* display) { g_display = display; }

Speller* spanish_speller() {
  // The search runs once, on the first call, and its outcome is kept for the run, null included.
  // The static owns the speller, so callers must not delete it.
  static std::unique_ptr<Speller> speller = []() -> std::unique_ptr<Speller> {
    for (const char* name : {"es_ES", "es_MX", "es_AR", "es"}) {
      const std::string base = std::string("/usr/share/hunspell/") + name;
      if (std::filesystem::exists(base + ".aff") && std::filesystem::exists(base + ".dic"))
        return std::make_unique<Hunspeller>(base + ".aff", base + ".dic");
    }
    return nullptr;
  }();
  return speller.get();
}

// Map entries do not move when others are added or erased, so the pointer holds until this handle
// is closed.
WordComponent::Open* WordComponent::find(int handle) {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

int WordComponent::OpenWithHandle(const std::string& file, names::Value& handle) {
  Open open{file, {}};
  std::string error;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (!read_document(file, open.document, error)) return done(kCannotOpen);
  } else if (!templatefile.empty()) {
    DocxDocument from;
    if (!read_document(values::alltrim(templatefile), from, error)) return done(kCannotOpen);
    // A copy of the template's text and runs, saved as a package of its own.
    open.document = std::move(from);
  }
  // Reached only when any reading succeeded, so a failed open uses up no number and leaves the
  // caller's handle as it was. Numbers are not reused after a close.
  const int h = next_handle_++;
  open_.emplace(h, std::move(open));
  handle = static_cast<double>(h);
  return done(kDone);
}

int WordComponent::close(int handle) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  if (g_display) g_display->close(handle);
  open_.erase(handle);
  return done(kDone);
}

// The display gets the text as it is now; put and replace do not refresh it.
int WordComponent::show(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  return done(g_display->show(handle, open->file, open->document.text()) ? kDone : kNoDisplay);
}

int WordComponent::hide(int handle) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  g_display->hide(handle);
  return done(kDone);
}

int WordComponent::save(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  // The type follows the file name, so a text document goes back as unwrapped UTF-8 text. Going
  // through saveas also applies the readonly check.
  return saveas(handle, open->file, is_txt(open->file) ? "txt" : "docx", 0, 0);
}

// The type alone picks the content, whatever the file's extension. open->file stays as it was, so
// a later save still writes to the name used at opening.
int WordComponent::saveas(int handle, const std::string& file, const std::string& type, double dostext,
                          double linebreaks) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (readonly) return done(kReadOnly);
  std::string error;
  if (values::lower(values::alltrim(type)) != "txt")
    return done(open->document.save(file, error) ? kDone : kCannotSave);
  std::string bytes = text_lines(open->document.text(), linebreaks != 0);
  if (dostext != 0) {
    // A character the DOS code page lacks cannot be written as DOS text.
    const auto dos = values::utf8_to_code_page(bytes, values::CodePage::dos_850);
    if (!dos) return done(kCannotSave);
    bytes = *dos;
  }
  return done(write_file(file, bytes, error) ? kDone : kCannotSave);
}

int WordComponent::put(int handle, const std::string& text, double append) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  open->document.put(text, append != 0);
  return done(kDone);
}

int WordComponent::get(int handle, names::Value& text) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  text = open->document.text();
  return done(kDone);
}

int WordComponent::replace(int handle, const std::string& old_text, const std::string& new_text, double match_case,
                           double whole_word) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  open->document.replace(old_text, new_text, match_case != 0, whole_word != 0);
  return done(kDone);
}

int WordComponent::printout(int handle, double preview, double) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  return done(g_display->print(open->file, open->document.text(), preview != 0) ? kDone : kNoDisplay);
}

int WordComponent::spellcheck(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  Speller* speller = speller_ ? speller_ : spanish_speller();
  if (!speller) return done(kNoSpelling);
  if (!g_display) return done(kNoDisplay);
  // An empty answer means no change, so correct words return at once and suggestions are looked up
  // only for words the dictionary rejects.
  open->document.respell([&](const std::string& word) -> std::string {
    if (speller->correct(word)) return {};
    return g_display->respell(word, speller->suggest(word));
  });
  return done(kDone);
}

// The macro name is ignored: a known handle resets the return value to false and gets kNoMacros.
int WordComponent::runmacro(int handle, const std::string&) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  macro_return_ = false;
  return done(kNoMacros);
}

DocxDocument* WordComponent::getdocument(int handle) {
  Open* open = find(handle);
  return open ? &open->document : nullptr;
}

}  // namespace office
