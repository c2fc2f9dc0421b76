/*
 * Reads, edits and writes the text of word-processor documents, held as the XML tree of their main
 * part. open() or create() puts that tree into a Body, whose helpers list the paragraphs and cut
 * each into text pieces. text() joins those pieces, while replace() and respell() work on them and
 * write changes straight back to the tree's nodes. put() adds whole paragraphs instead. save()
 * turns the tree into text and hands it to write_package() with the path the document was opened
 * from, if any.
 */
#include "platform/office/docx.h"

#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "platform/office/zip_package.h"

namespace office {

namespace {

constexpr const char* kDocumentPart = "word/document.xml";

constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";
constexpr const char* kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
    R"(Target="word/document.xml"/></Relationships>)";
// The prefix used here must agree with the one create() stores in Body::w, or no element name
// would match.
constexpr const char* kEmptyDocument =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:body><w:p/><w:sectPr/></w:body></w:document>)";

// One piece of a paragraph's text: a text element, or a tab or break that cannot change.
struct Piece {
  pugi::xml_node node;
  // replace() keeps this in step with the node, since another match in the same piece is cut from
  // it.
  std::string text;
  bool editable;
};

// Folds ASCII letters and the Latin-1 capitals of UTF-8 ("Á" C3 81 ... "Þ" C3 9E) to lower
// case, byte for byte the same length.
std::string folded(std::string s) {
  // The equal length matters: replace() applies positions found in the folded text to the unfolded
  // one.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      s[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      // The small letter lies 32 higher, so C3 81 becomes C3 A1. C3 97 is the multiplication sign,
      // which has no lower case.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) s[i + 1] = static_cast<char>(d + 32);
      ++i;
    }
  }
  return s;
}

// Letters, digits and every byte of a character outside ASCII count as word characters.
bool word_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

