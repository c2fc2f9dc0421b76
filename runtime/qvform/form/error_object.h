// A form as the object that the statement protocol's error hook names: with the hook
// text qvcserh "oform.ErrorHandler('OnDbError')" and the form registered as "oform", each
// datastore result runs the form's ErrorHandler with that event name, while the form
// lives.
#pragma once

#include <string_view>

class QVForm;

// Registers the form under the object name (any case) until the form is destroyed.
void register_error_object(std::string_view name, QVForm& form);
