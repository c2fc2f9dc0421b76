// The runtime's context-help topic: the help topic of the field in use, which a cell
// editor sets while it has the focus (its HelpContextID) and puts back to 0 on leaving.
#pragma once

int help_topic();
void set_help_topic(int topic);
