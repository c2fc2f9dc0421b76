// The interactive-mode screen and the utilities pad of the system menu bar.
#pragma once

#include <optional>
#include <string>

// Puts the utilities pad on the menu bar, tells which commands to type, ends the event loop.
void qv_intew();
// Adds the utilities pad to the system menu bar; the variant "windows" adds its DDE bar.
// Sets qv_msgl to "eng". Every bar but the separator runs a program by name.
void qvutilmenu(const std::string& variant);

// The public variables that qvutilmenu creates: the names of the programs that the pad's
// build, export and DDE-server bars run (qvddesv stays empty outside the "windows" variant).
struct UtilityPrograms {
  std::string qvcmp;
  std::string qvexp;
  std::string qvddesv;
};
// Nothing until qvutilmenu has run.
std::optional<UtilityPrograms>& utility_programs();

// Registers, by the names that qvutilmenu gives them and where no program of that name is
// registered yet, the development environment's build, export and DDE-server programs and
// its host menu, which this installation does not have: each says so in a message box.
// qvutilmenu runs it first.
void register_utility_programs();
