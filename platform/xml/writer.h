// The XML writer: one document at a time, written to a file or to a text in memory.
//
// The writer always escapes ("&amp; &lt; &gt;" in text, "&amp; &lt; &quot;" in attribute
// values), never writes an empty element as <a/>, and lays the document out in lines:
// every element ends its line with a carriage return and a line feed, and an element
// inside another starts its line with one tab per enclosing element. Texts are UTF-8.
//
// Every operation answers true when it did what it says. One that fails writes nothing,
// and ErrorCode()/ErrorText() tell why until the next operation. A failure of the file
// (it cannot be written, the disk is full) spoils the rest of the document: every later
// write fails too, and so does Close.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

// Error codes of the writer; 0 is success.
namespace writer_error {
inline constexpr int kNone = 0;
inline constexpr int kNotOpen = 1;           // no document is open
inline constexpr int kBadName = 2;           // not an XML name
inline constexpr int kBadCharacter = 3;      // a character XML 1.0 cannot carry, or bad UTF-8
inline constexpr int kNoElement = 4;         // no element is open (end element, attribute)
inline constexpr int kAttributeTooLate = 5;  // the element just opened already has content
inline constexpr int kIo = 6;                // the file could not be opened or written
}  // namespace writer_error

class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Starts a document in the file at path, created or emptied, beginning with the XML
  // declaration line. A document still open is closed first.
  bool Open(const std::string& path);
  // Starts a document in memory, without a declaration of its own. A document still open
  // is closed first.
  bool OpenToString();

  bool WriteStartElement(std::string_view name);
  // Adds an attribute to the element just opened, before anything is written inside it.
  bool WriteAttribute(std::string_view name, std::string_view value);
  // Closes the innermost open element; one with nothing inside gets its end tag all the same.
  bool WriteEndElement();
  // A whole element holding the value as its text.
  bool WriteElement(std::string_view name, std::string_view value);
  // The text, escaped, inside the open element (or at the top of the document).
  bool WriteText(std::string_view text);
  // The text unchanged, without escaping: the caller answers for it being well-formed
  // XML. Characters that XML cannot carry are refused all the same.
  bool WriteRawText(std::string_view text);

  // Closes every element still open, then the document; the file is flushed and closed.
  // False when there was no document or the file could not be written.
  bool Close();

  // True while a document is open.
  bool IsOpen() const { return open_; }
  // Elements opened and not yet closed.
  int Depth() const { return static_cast<int>(elements_.size()); }
  // The text written so far in the current (or the last closed) document.
  const std::string& BufferContent() const { return buffer_; }
  // The same text; the name under which the in-memory mode reads its result.
  const std::string& ResultingString() const { return buffer_; }

  int ErrorCode() const { return error_code_; }
  const std::string& ErrorText() const { return error_text_; }

 private:
  bool begin_operation();
  bool written();
  bool fail(int code, std::string text);
  bool check_name(std::string_view name);
  bool check_text(std::string_view text);
  void close_start_tag();
  void emit(std::string_view text);
  void start_document();
  bool finish_file();

  std::FILE* file_ = nullptr;
  std::string path_;
  bool open_ = false;
  bool io_failed_ = false;
  bool start_tag_pending_ = false;
  std::vector<std::string> elements_;
  std::string buffer_;
  int error_code_ = writer_error::kNone;
  std::string error_text_;
};

// The text with "&", "<" and ">" escaped, and carriage returns as "&#13;" so that a reader
// gets them back.
std::string escape_text(std::string_view text);
// The value with "&", "<" and '"' escaped, and tab, line feed and carriage return as
// character references so that a reader does not turn them into blanks.
std::string escape_attribute(std::string_view value);
// True iff text is well-formed UTF-8 made only of characters XML 1.0 can carry.
bool is_xml_text(std::string_view text);

}  // namespace xml
