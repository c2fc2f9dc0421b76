/*
 * Picks a text by prefix tests on the language code; no two prefixes overlap, so their order is
 * free.
 */
#include "startup/ground/localized.h"

#include "platform/values/text.h"

std::string in_language(const Localized& text, const std::string& language) {
  if (values::prefix_equals(language, "spa")) return text.spa;
  if (values::prefix_equals(language, "por")) return text.por;
  if (values::prefix_equals(language, "ita")) return text.ita;
  return text.eng;
}
