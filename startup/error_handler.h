// The one handler of run-time errors outside the statement protocol.
#pragma once

#include <string>

#include "platform/desktop/errors.h"

// Handles one run-time error: a busy file or record shows its message for up to two
// seconds and retries; a printer that is not ready asks whether to retry; a missing
// structural index retries; any other error goes to the default error handling.
desktop::OnError qv_errw(int number, const std::string& message, int attempt = 1);

// Installs qv_errw as the run-time error hook. Unattended, a busy file or record is retried
// for qv_lock_bound seconds and then ends the run (status 3) with the error on standard error.
void install_error_handler(bool unattended = false);
