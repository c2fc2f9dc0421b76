// The stored values of the controls that show a choice (option groups, check boxes): an
// array parallel to the choices, element 1 for the first.
#pragma once

#include <vector>

#include "platform/names/value.h"

// True iff the two are of one type and equal, texts compared without trailing blanks.
bool same_stored_value(const names::Value& a, const names::Value& b);
// Element position (from 1) of the stored values; the empty value of their type (that of
// element 1) when there is no such element.
names::Value stored_value_at(const std::vector<names::Value>& data, int position);
// The position (from 1) of the first stored value the same as value; 0 for none.
int stored_value_position(const std::vector<names::Value>& data, const names::Value& value);
