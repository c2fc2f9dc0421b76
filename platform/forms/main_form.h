// The main program's form and loop. The entry routine registers its main form and runs
// the main loop; releasing that form (and only that one) ends the main loop, whatever
// loops run inside it (a modal pop-up's, a launcher's).
#pragma once

#include <string>

namespace forms {

class Form;

void set_main_form(Form* form);
bool is_main_form(const Form& form);
// The running program's name, as the platform reports it (the executable's name unless
// set_running_program() named it).
std::string running_program();
void set_running_program(std::string name);

// Runs the main program's event loop until end_main_events().
void read_main_events();
// Ends the main program's loop by its identity, and every loop running inside it.
void end_main_events();

}  // namespace forms
