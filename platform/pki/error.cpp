#include "platform/pki/error.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <mutex>

namespace pki {
namespace {
thread_local std::string g_last_error;
// Held for the life of the process.
OSSL_PROVIDER* g_default = nullptr;
OSSL_PROVIDER* g_legacy = nullptr;
}  // namespace

const std::string& last_error() { return g_last_error; }

void load_providers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading the legacy provider replaces the implicit default one, so both are loaded.
    g_default = OSSL_PROVIDER_load(nullptr, "default");
    g_legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    ERR_clear_error();
  });
}

namespace detail {

void fail(const std::string& what) {
  g_last_error = what;
  unsigned long code;
  while ((code = ERR_get_error()) != 0) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    g_last_error += "; ";
    g_last_error += reason;
  }
}

void clear_error() {
  g_last_error.clear();
  ERR_clear_error();
}

}  // namespace detail
}  // namespace pki
