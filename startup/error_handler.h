// The one handler of run-time errors outside the statement protocol.
#pragma once

#include <string>

#include "platform/desktop/errors.h"

// Handles one run-time error: a busy file or record shows its message for up to two
// seconds and retries; a printer that is not ready asks whether to retry; a missing
// structural index retries; any other error goes to the default error handling.
desktop::OnError qv_errw(int number, const std::string& message, int attempt = 1);

// Installs qv_errw as the run-time error hook.
void install_error_handler();
