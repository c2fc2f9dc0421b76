// Statement texts that a form runs (menu actions, error events): each is one call of a
// registered method or program, never text evaluated as code.
//
//   DO name                         the program registered under name
//   name  |  name(args)             the form's method, or else the program of that name
//   thisform.name(args)             the form's method
//   <form name>.name(args)          the same, with the form's own name
//   thisform.txtName.name(args)     a method of a control, by its path from the form
//
// Arguments are literals: numbers, texts in quotes ('a', "a" or [a]) and .T. / .F.
// Anything else is error 10 (syntax error); a name that names nothing is error 1 or 1734.
#pragma once

#include <string_view>

#include "platform/forms/variant.h"

namespace forms {

class Form;

Variant run_statement(Form& form, std::string_view text);

}  // namespace forms

namespace forms {

// The value of one literal text (a number, a text in quotes, .T. or .F.); error 10 for
// anything else.
Variant literal_value(std::string_view text);

}  // namespace forms
