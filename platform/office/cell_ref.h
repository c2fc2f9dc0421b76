// Cell references as xlsx files write them: "B3" is row 3, column 2.
#pragma once

#include <string>
#include <string_view>

namespace office {

// "B3" for row 3, column 2.
std::string cell_ref(int row, int column);
// Row and column of a reference such as "B3" or "$B$3"; false when it is none.
bool parse_cell_ref(std::string_view ref, int& row, int& column);

}  // namespace office
