// The menu text files: one line per option, the menu table's 13 fields in order,
// separated by commas (texts in double quotes).
#pragma once

#include <string>
#include <string_view>

// Raises error 1429 naming the file and the line when a line of text is malformed: other
// than 13 values, a double quote without its pair, or a control character (a tab aside).
// Blank lines are no options and pass; so does everything after a Ctrl+Z.
void check_menu_text(std::string_view text, const std::string& file);

// The same for the file itself; a file that cannot be read passes (reading it to load it
// says why).
void check_menu_file(const std::string& file);
