// The file-type filter of a file question, as the application's programs write it, turned
// into the lines a file dialog offers.
//
// The text is a list of entries separated by semicolons. An entry is an extension ("txt",
// ".txt" or "*.txt"), or a description, a colon and extensions separated by commas
// ("Text files:txt,prg"). Each entry is one line of the dialog, the first one in force;
// "All files (*)" always comes last. Extensions match in any case.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// The lines for the filter: "TXT (*.txt)", "Text files (*.txt *.prg)", ..., "All files (*)".
std::vector<std::string> file_filter_lines(const std::string& filter);

}  // namespace desktop
