/*
 * Turns the shared hook text into a statement run on the form for as long as the form exists.
 */
#include "runtime/qvform/form/error_object.h"

#include <QPointer>

#include "datastore/protocol.h"
#include "platform/forms/statement.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "startup/ground/shared.h"

void register_error_object(std::string_view name, QVForm& form) {
  const std::string object(name);
  // Becomes null when the form is destroyed, which the handler checks first.
  QPointer<QVForm> alive(&form);
  error_handlers().add(object, [alive] {
    if (!alive) return;
    // The hook text after the object's name is the call on the form.
    const std::string& hook = shared().qvcserh;
    // "oform.ErrorHandler('OnDbError')" runs as "thisform.ErrorHandler('OnDbError')".
    const std::size_t dot = hook.find('.');
    if (dot == std::string::npos) return;
    forms::run_statement(*alive, "thisform." + values::alltrim(std::string_view(hook).substr(dot + 1)));
  });
  QObject::connect(&form, &QObject::destroyed, [object] { error_handlers().remove(object); });
}
