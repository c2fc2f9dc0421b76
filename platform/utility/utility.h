// The utility library's message function: hands a text to the program that started us.
#pragma once

#include <string>

// Writes the text as one line on standard output, where a calling program reads it.
void qvsndwm(const std::string& text);
