// Local tables in DBF format.
#pragma once

namespace tables {

// Closes every open table in every work area.
void close_all();

}  // namespace tables
