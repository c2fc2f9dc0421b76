/*
 * Sets the flag that the shell calls check before running.
 */
#include "runtime/qvshellf/qvdclshl.h"

#include "runtime/qvshellf/windows_calls.h"

void QVDCLSHL() { declare_shell_calls(); }
