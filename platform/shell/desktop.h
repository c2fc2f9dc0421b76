// Opening, printing and exploring through the desktop's associations: the file's type and
// its application come from xdg-mime and gio, documents and folders open with xdg-open,
// and documents print with lp. Every name goes to those programs as one argument of its
// own (a file by its absolute path, so it never reads as an option); nothing passes
// through a command interpreter.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace shell {

// What a name stands for, when something is to open it.
enum class Target {
  missing,     // no such file or folder
  address,     // an http, https or mailto address
  folder,      // an existing directory
  document,    // an existing file that is not a program
  executable,  // a file with an execute bit, a script ("#!"), or a .desktop launcher
  refused,     // anything else: an address of another scheme, a device, a socket
};
Target classify(const std::string& name);

// The time a query (xdg-mime, gio mime) may take before it is taken as failed.
inline constexpr std::chrono::seconds kHelperTimeout{20};
// The time an opener or lp is watched for a failure. One still running then has handed
// the document over (some openers run the application itself until it ends) and goes
// on on its own.
inline constexpr std::chrono::seconds kOpenerWatch{2};

struct Outcome {
  bool ok = false;
  std::string error;  // why not, in words, when !ok
};

// Opens a document, folder or address with the desktop's application for it (xdg-open).
Outcome open_with_desktop(const std::string& name);
// Prints the document on the default printer (lp).
Outcome print_document(const std::string& file);
// Starts an executable file on its own, without arguments beyond those given.
Outcome start_program(const std::string& file, const std::vector<std::string>& arguments,
                      const std::string& working_directory);

// The file's type (xdg-mime query filetype); empty when unknown.
std::string mime_type(const std::string& file);
// The desktop entry of the default application for the type (xdg-mime query default);
// empty when none is associated.
std::string default_application(const std::string& mime);

struct Application {
  std::string id;    // the desktop entry's name, "org.example.Editor.desktop"
  std::string name;  // as it shows, "Editor"
};
// The desktop's applications: those registered for the type first (gio mime), then every
// other one that can open files, by name.
std::vector<Application> applications_for(const std::string& mime);
// Opens the file with the application (gio launch), started in working_directory.
Outcome open_with_application(const Application& application, const std::string& file,
                              const std::string& working_directory = "");

}  // namespace shell
