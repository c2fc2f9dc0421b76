// The shell functions' declarations of the operating system's process, window and shell
// calls, which the runtime library's shell functions use.
#pragma once

// Makes the shell functions' operating-system calls callable. They are linked into the
// program, so nothing remains to be done at run time.
void QVDCLSHL();
