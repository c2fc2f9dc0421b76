/*
 * Builds an XML document piece by piece, appending each piece to an in-memory buffer and, when a
 * file is open, to that file as well. Write operations first clear the last error and check the
 * document's state, then check names and text, and only then emit, so refused input leaves no
 * half-written markup. A start tag stays unfinished until content or an end tag follows, which is
 * what lets attributes be added. The stack of open element names supplies both the end tags and
 * the indentation, and the buffer's last character tells whether a new line has begun.
 */
#include "platform/xml/writer.h"

#include <libxml/tree.h>

#include <cerrno>
#include <cstring>

namespace xml {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed
// (truncated, overlong, a surrogate or past U+10FFFF).
std::size_t decode(std::string_view text, std::size_t i, char32_t& cp) {
  // The lead byte fixes the length, the first payload bits and the smallest code point that length
  // may encode. For C3 A9, 0xC3 & 0x1F gives 3, and (3 << 6) | 0x29 gives U+00E9.
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end of a truncated sequence.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Needs no upper bound, because decode has already refused anything past U+10FFFF. The gaps leave
// out most control characters, the surrogates, U+FFFE and U+FFFF.
bool is_xml_char(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         cp >= 0x10000;
}

}  // namespace

bool is_xml_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t len = decode(text, i, cp);
    if (len == 0 || !is_xml_char(cp)) return false;
    i += len;
  }
  return true;
}

// Works byte by byte: every byte of a multi-byte UTF-8 sequence is 0x80 or higher, so none can be
// mistaken for a character escaped here.
std::string escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

