#include "platform/office/html_text.h"

#include <glib.h>

#include <cctype>
#include <cstdint>

namespace office {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The tag's name, lower case, with its leading '/' for a closing tag.
std::string tag_name(std::string_view tag) {
  std::size_t i = 0;
  std::string name;
  if (i < tag.size() && tag[i] == '/') name += tag[i++];
  while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) != 0)) name += tag[i++];
  return lower(name);
}

// Where the tag that begins at html[i] ends (its '>', not one inside a quoted attribute
// value); npos when it does not.
std::size_t tag_end(std::string_view html, std::size_t i) {
  char quote = 0;
  for (++i; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

bool breaks_line(const std::string& name) {
  static const char* const names[] = {"br", "/p", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6",
                                      "/li", "/tr", "/table", "hr", "/blockquote", "/pre", "/title"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

void append_utf8(std::string& out, std::uint32_t code) {
  if (code == 0 || !g_unichar_validate(code)) code = 0xFFFD;
  char bytes[6];
  out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(code, bytes)));
}

// Decodes the reference at html[i] ('&') into out; returns the characters it took (1 when
// it is no reference we know: the '&' stays as it is).
std::size_t reference(std::string_view html, std::size_t i, std::string& out) {
  const std::size_t end = html.find(';', i);
  if (end == std::string_view::npos || end - i > 10) {
    out += '&';
    return 1;
  }
  const std::string body = lower(html.substr(i + 1, end - i - 1));
  static const struct {
    const char* name;
    std::uint32_t code;
  } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& n : named)
    if (body == n.name) {
      append_utf8(out, n.code);
      return end - i + 1;
    }
  if (body.size() > 1 && body[0] == '#') {
    const bool hex = body[1] == 'x';
    std::uint32_t code = 0;
    bool digits = false;
    for (std::size_t k = hex ? 2 : 1; k < body.size(); ++k) {
      const int c = static_cast<unsigned char>(body[k]);
      int v = -1;
      if (std::isdigit(c) != 0) v = c - '0';
      if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
      if (v < 0 || code > 0x10FFFF) {
        out += '&';
        return 1;
      }
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      digits = true;
    }
    if (digits) {
      append_utf8(out, code);
      return end - i + 1;
    }
  }
  out += '&';
  return 1;
}

}  // namespace

std::string html_to_text(std::string_view html) {
  const std::string lowered = lower(html);
  std::string out;
  bool blank = false;  // white space seen since the last character written
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (html.substr(i, 4) == "<!--") {
      const std::size_t close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    if (c == '<') {
      const std::size_t end = tag_end(html, i);
      const std::string name = tag_name(html.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1));
      i = end == std::string_view::npos ? html.size() : end + 1;
      if (name == "script" || name == "style") {
        // Their content is no text: on after their closing tag, whatever stands between.
        const std::size_t close = lowered.find("</" + name, i);
        i = close == std::string::npos ? html.size() : close;
      } else if (breaks_line(name)) {
        out += "\r\n";
        blank = false;
      }
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      blank = true;
      ++i;
      continue;
    }
    if (blank && !out.empty() && out.back() != '\n') out += ' ';
    blank = false;
    if (c == '&')
      i += reference(html, i, out);
    else
      out += html[i++];
  }
  return out;
}

}  // namespace office
