// Elements of an XML text found by a text search, without parsing: the fiscal library
// cuts documents into elements and puts them together again byte for byte.
//
// A start tag of name is "<" + name followed by a blank (or another white-space
// character), ">" or "/"; names compare exactly, letter case included, so "<CFE" never
// matches "<CFE_Adenda". Nested elements of the same name are paired with their own end
// tags. An element may be empty ("<name/>").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where one element stands in a text: [begin, end), start tag to end tag.
struct ElementSpan {
  std::size_t begin;
  std::size_t end;
};

// The first element of name that begins at or after from; nullopt when there is none or
// its end tag is missing.
std::optional<ElementSpan> find_element(std::string_view text, std::string_view name, std::size_t from = 0);

// The n-th (from 1) element of name in text, from the first character of its start tag to
// the last of its end tag; each search starts after the previous element. Empty when
// there is no such element.
std::string gettoken(std::string_view text, std::string_view name, int n);

// The text between the element's start tag and its end tag; empty for "<name/>".
std::string getvalue(std::string_view element);

// The occurrence-th (from 1) element of name that contains token; empty when there is none.
std::string getenvtoken(std::string_view text, std::string_view token, std::string_view name, int occurrence);