// The apostrophe stays as it is because WriteAttribute puts the value between double quotes.
std::string escape_attribute(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

Writer::~Writer() {
  if (file_ != nullptr) std::fclose(file_);
}

// Returns false in every case, so that a caller can record the error and leave in one statement.
bool Writer::fail(int code, std::string text) {
  error_code_ = code;
  error_text_ = std::move(text);
  return false;
}

// Clears the last error; false (with the error set) when no document is open or its file
// has failed.
bool Writer::begin_operation() {
  error_code_ = writer_error::kNone;
  error_text_.clear();
  if (!open_) return fail(writer_error::kNotOpen, "No XML document is open.");
  return written();
}

// True unless the file has failed; then false with the error set.
bool Writer::written() { return !io_failed_ || fail(writer_error::kIo, "Cannot write the file " + path_ + "."); }

bool Writer::check_text(std::string_view text) {
  if (is_xml_text(text)) return true;
  return fail(writer_error::kBadCharacter, "The text holds a character that XML cannot carry, or is not UTF-8.");
}

bool Writer::check_name(std::string_view name) {
  // The copy supplies the terminating zero that libxml2 expects. The is_xml_text test also refuses
  // a zero byte inside the name, at which libxml2 would stop reading and judge only the part
  // before it. A prefixed name such as a:b passes.
  const std::string owned(name);
  if (!name.empty() && is_xml_text(name) && xmlValidateQName(reinterpret_cast<const xmlChar*>(owned.c_str()), 0) == 0)
    return true;
  return fail(writer_error::kBadName, "\"" + owned + "\" is not an XML name.");
}

// The buffer grows even after the file has failed; the failure is only noted here, and callers
// learn of it through written().
void Writer::emit(std::string_view text) {
  buffer_ += text;
  if (file_ != nullptr && !io_failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    io_failed_ = true;
}

void Writer::close_start_tag() {
  if (!start_tag_pending_) return;
  emit(">");
  start_tag_pending_ = false;
}

// The buffer is emptied here and not in Close, so a closed document's text stays readable until
// the next one starts. Clearing io_failed_ keeps one file's failure from spoiling the next
// document.
void Writer::start_document() {
  buffer_.clear();
  elements_.clear();
  start_tag_pending_ = false;
  io_failed_ = false;
  open_ = true;
  error_code_ = writer_error::kNone;
  error_text_.clear();
}

bool Writer::Open(const std::string& path) {
  if (open_) Close();
  start_document();
  // start_document has marked the document open. That is withdrawn until fopen succeeds, or later
  // writes would be accepted with no file behind them.
  open_ = false;
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr)
    return fail(writer_error::kIo, "Cannot create the file " + path + ": " + std::strerror(errno) + ".");
  open_ = true;
  emit(kDeclaration);
  return written();
}

bool Writer::OpenToString() {
  if (open_) Close();
  path_.clear();
  start_document();
  return true;
}

bool Writer::WriteStartElement(std::string_view name) {
  if (!begin_operation() || !check_name(name)) return false;
  close_start_tag();
  // A child that follows its parent's start tag or text needs a new line; after the declaration or
  // a sibling's end tag the line has already ended.
  if (!buffer_.empty() && buffer_.back() != '\n') emit(kLineEnd);
  emit(std::string(elements_.size(), '\t'));
  emit("<");
  emit(name);
  elements_.emplace_back(name);
  start_tag_pending_ = true;
  return written();
}

bool Writer::WriteAttribute(std::string_view name, std::string_view value) {
  if (!begin_operation()) return false;
  if (elements_.empty()) return fail(writer_error::kNoElement, "No element is open.");
  if (!start_tag_pending_)
    return fail(writer_error::kAttributeTooLate, "An attribute must come right after its element's start.");
  if (!check_name(name) || !check_text(value)) return false;
  emit(" ");
  emit(name);
  emit("=\"");
  emit(escape_attribute(value));
  emit("\"");
  return written();
}

bool Writer::WriteEndElement() {
  if (!begin_operation()) return false;
  if (elements_.empty()) return fail(writer_error::kNoElement, "No element is open.");
  // The name is taken before the pop destroys it. After the pop the stack size equals the depth at
  // which the element started, so the end tag lines up with its start tag.
  const std::string name = std::move(elements_.back());
  elements_.pop_back();
  // An element with nothing inside becomes <a></a> on one line. After a child's line end the end
  // tag is indented, and after text it follows directly.
  if (start_tag_pending_) {
    close_start_tag();
  } else if (!buffer_.empty() && buffer_.back() == '\n') {
    emit(std::string(elements_.size(), '\t'));
  }
  emit("</");
  emit(name);
  emit(">");
  emit(kLineEnd);
  return written();
}

bool Writer::WriteElement(std::string_view name, std::string_view value) {
  // Both arguments are checked before anything is written; otherwise a bad value would be found
  // only after the start tag had gone out.
  if (!begin_operation() || !check_name(name) || !check_text(value)) return false;
  return WriteStartElement(name) && WriteText(value) && WriteEndElement();
}

bool Writer::WriteText(std::string_view text) {
  if (!begin_operation() || !check_text(text)) return false;
  close_start_tag();
  emit(escape_text(text));
  return written();
}

bool Writer::WriteRawText(std::string_view text) {
  if (!begin_operation() || !check_text(text)) return false;
  close_start_tag();
  emit(text);
  return written();
}

// Flush and close run as separate statements so that the file is closed even when the flush fails.
// Resetting file_ keeps the destructor from closing it again.
bool Writer::finish_file() {
  if (file_ == nullptr) return true;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return flushed && closed;
}

// The loop over the open elements must stop on a file failure: WriteEndElement would then return
// before removing a name, and the loop would never end.
bool Writer::Close() {
  error_code_ = writer_error::kNone;
  error_text_.clear();
  if (!open_) return fail(writer_error::kNotOpen, "No XML document is open.");
  while (!elements_.empty() && !io_failed_) WriteEndElement();
  open_ = false;
  elements_.clear();
  start_tag_pending_ = false;
  // Buffered output may reach the disk only now, so a full disk can first show here, and written()
  // has to come after.
  if (!finish_file()) io_failed_ = true;
  return written();
}

}  // namespace xml
