/*
 * Checks a raw message against the size and structure limits, then lets GMime parse it and gathers
 * headers, text and attachments. The limits are tested on the raw bytes first, so a refused
 * message never reaches the parser. walk then goes through the tree of parts and sorts each leaf
 * into plain text, HTML or attachments, and read_mail chooses between the two texts at the end.
 * Strings from GMime pass through valid_utf8 or header_text before they reach the caller, while
 * attachment contents stay plain bytes.
 */
#include "platform/office/mime_reader.h"

#include <gmime/gmime.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/office/html_text.h"
#include "platform/office/mail_codes.h"
#include "platform/office/spreadsheet_component.h"

namespace office {

namespace {

void init_gmime() {
  // call_once lets several threads read their first message at the same time: one runs g_mime_init
  // and the others wait until it has finished.
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// The GObject reference of p, given back when the holder goes.
template <typename T>
struct Ref {
  T* p;
  explicit Ref(T* object) : p(object) {}
  ~Ref() {
    if (p != nullptr) g_object_unref(p);
  }
  // Not copyable, because two holders of one pointer would each give back the same single
  // reference.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
};

struct Options {
  GMimeParserOptions* p = g_mime_parser_options_new();
  Options() {
    // 8-bit headers without a charset: UTF-8 when they are, else the usual Western one.
    static const char* charsets[] = {"UTF-8", "windows-1252", nullptr};
    // GMime reads the list up to the closing null pointer and tries the charsets in order. UTF-8
    // has to come first, since nearly any byte sequence can be read as windows-1252.
    g_mime_parser_options_set_fallback_charsets(p, charsets);
    g_mime_parser_options_set_rfc2047_compliance_mode(p, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_address_compliance_mode(p, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_parameter_compliance_mode(p, GMIME_RFC_COMPLIANCE_LOOSE);
  }
  ~Options() { g_mime_parser_options_free(p); }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
};

std::string valid_utf8(const char* text) {
  if (text == nullptr) return {};
  // g_utf8_make_valid puts U+FFFD in place of invalid bytes and returns a new string that must be
  // given back with g_free. The length -1 means that the text ends at its null byte.
  gchar* valid = g_utf8_make_valid(text, -1);
  std::string out(valid);
  g_free(valid);
  return out;
}

// A header's text: valid UTF-8, control characters (C0, DEL and C1) as blanks.
std::string header_text(const char* text) {
  const std::string utf8 = valid_utf8(text);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      out += ' ';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The charset a text part is decoded from: Latin-1 and ASCII labels as windows-1252, their
// superset, which the programs that send them mostly mean (the web's rule).
void widen_charset(GMimeTextPart* part) {
  // The label is changed on the part itself, so this must run before g_mime_text_part_get_text,
  // which decodes by it. A part without a label is left as it is.
  const char* charset = g_mime_text_part_get_charset(part);
  if (charset == nullptr) return;
  std::string name(charset);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const narrow[] = {"iso-8859-1", "iso8859-1", "latin1", "us-ascii", "ascii"};
  for (const char* n : narrow)
    if (name == n) g_mime_text_part_set_charset(part, "windows-1252");
}

// Every line end (CR LF, a lone LF or a lone CR) as CR LF.
std::string crlf_lines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // The LF of a CR LF pair is skipped because the CR has already written both. "a\r\r\nb" thus
      // holds two line ends and becomes "a\r\n\r\nb".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string addresses(InternetAddressList* list) {
  if (list == nullptr || internet_address_list_length(list) == 0) return {};
  // FALSE asks for the names in decoded form and not as RFC 2047 encoded words. The returned
  // string belongs to the caller, hence the g_free.
  gchar* text = internet_address_list_to_string(list, nullptr, FALSE);
  std::string out = header_text(text);
  g_free(text);
  return out;
}

values::DateTime local_time(GDateTime* when) {
  // Borrows the date and never releases it: the one from g_mime_message_get_date belongs to the
  // message, and received_date releases its own.
  if (when == nullptr) return {};
  return local_date_time(g_date_time_to_unix(when));
}

// The date at the end of the topmost Received header, after its last ';'.
values::DateTime received_date(GMimeObject* message) {
  const char* received = g_mime_object_get_header(message, "Received");
  if (received == nullptr) return {};
  // The last ';' is taken because the text before the date may hold semicolons too, for instance
  // in a comment.
  const char* semicolon = std::strrchr(received, ';');
  if (semicolon == nullptr) return {};
  GDateTime* when = g_mime_utils_header_decode_date(semicolon + 1);
  const values::DateTime out = local_time(when);
  if (when != nullptr) g_date_time_unref(when);
  return out;
}

std::string decoded_content(GMimeDataWrapper* content) {
  if (content == nullptr) return {};
  Ref<GMimeStream> memory(g_mime_stream_mem_new());
  // Writing a data wrapper to a stream undoes the transfer encoding, so base64 content arrives as
  // the original bytes.
  if (g_mime_data_wrapper_write_to_stream(content, memory.p) < 0) return {};
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.p));
  // The byte array belongs to the memory stream, so the bytes are copied before the Ref releases
  // it on return.
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string whole_object(GMimeObject* object) {
  Ref<GMimeStream> memory(g_mime_stream_mem_new());
  // Writes the object with its headers, in its encoded form, which makes the result a complete
  // message that can be saved as an .eml file.
  if (g_mime_object_write_to_stream(object, nullptr, memory.p) < 0) return {};
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.p));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

bool is_type(GMimeObject* object, const char* type, const char* subtype) {
  GMimeContentType* content_type = g_mime_object_get_content_type(object);
  return content_type != nullptr && g_mime_content_type_is_type(content_type, type, subtype);
}

// What the walk over the parts collects.
struct Parts {
  std::string plain, html;
  std::vector<MailAttachment> attachments;
};

void append_text(std::string& to, const std::string& text) {
  // A line end goes only between two non-empty texts, so empty parts leave no blank lines.
  if (!to.empty() && !text.empty()) to += "\r\n";
  to += text;
}

void walk(GMimeObject* object, int depth, Parts& parts) {
  // The body starts at depth 0 and each multipart adds one, which bounds the recursion and with it
  // the stack. Deeper parts are dropped without an error.
  if (depth > kMaxMimeDepth) return;
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i) walk(g_mime_multipart_get_part(multipart, i), depth + 1, parts);
    return;
  }
  // A forwarded message becomes one attachment and is not walked, so its text and its own
  // attachments do not mix with those of the outer message.
  if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (inner == nullptr) return;
    const char* name = g_mime_object_get_content_disposition_parameter(object, "filename");
    const char* subject = g_mime_message_get_subject(inner);
    std::string file = name != nullptr ? valid_utf8(name)
                       : subject != nullptr && subject[0] != '\0' ? header_text(subject) + ".eml"
                                                                  : "message.eml";
    parts.attachments.push_back({file, whole_object(GMIME_OBJECT(inner))});
    return;
  }
  if (!GMIME_IS_PART(object)) return;
  GMimePart* part = GMIME_PART(object);
  const char* filename = g_mime_part_get_filename(part);
  // A file name alone makes a part an attachment, even a text part marked inline. In the other
  // direction, an unnamed inline image is no plain or HTML text and is also kept as an attachment,
  // under the name "attachment".
  const bool attached = g_mime_part_is_attachment(part) || filename != nullptr;
  if (!attached && GMIME_IS_TEXT_PART(object) &&
      (is_type(object, "text", "plain") || is_type(object, "text", "html"))) {
    widen_charset(GMIME_TEXT_PART(object));
    gchar* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
    const std::string utf8 = valid_utf8(text);
    g_free(text);
    append_text(is_type(object, "text", "plain") ? parts.plain : parts.html, utf8);
    return;
  }
  std::string name = filename != nullptr ? valid_utf8(filename) : "attachment";
  parts.attachments.push_back({name, decoded_content(g_mime_part_get_content(part))});
}

