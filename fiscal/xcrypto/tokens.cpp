/*
 * Finds elements in XML text by scanning for tags, without building a tree. find_element is the
 * base: it pairs a start tag with its end tag and gives the span, from which gettoken and
 * getenvtoken copy the element they are asked for. getvalue then strips the outer tags. Names are
 * compared as written, prefix included, so "MAIL" does not find "dgi:MAIL".
 */
#include "fiscal/xcrypto/tokens.h"

namespace {

bool ends_name(char c) { return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\n' || c == '\r'; }

// The next start tag of name at or after from, as the position of its "<".
std::size_t next_start(std::string_view text, std::string_view name, std::size_t from) {
  for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::size_t after = at + 1 + name.size();
    // The character after the name must end it, or a search for "MAIL" would stop at "MAILS".
    if (after < text.size() && text.compare(at + 1, name.size(), name) == 0 && ends_name(text[after])) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The next end tag of name at or after from ("</name>" or "</name >").
std::size_t next_end(std::string_view text, std::string_view name, std::size_t from) {
  for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
    std::size_t after = at + 2 + name.size();
    if (after < text.size() && text.compare(at + 2, name.size(), name) == 0) {
      while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
      if (after < text.size() && text[after] == '>') return at;
    }
  }
  return std::string_view::npos;
}

// True iff the start tag at at ends in "/>"; tag_end receives the position after its ">".
bool self_closing(std::string_view text, std::size_t at, std::size_t& tag_end) {
  const std::size_t close = text.find('>', at);
  if (close == std::string_view::npos) {
    tag_end = std::string_view::npos;
    return false;
  }
  tag_end = close + 1;
  return text[close - 1] == '/';
}

}  // namespace

// Counts depth so that an element holding others of its own name ends at its own end tag. In
// "<a>1<a>2</a></a>" the start at 4 raises depth to 2, the end tags at 8 and 12 bring it to 0, and
// the span is 0 to 16. An element that is never closed gives nothing.
std::optional<ElementSpan> find_element(std::string_view text, std::string_view name, std::size_t from) {
  if (name.empty()) return std::nullopt;
  const std::size_t begin = next_start(text, name, from);
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t pos = 0;
  if (self_closing(text, begin, pos)) return ElementSpan{begin, pos};
  if (pos == std::string_view::npos) return std::nullopt;
  int depth = 1;
  while (depth > 0) {
    const std::size_t start = next_start(text, name, pos);
    const std::size_t end = next_end(text, name, pos);
    if (end == std::string_view::npos) return std::nullopt;
    if (start != std::string_view::npos && start < end) {
      std::size_t tag_end = 0;
      // A self-closing tag has no end tag to wait for, so it leaves the depth alone.
      if (!self_closing(text, start, tag_end)) ++depth;
      if (tag_end == std::string_view::npos) return std::nullopt;
      pos = tag_end;
    } else {
      --depth;
      pos = text.find('>', end) + 1;
    }
  }
  return ElementSpan{begin, pos};
}

std::string gettoken(std::string_view text, std::string_view name, int n) {
  std::size_t from = 0;
  for (int i = 1; i <= n; ++i) {
    auto span = find_element(text, name, from);
    if (!span) return {};
    if (i == n) return std::string(text.substr(span->begin, span->end - span->begin));
    // Going on after the whole element means that same-named elements nested in it are not
    // counted.
    from = span->end;
  }
  return {};
}

// Takes what lies between the first ">" and the last "</", so child elements come back with their
// tags and references stay undecoded. A self-closing element gives the empty text.
std::string getvalue(std::string_view element) {
  const std::size_t open = element.find('>');
  if (open == std::string_view::npos || element[open - 1] == '/') return {};
  const std::size_t close = element.rfind("</");
  if (close == std::string_view::npos || close < open) return {};
  return std::string(element.substr(open + 1, close - open - 1));
}

std::string getenvtoken(std::string_view text, std::string_view token, std::string_view name, int occurrence) {
  int found = 0;
  for (auto span = find_element(text, name); span; span = find_element(text, name, span->end)) {
    const std::string_view element = text.substr(span->begin, span->end - span->begin);
    // token may stand anywhere in the element, its tags included. Only elements that hold it are
    // counted: if the first and third do, occurrence 2 returns the third.
    if (element.find(token) != std::string_view::npos && ++found == occurrence) {
      return std::string(element);
    }
  }
  return {};
}
