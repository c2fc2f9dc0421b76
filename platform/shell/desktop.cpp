/*
 * Sorts names into kinds of target and hands them to the desktop's own helper programs. A caller
 * can classify a name first; the opening calls do not do so themselves. Openers and lp go through
 * hand_over, which watches them briefly for failure, while queries run to their end and have their
 * output read. The lists of applications join what gio reports with the desktop entries found on
 * disk.
 */
#include "platform/shell/desktop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/shell/process.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace shell {
namespace {

bool is_address(const std::string& name) {
  return values::istarts_with(name, "http://") || values::istarts_with(name, "https://") ||
         values::istarts_with(name, "mailto:");
}

// Something that looks like a scheme ("file:", "smb:", "javascript:") but is not one of ours.
bool has_other_scheme(const std::string& name) {
  const auto colon = name.find(':');
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is no scheme here
  return std::all_of(name.begin(), name.begin() + static_cast<long>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool starts_with_shebang(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  // The count guards against a file that is unreadable or shorter than two bytes.
  return in.gcount() == 2 && head[0] == '#' && head[1] == '!';
}

// Resolves "." and ".." in the text alone, without following links: from /home/u, "../a/./b.pdf"
// becomes "/home/a/b.pdf". If the working directory cannot be read, the name comes back unchanged.
std::string absolute(const std::string& name) {
  std::error_code ec;
  const fs::path p = fs::absolute(name, ec);
  return ec ? name : p.lexically_normal().string();
}

// Starts an opener and watches it for kOpenerWatch: a failure to start or a failing exit
// status then is the outcome; an opener still running has succeeded so far.
Outcome hand_over(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& working_directory = "") {
  std::string error;
  auto process = Process::start(program, arguments, working_directory, error);
  if (!process) return {false, error};
  // Dropping a Process that still runs does not end it, so returning here leaves the opener at
  // work.
  if (!process->wait(kOpenerWatch)) return {true, ""};
  const auto code = process->exit_code();
  if (!code) return {false, "\"" + program + "\" was killed"};
  if (*code != 0) return {false, "\"" + program + "\" ended with status " + std::to_string(*code)};
  return {true, ""};
}

// A final line break adds no empty line, and empty text gives no lines at all, so callers check
// before taking the first.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The directories that hold the desktop's applications, most important first.
std::vector<fs::path> application_dirs() {
  std::vector<fs::path> dirs;
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  // XDG_DATA_HOME replaces the folder under HOME rather than adding to it. With neither set there
  // is no user folder.
  if (home && *home)
    dirs.push_back(fs::path(home) / "applications");
  else if (user)
    dirs.push_back(fs::path(user) / ".local/share/applications");
  const char* data = std::getenv("XDG_DATA_DIRS");
  // An unset and an empty variable both get the standard pair of folders.
  std::stringstream list(data && *data ? data : "/usr/local/share:/usr/share");
  for (std::string d; std::getline(list, d, ':');)
    if (!d.empty()) dirs.push_back(fs::path(d) / "applications");
  return dirs;
}

// The desktop entry's shown name, when it is an application that opens files and is not hidden.
std::string entry_name(const fs::path& file) {
  std::ifstream in(file);
  std::string name, exec;
  bool in_entry = false, application = false, hidden = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '[') {
      // Other groups, such as extra actions, have Name and Exec keys of their own, which must not
      // be mixed in.
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry) continue;
    // Translated keys such as "Name[es]=" do not match, so the untranslated name is used.
    if (line.starts_with("Name=") && name.empty())
      name = line.substr(5);
    else if (line.starts_with("Exec="))
      exec = line.substr(5);
    else if (line == "Type=Application")
      application = true;
    else if (line == "NoDisplay=true" || line == "Hidden=true")
      hidden = true;
  }
  // These codes mark where the launcher puts files or addresses; an Exec line without one takes
  // none.
  const bool takes_files = exec.find("%f") != std::string::npos || exec.find("%F") != std::string::npos ||
                           exec.find("%u") != std::string::npos || exec.find("%U") != std::string::npos;
  return application && !hidden && takes_files ? name : "";
}

std::string entry_name_by_id(const std::string& id) {
  for (const fs::path& dir : application_dirs()) {
    std::error_code ec;
    // The first folder holding the id decides, even if its entry gives an empty name, so a user's
    // entry hides the system's.
    if (fs::is_regular_file(dir / id, ec)) return entry_name(dir / id);
  }
  return "";
}

}  // namespace

