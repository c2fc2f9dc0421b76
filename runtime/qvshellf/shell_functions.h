// The application's operations on the desktop shell: show a folder, open or print a
// document with its application, open a document or an address, and start a command
// line with or without waiting for its end.
//
// A name from outside reaches the programs that open it as one argument, and no command
// interpreter ever sees it. OpenDocument and ShellDoc open only existing files that are
// not programs (see shell::classify), folders and http, https and mailto addresses;
// anything else starts nothing and is shown as refused, naming it. An owner window handle
// is accepted and not needed.
#pragma once

#include <cstdint>
#include <string>

// Opens the folder in the desktop's file manager.
bool ExploreFolder(const std::string& folder, std::uint32_t owner = 0);
// Opens the document or address with the desktop's application for it.
bool OpenDocument(const std::string& file, std::uint32_t owner = 0);
// modal 1: QVShellModal of file as a command line, and 0. Otherwise opens file as
// ShellExecute "Open" does (a program starts without arguments, a document opens with its
// application): 1 when the file does not exist, else 0.
int Shell(const std::string& file, int modal = 0, std::uint32_t owner = 0);
// Prints the document on the default printer.
bool PrintDocument(const std::string& file, std::uint32_t owner = 0);
// Opens the document with its application; when its type has none, offers the desktop's
// applications (those for its type first) to choose one from.
bool ShellDoc(const std::string& file);
// Starts the command line as a process and waits until it ends: the windows repaint but
// take no input and no timer ticks meanwhile. A program that cannot start is shown and
// logged, and the procedure returns at once.
void QVShellModal(const std::string& command_line);
