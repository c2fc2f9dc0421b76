#include "runtime/qvshellf/qvdclshl.h"

void QVDCLSHL() {}
