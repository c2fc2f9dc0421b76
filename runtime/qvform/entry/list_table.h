// Filling a combo box or list control from a local table.
#pragma once

#include <string>

#include "runtime/qvform/entry/list_data.h"

// Adds one item per record of the table: the code expression's value as the stored value,
// the description expression's as the description (both evaluated on the record by the
// expression evaluator, so a field name or an expression over fields). A sort option
// beginning with "sort" lists them in description order, through a sorted copy in the
// tables' private temporary directory; empty_item puts an item of empty value and
// description first.
//
// The table is the one open under its alias (its file name without folder and extension,
// cut to 8 characters) when that is the same file; otherwise it is opened under that alias,
// or under one of its own when the alias is taken, and closed at the end. Whatever happens,
// the selected work area, an open table's record and order are given back and the sorted
// copy is erased. A table that cannot be opened, or an expression that fails, is a
// run-time error that goes on to the caller.
void IAddDynData(const std::string& code, const std::string& description, const std::string& table,
                 const std::string& sort, bool empty_item, ListDataControl& control);

// The alias a table file takes here: the name after the last folder separator, without its
// last point and what follows, cut to 8 characters.
std::string list_table_alias(const std::string& table);
