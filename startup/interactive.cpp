#include "startup/interactive.h"

void qv_intew() {}

void qvutilmenu(const std::string&) {}