// The order matters: addresses and other schemes are settled from the text before the disk is
// asked. An existing file with a relative name like "notes:1" is therefore refused.
Target classify(const std::string& name) {
  if (is_address(name)) return Target::address;
  if (has_other_scheme(name)) return Target::refused;
  struct stat st {};
  // stat follows links, so a link counts as what it points to and a broken one as missing.
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return Target::missing;
  if (S_ISDIR(st.st_mode)) return Target::folder;
  if (!S_ISREG(st.st_mode)) return Target::refused;
  // Any one of the three execute bits is enough, whether or not it applies to the current user.
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return Target::executable;
  if (values::lower(fs::path(name).extension().string()) == ".desktop" || starts_with_shebang(name))
    return Target::executable;
  return Target::document;
}

Outcome open_with_desktop(const std::string& name) {
  // An address must stay as it is, since absolute would turn it into a path under the working
  // directory.
  const std::string target = is_address(name) ? name : absolute(name);
  return hand_over("xdg-open", {target});
}

Outcome print_document(const std::string& file) { return hand_over("lp", {absolute(file)}); }

// Success means only that the program started; its exit status is not looked at.
Outcome start_program(const std::string& file, const std::vector<std::string>& arguments,
                      const std::string& working_directory) {
  std::string error;
  auto process = Process::start(absolute(file), arguments, working_directory, error);
  return {process != nullptr, error};
}

std::string mime_type(const std::string& file) {
  const RunResult r = run("xdg-mime", {"query", "filetype", absolute(file)}, kHelperTimeout, true);
  // A failed or late query and an empty answer all give an empty type, which default_application
  // in turn answers with an empty string.
  return r.ok() ? values::alltrim(lines_of(r.output).empty() ? "" : lines_of(r.output).front()) : "";
}

std::string default_application(const std::string& mime) {
  if (mime.empty()) return "";
  const RunResult r = run("xdg-mime", {"query", "default", mime}, kHelperTimeout, true);
  return r.ok() ? values::alltrim(lines_of(r.output).empty() ? "" : lines_of(r.output).front()) : "";
}

std::vector<Application> applications_for(const std::string& mime) {
  std::vector<Application> apps;
  std::set<std::string> seen;
  if (!mime.empty()) {
    const RunResult r = run("gio", {"mime", mime}, kHelperTimeout, true);
    if (r.ok()) {
      for (const std::string& line : lines_of(r.output)) {
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t\r");
        const std::string id = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        // In gio's answer the entries are indented below headings, so only indented lines ending
        // in ".desktop" count: a tab before "org.example.Editor.desktop" gives that id.
        if (line.empty() || (line[0] != '\t' && line[0] != ' ') || !id.ends_with(".desktop")) continue;
        // gio can list an application under several headings; the first mention fixes its place.
        if (!seen.insert(id).second) continue;
        const std::string name = entry_name_by_id(id);
        // A registered application stays in the list even when its entry is hidden or not found,
        // shown by its id.
        apps.push_back({id, name.empty() ? id : name});
      }
    }
  }
  std::vector<Application> others;
  for (const fs::path& dir : application_dirs()) {
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string id = entry.path().filename().string();
      if (entry.path().extension() != ".desktop" || seen.count(id)) continue;
      const std::string name = entry_name(entry.path());
      if (name.empty()) continue;
      seen.insert(id);
      others.push_back({id, name});
    }
  }
  // Only the others are sorted, byte by byte, so capitals come before small letters. Registered
  // ones keep gio's order.
  std::sort(others.begin(), others.end(), [](const Application& a, const Application& b) { return a.name < b.name; });
  apps.insert(apps.end(), others.begin(), others.end());
  return apps;
}

Outcome open_with_application(const Application& application, const std::string& file,
                              const std::string& working_directory) {
  // gio launch needs the path of the entry, so the id is looked up again, in the same folder order
  // as the list.
  for (const fs::path& dir : application_dirs()) {
    std::error_code ec;
    if (fs::is_regular_file(dir / application.id, ec))
      return hand_over("gio", {"launch", (dir / application.id).string(), absolute(file)}, working_directory);
  }
  return {false, "the application " + application.id + " was not found"};
}

}  // namespace shell
