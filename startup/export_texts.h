// The export screen's texts in its four languages: "spa", "por", "ita", and any other code
// for English.
#pragma once

#include <string>

enum class ExportText {
  title,               // row 1
  copies,              // row 4: what the process does
  stand_alone,         // row 5
  note,                // row 7: the target is created
  label,               // row 10: the label of the target field
  afterwards,          // row 13: what can be done afterwards
  afterwards_where,    // row 14
  no_data,             // the box when the working directory holds no "CREATE.QSD"
  copying,             // the progress line of the copy
  done,                // the box at the end of the copy
  no_target,           // the box when no target directory was typed
  target_is_work,      // the box when the target is the working directory
  cannot_make_target,  // the box when the target cannot be made; the directory and why follow
  not_copied,          // the line added to the last box when files were not copied; the count follows
  report_unwritable,   // the box when "expt.err" cannot be written; why follows
};

std::string export_text(const std::string& language, ExportText id);
