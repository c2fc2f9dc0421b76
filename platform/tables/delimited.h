// Delimited text, as it is appended to a table: one record per line, the values of the
// table's fields in order (memo fields take none), separated by commas; texts in double
// quotes, logicals T or F (Y and N too, any case), numbers in digits with an optional sign
// and decimal point, dates as yyyymmdd, date-times as yyyymmddhhmmss. A text ends at the
// first double quote that is followed by a comma or the end of the line (blanks between
// allowed), so a quote inside a text stays part of it. The text is Windows-1252, like the
// table. A line with fewer values leaves the other fields empty, more values are ignored, a
// longer text is cut to its field's width; empty lines are skipped and a Ctrl+Z ends the
// text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/dbf_format.h"

namespace tables {

// One value of a line: its text (without the quotes) and whether it was quoted.
struct DelimitedValue {
  std::string text;
  bool quoted = false;
};

// Splits one line (without its line end) into its values. Returns false, with why telling
// what is wrong, for a quote that has no closing quote.
bool split_delimited(std::string_view line, std::vector<DelimitedValue>& values, std::string& why);

// Hands each line of the text that is not blank to check, which answers what is wrong with
// it (empty: nothing). Lines end at a line feed (a carriage return before it is dropped) and
// the text at its first Ctrl+Z; lines are numbered from 1, blank ones included. The first
// line that check finds wrong is error 1429, "File \"<file>\", line <n>: <what>.", and
// ends the walk.
void check_delimited_lines(std::string_view text, const std::string& file,
                           const std::function<std::string(std::string_view line)>& check);

// The records, in the table's layout, that the text makes. A malformed line (an unterminated
// quote, a value that is not of its field's kind or does not fit it) is error 1429 naming
// file and the line's number; no record is made then.
std::vector<std::string> parse_delimited(std::string_view text, const dbf::Header& header, const std::string& file);

}  // namespace tables
