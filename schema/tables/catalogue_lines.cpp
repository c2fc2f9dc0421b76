/*
 * Splits a catalogue text into numbered lines of words and gives its readers a shared error report
 * and number parser. The lines and words are views into the caller's text; nothing is copied.
 */
#include "schema/tables/catalogue_lines.h"

#include "platform/desktop/errors.h"

namespace schema {
namespace {

// The carriage return counts as blank, so a text with CRLF line ends yields the same words.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<CatalogueLine> catalogue_lines(std::string_view text) {
  std::vector<CatalogueLine> lines;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are dropped, so that error messages give the line's
    // place in the text.
    ++number;

    CatalogueLine line{number, raw, !raw.empty() && is_blank(raw.front()), {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      while (i < raw.size() && is_blank(raw[i])) ++i;
      const std::size_t start = i;
      while (i < raw.size() && !is_blank(raw[i])) ++i;
      if (i > start) line.words.push_back(raw.substr(start, i - start));
    }
    // Only a "#" that begins the first word makes a comment; later in a line it is part of a word.
    if (line.words.empty() || line.words.front().front() == '#') continue;
    lines.push_back(std::move(line));
  }
  return lines;
}

void catalogue_error(std::string_view source, const CatalogueLine& line, const std::string& what) {
  desktop::raise(desktop::error::kInvalidData, std::string(source) + ", line " + std::to_string(line.number) + ": " +
                                                   what + ": " + std::string(line.text));
}

int catalogue_number(std::string_view word) {
  // "0", "0012" and "12345" all give 0, which callers treat as invalid; four digits cannot
  // overflow the int.
  if (word.empty() || word.size() > 4 || word.front() == '0') return 0;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace schema