void set_text(pugi::xml_node t, const std::string& text) {
  t.text().set(text.c_str());
  const bool edges = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  // Without this attribute word processors may drop the blanks at the ends of the element.
  if (edges && !t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

std::string to_text(const pugi::xml_document& doc) {
  std::ostringstream out;
  // Raw format adds no indentation or line breaks between the elements.
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

struct DocxDocument::Body {
  pugi::xml_document doc;
  std::string w;  // the prefix of the word-processing names, with its colon ("w:")

  std::string name(const char* local) const { return w + local; }
  pugi::xml_node body() const { return doc.document_element().child(name("body").c_str()); }

  // The paragraphs in document order (those of tables too), without descending into one.
  std::vector<pugi::xml_node> paragraphs() const {
    std::vector<pugi::xml_node> out;
    collect(body(), out);
    return out;
  }
  void collect(pugi::xml_node n, std::vector<pugi::xml_node>& out) const {
    for (pugi::xml_node c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      if (name("p") == c.name())
        out.push_back(c);
      else
        collect(c, out);
    }
  }

  // The paragraph's text pieces in order; a text box's paragraphs inside it are not its own.
  std::vector<Piece> pieces(pugi::xml_node p) const {
    std::vector<Piece> out;
    walk(p, out);
    return out;
  }
  // Text boxes are passed over here, and collect() does not look inside paragraphs, so their text
  // is neither read nor replaced. Deleted text of tracked changes is left out as well. Other
  // elements, such as runs and hyperlinks, are searched at any depth.
  void walk(pugi::xml_node n, std::vector<Piece>& out) const {
    for (pugi::xml_node c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string tag = c.name();
      if (tag == name("t"))
        out.push_back({c, c.text().get(), true});
      else if (tag == name("tab"))
        out.push_back({c, "\t", false});
      else if (tag == name("br") || tag == name("cr"))
        out.push_back({c, "\v", false});
      else if (tag != name("p") && tag != name("txbxContent") && tag != name("delText"))
        walk(c, out);
    }
  }

  // A paragraph of one plain run holding line.
  void add_paragraph(const std::string& line) {
    pugi::xml_node b = body();
    // The section properties must stay the last child of the body, so new paragraphs go before
    // them.
    pugi::xml_node sect = b.child(name("sectPr").c_str());
    pugi::xml_node p = sect ? b.insert_child_before(name("p").c_str(), sect) : b.append_child(name("p").c_str());
    if (line.empty()) return;
    pugi::xml_node r = p.append_child(name("r").c_str());
    std::string run;
    // A tab or break is an element of its own beside the text, so the text gathered so far is
    // written out first: "a\tb" becomes a text, a tab and a text element in one run.
    auto flush = [&] {
      if (run.empty()) return;
      set_text(r.append_child(name("t").c_str()), run);
      run.clear();
    };
    for (const char c : line) {
      if (c == '\t' || c == '\v') {
        flush();
        r.append_child(name(c == '\t' ? "tab" : "br").c_str());
      } else {
        run += c;
      }
    }
    flush();
  }
};

DocxDocument::DocxDocument() : body_(std::make_unique<Body>()) { create(); }
// Defaulted here, where Body is complete, because a std::unique_ptr needs the whole type to delete
// it.
DocxDocument::~DocxDocument() = default;
DocxDocument::DocxDocument(DocxDocument&&) noexcept = default;
DocxDocument& DocxDocument::operator=(DocxDocument&&) noexcept = default;

bool DocxDocument::open(const std::string& path, std::string& error) {
  ZipPackage zip;
  if (!zip.open(path, error)) return false;
  if (!zip.has(kDocumentPart)) {
    error = "\"" + path + "\" is not a word-processor document";
    return false;
  }
  const auto text = zip.read(kDocumentPart, error);
  if (!text) return false;
  // Parsed into a separate Body that is swapped in only at the end, so a failed open leaves the
  // current document and its source path as they were.
  auto body = std::make_unique<Body>();
  const pugi::xml_parse_result parsed = body->doc.load_buffer(text->data(), text->size(), pugi::parse_default);
  const std::string root = body->doc.document_element().name();
  const auto colon = root.find(':');
  // The prefix is taken from the file: a root "w:document" gives "w:", a bare "document" gives an
  // empty one.
  body->w = colon == std::string::npos ? "" : root.substr(0, colon + 1);
  if (!parsed || root != body->w + "document" || !body->body()) {
    error = "\"" + path + "\": " + kDocumentPart + " is damaged";
    return false;
  }
  body_ = std::move(body);
  source_ = path;
  return true;
}

void DocxDocument::create() {
  body_ = std::make_unique<Body>();
  body_->doc.load_string(kEmptyDocument);
  body_->w = "w:";
  // An empty source path is what tells save() that the document is new.
  source_.clear();
}

std::string DocxDocument::text() const {
  std::string out;
  bool first = true;
  for (pugi::xml_node p : body_->paragraphs()) {
    if (!first) out += "\r\n";
    first = false;
    for (const Piece& piece : body_->pieces(p)) out += piece.text;
  }
  return out;
}

void DocxDocument::put(const std::string& text, bool append) {
  pugi::xml_node b = body_->body();
  if (!append) {
    for (pugi::xml_node c = b.first_child(); c;) {
      // Taken before the removal, as a removed node no longer leads to its sibling.
      pugi::xml_node next = c.next_sibling();
      if (body_->name("sectPr") != c.name()) b.remove_child(c);
      c = next;
    }
  }
  std::string line;
  // Runs one step past the end so that the last line is added too. An empty text therefore gives
  // one empty paragraph, and "a\n" gives "a" and an empty one.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      body_->add_paragraph(line);
      line.clear();
      // A CR LF pair ends one line, not two.
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
}

int DocxDocument::replace(const std::string& old_text, const std::string& new_text, bool match_case, bool whole_word) {
  if (old_text.empty()) return 0;
  int replaced = 0;
  const std::string needle = match_case ? old_text : folded(old_text);
  for (pugi::xml_node p : body_->paragraphs()) {
    std::vector<Piece> pieces = body_->pieces(p);
    std::string all;
    // The offset of each piece within the joined text, which lets a match run across several
    // pieces.
    std::vector<std::size_t> starts;
    for (const Piece& piece : pieces) {
      starts.push_back(all.size());
      all += piece.text;
    }
    const std::string hay = match_case ? all : folded(all);
    // Found from the end backwards, so that earlier positions stay where they were.
    std::vector<std::size_t> found;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) {
      const std::size_t end = at + needle.size();
      // Either neighbour being a word character rules the match out: "art" in "party" fails on the
      // 'p' before it.
      if (whole_word && ((at > 0 && word_byte(hay[at - 1])) || (end < hay.size() && word_byte(hay[end])))) continue;
      found.push_back(at);
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
      const std::size_t at = *it, end = at + needle.size();
      // Finds the pieces holding the match's first and last byte. With "ab", "cd", "ef" (starts 0,
      // 2, 4) and "bcde" at 1, end is 5, so first is 0 and last is 2; head is "a" and tail is "f".
      // The strict comparison for last keeps a match that ends on a boundary out of the next
      // piece.
      std::size_t first = 0, last = 0;
      while (first + 1 < pieces.size() && starts[first + 1] <= at) ++first;
      while (last + 1 < pieces.size() && starts[last + 1] < end) ++last;
      // A match that begins or ends with a tab or break is left alone and not counted; one with a
      // tab or break in its middle is replaced.
      if (!pieces[first].editable || !pieces[last].editable) continue;
      const std::string head = pieces[first].text.substr(0, at - starts[first]);
      const std::string tail = pieces[last].text.substr(end - starts[last]);
      if (first == last) {
        pieces[first].text = head + new_text + tail;
        set_text(pieces[first].node, pieces[first].text);
      } else {
        pieces[first].text = head + new_text;
        set_text(pieces[first].node, pieces[first].text);
        // The new text stands wholly in the first piece and takes that run's formatting. Text
        // elements in between are emptied but stay in the tree, while tabs and breaks are removed
        // from it.
        for (std::size_t k = first + 1; k < last; ++k) {
          if (pieces[k].editable)
            set_text(pieces[k].node, "");
          else
            pieces[k].node.parent().remove_child(pieces[k].node);
          pieces[k].text.clear();
        }
        pieces[last].text = tail;
        set_text(pieces[last].node, tail);
      }
      ++replaced;
    }
  }
  return replaced;
}

int DocxDocument::respell(const std::function<std::string(const std::string& word)>& check) {
  int replaced = 0;
  for (pugi::xml_node p : body_->paragraphs()) {
    for (Piece& piece : body_->pieces(p)) {
      if (!piece.editable) continue;
      std::string out;
      bool changed = false;
      const std::string& s = piece.text;
      // Copies everything that is not a word unchanged, so blanks and punctuation survive the
      // rebuilding of the text.
      for (std::size_t i = 0; i < s.size();) {
        if (!word_byte(s[i])) {
          out += s[i++];
          continue;
        }
        std::size_t j = i;
        while (j < s.size() && word_byte(s[j])) ++j;
        const std::string word = s.substr(i, j - i);
        const std::string better = check(word);
        // An empty answer from check keeps the word, as does the same word given back.
        if (!better.empty() && better != word) {
          out += better;
          changed = true;
          ++replaced;
        } else {
          out += word;
        }
        // Continues after the original word, so a replacement is not checked again.
        i = j;
      }
      if (changed) set_text(piece.node, out);
    }
  }
  return replaced;
}

bool DocxDocument::save(const std::string& path, std::string& error) const {
  std::map<std::string, std::string> parts{{kDocumentPart, to_text(body_->doc)}};
  // A new document has no package to draw on, so the content types and the relationship naming the
  // main part are supplied here.
  if (source_.empty()) {
    parts.emplace("[Content_Types].xml", kContentTypes);
    parts.emplace("_rels/.rels", kPackageRels);
  }
  return write_package(source_, path, parts, error);
}

}  // namespace office
