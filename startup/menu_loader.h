// The menu table loader: rebuilds the menu table and its index from the menu text files
// when a new root menu text is there, and leaves them as they are otherwise.
#pragma once

#include <string>

// Rebuilds base.DBM and base.CDM when base.QFM exists: the root row, then the groups'
// text files depth first from base.QFM; then moves base.QFM to base.QFO. The new table is
// built aside and takes the old one's place only when the whole load succeeded, so a
// failure (reported to the run-time error hook, naming the file and the line) keeps the
// table from before. More than 10 menu text files show the busy window while it loads.
void qv_ldmnu(const std::string& base);

// Loads group's text file (group.QFM, or with root 0 group.QFO when there is no .QFM)
// into the menu table open under the alias "menu", replacing the group's rows of user
// "ALL", then the groups of its sub-menu rows in the order of the tag gr_name. A group
// that is being loaded already, further up, is skipped, so a menu that names itself or an
// ancestor as a sub-menu still ends; a group without a text file contributes no rows.
void QV_ldm(const std::string& group, int root);
