#include "platform/tables/tables.h"

namespace tables {

void close_all() {}

}  // namespace tables
