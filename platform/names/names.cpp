#include "platform/names/names.h"

namespace names {

Registry<void()>& programs() {
  static Registry<void()> registry;
  return registry;
}

}  // namespace names
