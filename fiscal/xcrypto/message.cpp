/*
 * Routes the fiscal library's messages to the desktop's dialogs.
 */
#include "fiscal/xcrypto/message.h"

#include "platform/desktop/dialogs.h"

void xcrypto_message(const std::string& text) { desktop::dialogs().message_box(text, "", desktop::box::kOk); }
