// The six operating-system calls of the shell functions, by their own names, over the
// desktop's associations and over processes started with an argument list. QVDCLSHL
// (qvdclshl.h) makes them callable; a call before it is a run-time error.
#pragma once

#include <cstdint>
#include <string>

// Results of ShellExecute: above 32 when the action started.
inline constexpr std::uint32_t kShellStarted = 42;
inline constexpr std::uint32_t kShellFailed = 0;  // the action could not be carried out
inline constexpr std::uint32_t kShellFileNotFound = 2;
inline constexpr std::uint32_t kShellNoAssociation = 31;

// Results of WaitForSingleObject.
inline constexpr std::uint32_t kWaitObject0 = 0;  // the process has ended
inline constexpr std::uint32_t kWaitTimeout = 258;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;  // no such handle

// verb "open" (or empty): an http, https or mailto address, a folder or a document opens
// with the desktop's application, an executable file starts with the parameters split
// as a command line in directory (empty: ours); "explore" opens a folder; "print" prints
// a document. kShellFileNotFound for a missing file, kShellNoAssociation for a document
// whose type has no application; a program or opener that fails is shown and logged,
// and gives kShellFailed. owner and show are accepted for the callers' sake.
std::uint32_t ShellExecute(std::uint32_t owner, const std::string& verb, const std::string& file,
                           const std::string& parameters, const std::string& directory, std::uint32_t show);

// Starts the command line (split by shell::split_command, never run by a command
// interpreter) as a new process. Writes the process and thread handles, the process id
// and again the id into process_information (16 bytes, see long2str) and answers non-zero;
// answers 0 when it cannot start, the reason in create_process_error(). The child
// inherits no descriptor beyond 0 to 2, whatever inherit_handles says; environment and
// current directory are ours.
std::uint32_t CreateProcess(std::uint32_t application_name, const std::string& command_line,
                            std::uint32_t process_attributes, std::uint32_t thread_attributes,
                            std::uint32_t inherit_handles, std::uint32_t creation_flags, std::uint32_t environment,
                            std::uint32_t current_directory, std::string& startup_information,
                            std::string& process_information);
// Why the last CreateProcess answered 0.
const std::string& create_process_error();

// Waits up to milliseconds for the process of the handle (process or thread) to end,
// the windows repainting but taking no input meanwhile.
std::uint32_t WaitForSingleObject(std::uint32_t handle, std::uint32_t milliseconds);
// Forgets the handle: 1, or 0 for a handle that is not open. A process whose handles are
// all closed runs on.
std::uint32_t CloseHandle(std::uint32_t handle);
// 0: no desktop window stands for the owner.
std::uint32_t GetDesktopWindow();
// Writes the directory of the system's programs and a NUL into the start of buffer and
// answers its length; when buffer_length cannot hold both, writes nothing and answers the
// length needed.
std::uint32_t GetSystemDirectory(std::string& buffer, std::uint32_t buffer_length);

// True once QVDCLSHL has run.
bool shell_calls_declared();
void declare_shell_calls();
