/*
 * Wipes a secret's bytes in place and masks its copies in diagnostic messages.
 */
#include "platform/qvdata/secret.h"

#include <cstring>

namespace qvdata {

void scrub(std::string& text) {
  text.resize(text.capacity());
  explicit_bzero(text.data(), text.size());
  text.clear();
}

void redact(Diags& diags, const std::string& secret) {
  if (secret.size() < 4) return;
  for (Diag& d : diags) {
    // Searching resumes after the four asterisks, so a secret of "****" cannot match its own mask
    // forever.
    for (std::size_t at = d.message.find(secret); at != std::string::npos; at = d.message.find(secret, at + 4))
      d.message.replace(at, secret.size(), "****");
  }
}

}  // namespace qvdata
