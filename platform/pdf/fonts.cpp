/*
 * Turns a font family name into what the PDF can draw with: the name of a base font or the path of
 * a system TrueType file. The fixed table is searched first, so its families never reach
 * fontconfig. For other families fontconfig proposes its best match, which counts only when it
 * bears the requested family name and lives in a .ttf file.
 */
#include "platform/pdf/fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/values/text.h"

namespace pdf {
namespace {

struct BaseFont {
  const char* family;
  const char* base_font;
};

// Families that reports name, and the base font with the same metrics.
constexpr BaseFont kBaseFonts[] = {
    {"Arial", "Helvetica"},        {"MS Sans Serif", "Helvetica"}, {"Microsoft Sans Serif", "Helvetica"},
    {"MS Shell Dlg", "Helvetica"}, {"Helvetica", "Helvetica"},     {"Times New Roman", "Times-Roman"},
    {"Times", "Times-Roman"},      {"Courier New", "Courier"},     {"Courier", "Courier"},
};

std::optional<std::string> system_truetype_file(const std::string& family) {
  if (!FcInit()) return std::nullopt;
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch: they apply the configuration's rules and fill
  // in the properties the pattern leaves unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
  if (!match) return std::nullopt;
  FcChar8* found_family = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found_family) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  // fontconfig always answers with some font: only the family asked for counts.
  if (!values::iequals(reinterpret_cast<const char*>(found_family), family)) return std::nullopt;
  // The strings belong to match, so the path is copied before match is destroyed on return.
  const std::string path = reinterpret_cast<const char*>(file);
  // The length test keeps the subtraction from wrapping on short paths. Files ending in .otf or
  // .ttc are refused here.
  const bool truetype = path.size() > 4 && values::iequals(std::string_view(path).substr(path.size() - 4), ".ttf");
  if (!truetype) return std::nullopt;  // libharu embeds TrueType only
  return path;
}

}  // namespace

std::optional<FontSource> find_font_source(const std::string& family) {
  const std::string name = values::alltrim(family);
  // "arial" gives base_font "Helvetica" and an empty ttf_path; a system font fills only ttf_path.
  for (const BaseFont& f : kBaseFonts)
    if (values::iequals(name, f.family)) return FontSource{f.base_font, {}};
  if (auto path = system_truetype_file(name)) return FontSource{{}, *path};
  return std::nullopt;
}

}  // namespace pdf