// The size of the header section: up to the first empty line, or the whole text.
std::size_t header_size(std::string_view raw) {
  // Works with LF and CR LF line ends alike. The result is the offset where the empty line starts:
  // for "A: b\r\n\r\nhi" the LF at 5 is followed by CR LF, so the size is 6.
  for (std::size_t i = raw.find('\n'); i != std::string_view::npos; i = raw.find('\n', i + 1)) {
    const std::size_t next = i + 1;
    if (next < raw.size() && raw[next] == '\n') return next;
    if (next + 1 < raw.size() && raw[next] == '\r' && raw[next + 1] == '\n') return next;
  }
  return raw.size();
}

// True when raw begins with "name:", the name of printable characters other than ':'.
bool begins_with_field(std::string_view raw) {
  std::size_t i = 0;
  while (i < raw.size() && raw[i] > 0x20 && raw[i] < 0x7f && raw[i] != ':') ++i;
  // An mbox line such as "From user" stops at the blank instead of a colon and is refused, as is a
  // text that starts with a colon or an empty line.
  return i > 0 && i < raw.size() && raw[i] == ':';
}

// The Content-Type fields (of the message and of its parts) that name a multipart or a
// message type.
int sections(std::string_view raw) {
  std::string lowered(raw);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int count = 0;
  static const std::string field = "content-type:";
  for (std::size_t at = lowered.find(field); at != std::string::npos; at = lowered.find(field, at + 1)) {
    // Only a match at the start of a line counts as a field. The scan covers the whole text,
    // bodies included, so a quoted header line in a body counts as well.
    if (at != 0 && lowered[at - 1] != '\n') continue;
    std::size_t value = at + field.size();
    while (value < lowered.size() && std::isspace(static_cast<unsigned char>(lowered[value])) != 0) ++value;
    // The blanks skipped above include line ends, so a value folded onto the next line is still
    // found.
    if (lowered.compare(value, 10, "multipart/") == 0 || lowered.compare(value, 8, "message/") == 0) ++count;
  }
  return count;
}

}  // namespace

