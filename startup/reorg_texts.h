// The reorganisation window's texts in its four languages: "spa", "por", "ita", and any
// other code for English.
#pragma once

#include <string>

// The window's captions by identifier: "winTitle", "createOk", "createFail", "reorgOk",
// "reorgFail"; "QV message not found!!" for any other identifier.
std::string reorgText(const std::string& language, const std::string& id);

enum class ReorgLine {
  no_reorganisation,              // the log line when there is no reorganisation to run
  no_creation,                    // the log line when there is no creation to run
  deleting_reorganisation_files,  // the log line before the reorganisation's files are erased
  reorganising,                   // the status caption while a reorganisation runs
  creating,                       // the status caption while a creation runs
  no_attribute_table,             // the log line when the attribute table is missing
  waiting_for_lock,               // beside the buttons while the run waits for a lock (not a log line)
};
std::string reorg_line(const std::string& language, ReorgLine line);
