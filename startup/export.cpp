#include "startup/export.h"

void qv_expow() {}

void qvexpcopy(bool, bool, const std::string&) {}