values::DateTime local_date_time(std::int64_t unix_seconds) {
  const std::time_t seconds = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  // localtime_r fails when the year does not fit its int field. tm_year counts from 1900 and
  // tm_mon from 0, hence the additions below.
  if (localtime_r(&seconds, &parts) == nullptr) return {};
  if (parts.tm_year + 1900 < 1 || parts.tm_year + 1900 > 9999) return {};
  values::DateTime out;
  out.date = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = parts.tm_sec;
  return out;
}

int read_mail(std::string_view raw, ParsedMail& out, std::string& error) {
  // Cleared first, so a refused message leaves nothing of an earlier one in out.
  out = {};
  if (raw.size() > kMaxMessageBytes) {
    error = "the message is larger than " + std::to_string(kMaxMessageBytes >> 20) + " MiB";
    return kMailTooLarge;
  }
  const std::size_t header = header_size(raw);
  if (header > kMaxHeaderBytes) {
    error = "the message's header is larger than " + std::to_string(kMaxHeaderBytes >> 10) + " KiB";
    return kMailTooLarge;
  }
  // The header must be free of null bytes, because GMime hands header values over as C strings,
  // which would end at the first one.
  if (!begins_with_field(raw) || raw.substr(0, header).find('\0') != std::string_view::npos) {
    error = "the message does not begin with a header";
    return kMailBadMessage;
  }
  if (sections(raw) > kMaxMimeSections) {
    error = "the message has more than " + std::to_string(kMaxMimeSections) + " parts that hold parts";
    return kMailTooLarge;
  }
  init_gmime();
  // The holders below are released in reverse order: message, parser, stream, then the options.
  // What is needed from the message is copied into out before that.
  Options options;
  Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(raw.data(), raw.size()));
  Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
  Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.p, options.p));
  if (message.p == nullptr) {
    error = "the message cannot be read";
    return kMailBadMessage;
  }
  MailMessage& mail = out.mail;
  mail.from = addresses(g_mime_message_get_from(message.p));
  mail.to = addresses(g_mime_message_get_to(message.p));
  mail.cc = addresses(g_mime_message_get_cc(message.p));
  mail.subject = header_text(g_mime_message_get_subject(message.p));
  mail.date_sent = local_time(g_mime_message_get_date(message.p));
  mail.date_received = received_date(GMIME_OBJECT(message.p));
  Parts parts;
  if (GMimeObject* body = g_mime_message_get_mime_part(message.p)) walk(body, 0, parts);
  // The HTML is used only when there is no plain text and some HTML. A plain part that decodes to
  // nothing therefore gives way to the HTML, and with neither the text is empty.
  mail.text = crlf_lines(!parts.plain.empty() || parts.html.empty() ? parts.plain : html_to_text(parts.html));
  out.attachments = std::move(parts.attachments);
  return kDone;
}

}  // namespace office
