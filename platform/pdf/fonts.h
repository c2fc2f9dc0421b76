// Where the PDF takes a font family from: one of its base fonts, which every reader has and
// which need no embedding, or a TrueType file of the system, embedded. The families of the
// Windows reports map to their metric-compatible base fonts; this table is the one place
// that says so.
#pragma once

#include <optional>
#include <string>

namespace pdf {

struct FontSource {
  std::string base_font;  // a base font's name ("Helvetica"), or empty
  std::string ttf_path;   // otherwise a TrueType file
};

// The source of the family (compared without regard to case), or nothing when neither the
// table nor the system's fonts (fontconfig) have that family.
std::optional<FontSource> find_font_source(const std::string& family);

}  // namespace pdf
