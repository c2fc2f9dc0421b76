// The expression texts of the runtime: field lists, messages and property values that
// generated code writes as texts. The evaluator knows names, literals, operators and a
// fixed list of functions and nothing else: it runs no command, calls no procedure or
// method, opens no file and never evaluates a text it computes.
//
//   literals   12  1.5  "text"  'text'  [text]  .T.  .F.  .NULL.  {^2026-12-26}  {}
//   names      x  m.x  alias.field  alias->field  thisform.txtName.Value (through the resolver)
//   operators  ( )  ^ **  unary + -  * / %  + -  = == <> != # < > <= >= $  NOT !  AND  OR
//              (.NOT. .AND. .OR. too); AND and OR stop at the first operand that decides
//   functions  ALLTRIM LTRIM RTRIM TRIM UPPER LOWER LEN LEFT RIGHT SUBSTR AT SPACE
//              REPLICATE PADL PADR STR VAL INT ROUND ABS MOD MAX MIN IIF EMPTY ISNULL NVL
//              BETWEEN INLIST CHR ASC DTOS DTOC YEAR MONTH DAY DATE DATETIME VARTYPE
//              (DATE and DATETIME read desktop::clock())
//
// Texts compare as the runtime's "=" does (values::prefix_equals: the left text as far as
// the right one reaches); "==" compares whole texts, trailing blanks ignored.
//
// A name is given to the resolver first; when it answers nothing, an undotted name is a
// field of the table in the selected work area, then a variable (variables.h); "m.x" is
// only a variable; "a.b" and "a->b" are field b of the table open under alias a.
//
// Failures are run-time errors with the platform's numbers: 10 a syntax error, 12 a name
// that names nothing, 39 a number too large to hold, 107 operands of the wrong types, 11 a
// function given wrong arguments, 1 a function that is not in the list, 1307 a division by
// zero, 1821 a text nested deeper than 100 parentheses, calls or prefix operators.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/names/value.h"

namespace names {

// Answers the value of a name (as written, dots included), or nothing when it does not know it.
using Resolver = std::function<std::optional<Value>(std::string_view name)>;

Value evaluate(std::string_view text, const Resolver& resolver = {});

// The value as a logical: error 107 when it is not one.
bool evaluate_condition(std::string_view text, const Resolver& resolver = {});

}  // namespace names
