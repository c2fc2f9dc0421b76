// The shell functions' declarations of the operating system's process, window and shell
// calls (windows_calls.h), which the runtime library's shell functions use.
#pragma once

// Makes ShellExecute, CreateProcess, WaitForSingleObject, CloseHandle, GetDesktopWindow and
// GetSystemDirectory callable for the rest of the run; running it again changes nothing.
void QVDCLSHL();
