// The code pages of the texts in local table files: Windows-1252, and the DOS code pages
// 437 and 850 of tables that DOS programs wrote. Texts live in memory as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace values {

enum class CodePage { windows_1252, dos_437, dos_850 };

// The code page's usual number: 1252, 437 or 850.
int code_page_number(CodePage page);
// Every byte becomes its character.
std::string code_page_to_utf8(std::string_view bytes, CodePage page);
// The bytes of the text in the code page; nullopt when the text is not well-formed UTF-8
// or holds a character that the code page lacks.
std::optional<std::string> utf8_to_code_page(std::string_view utf8, CodePage page);

}  // namespace values
