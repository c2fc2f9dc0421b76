// The PKI layer's last failure as text, and the one-time set-up of OpenSSL's providers.
#pragma once

#include <string>

namespace pki {

// The message of the last failing call of this layer in this thread, empty when none failed.
const std::string& last_error();

// Loads OpenSSL's default and legacy providers, once per process, so that PKCS #12 files
// protected with the older ciphers (RC2, 3DES) still open. Every reader of this layer calls
// it; callers need not.
void load_providers();

namespace detail {
// Records a failure: what failed, followed by OpenSSL's queued reasons (the queue is emptied).
void fail(const std::string& what);
// Clears the recorded failure and OpenSSL's queue at the start of a call.
void clear_error();
}  // namespace detail

}  // namespace pki
