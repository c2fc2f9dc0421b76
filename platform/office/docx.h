// Word-processor documents in the docx format: the body's paragraphs held as the file has
// them (so that their runs keep their formatting), read as text, replaced or added to,
// their words walked for spelling, and saved by patching the package they came from, or as
// a new package.
//
// Texts are UTF-8. A document's text is its paragraphs joined by CR LF; inside a paragraph
// a tab is "\t" and a manual line break "\v" (vertical tab), as word processors write them.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace office {

class DocxDocument {
 public:
  DocxDocument();
  ~DocxDocument();
  DocxDocument(DocxDocument&&) noexcept;
  DocxDocument& operator=(DocxDocument&&) noexcept;

  // Reads a docx file; false with a text in error when it is missing, damaged or not a
  // word-processor document.
  bool open(const std::string& path, std::string& error);
  // An empty document of one empty paragraph.
  void create();

  std::string text() const;
  // Replaces the body's text (or adds it after the last paragraph when append): each line
  // of text (CR LF, LF or CR ends one) becomes a paragraph of one plain run.
  void put(const std::string& text, bool append);
  // Replaces every occurrence of old_text inside a paragraph, also across runs (the first
  // run of an occurrence takes the new text, with its formatting). Without match_case,
  // letters compare regardless of case (ASCII and Latin-1 letters); with whole_word, an
  // occurrence must not be part of a longer word. Answers the number replaced.
  int replace(const std::string& old_text, const std::string& new_text, bool match_case, bool whole_word);
  // Calls check(word) for every word of every paragraph in order; a non-empty answer
  // replaces that word (in its run). Answers the number replaced.
  int respell(const std::function<std::string(const std::string& word)>& check);

  // Writes the document to path: patching the package it was read from, or as a new
  // package; through a temporary file beside path. False with a text in error.
  bool save(const std::string& path, std::string& error) const;

 private:
  struct Body;
  std::unique_ptr<Body> body_;
  std::string source_;  // the package it was read from; empty for a new document
};

}  // namespace office
