/*
 * Draws PDF pages through libharu, with fonts and images handed out as int handles into vectors of
 * State. A caller begins a page, sets a font and then draws; without a page the drawing calls do
 * nothing. State::text mirrors the font, size and fill colour given to libharu, because underline
 * and strikeout are drawn here as lines that must match the text. open_file just claims the path,
 * and close writes the document there.
 */
#include "platform/pdf/document.h"

#include <fcntl.h>
#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/pdf/fonts.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"

namespace pdf {
namespace {

// Must match the CP1252 bytes that show and stringwidth make from UTF-8.
constexpr const char* kEncoding = "WinAnsiEncoding";

// libharu reports an error through its handler and then answers the call with a failure;
// the document notes it and goes on, as each operation's result tells the caller enough.
void on_error(HPDF_STATUS, HPDF_STATUS, void* user_data) { ++*static_cast<int*>(user_data); }

// What each saved graphics state holds beyond libharu's own: the settings of the text lines.
struct TextSettings {
  bool underline = false;
  bool strikeout = false;
  // Index into State::fonts; -1 until setfont is called on the page, and no text is shown before
  // that.
  int font = -1;
  double size = 0;
  // Zeros are black, the fill colour a PDF page starts with.
  double fill_red = 0, fill_green = 0, fill_blue = 0;
};

}  // namespace

struct Document::State {
  // libharu holds the address of this counter, so State must stay where it is while doc lives.
  int errors = 0;
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  std::string path;
  int pages = 0;
  std::vector<HPDF_Font> fonts;
  std::map<std::string, int> font_by_family;  // family in upper case -> handle
  std::vector<HPDF_Image> images;             // closed images are null
  TextSettings text;
  std::vector<TextSettings> saved;

  // Draws the lines under and through a text of that width whose baseline starts at (x, y).
  void decorate(double x, double y, double width) {
    if (!page || (!text.underline && !text.strikeout) || text.font < 0) return;
    // The caller's line width and stroke colour come back with GRestore.
    HPDF_Page_GSave(page);
    HPDF_Page_SetRGBStroke(page, text.fill_red, text.fill_green, text.fill_blue);
    // At size 12 the line is 12 / 18 = 0.67 wide, and the underline lies 1.44 below the baseline.
    HPDF_Page_SetLineWidth(page, text.size / 18);
    // Font measures are in thousandths of the size: a cap height of 700 at size 12 gives 8.4, so
    // the strikeout lies 8.4 * 0.45 = 3.78 above the baseline.
    const double cap = HPDF_Font_GetCapHeight(fonts[text.font]) / 1000.0 * text.size;
    if (text.underline) {
      HPDF_Page_MoveTo(page, x, y - text.size * 0.12);
      HPDF_Page_LineTo(page, x + width, y - text.size * 0.12);
    }
    if (text.strikeout) {
      HPDF_Page_MoveTo(page, x, y + cap * 0.45);
      HPDF_Page_LineTo(page, x + width, y + cap * 0.45);
    }
    HPDF_Page_Stroke(page);
    HPDF_Page_GRestore(page);
  }

  void show(const std::string& text_utf8, double x, double y) {
    if (!page || text.font < 0) return;
    const std::string bytes = values::utf8_to_cp1252(text_utf8);
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, x, y, bytes.c_str());
    HPDF_Page_EndText(page);
    // Comes after EndText, because a path cannot be drawn inside a text object. The width uses the
    // page's current font, which setfont, save and restore keep in step with text.font.
    if (text.underline || text.strikeout) decorate(x, y, HPDF_Page_TextWidth(page, bytes.c_str()));
  }
};

Document::Document() : s_(std::make_unique<State>()) { s_->doc = HPDF_New(on_error, &s_->errors); }

Document::~Document() {
  // Frees the pages, fonts and images as well, so their handles are never released one by one.
  if (s_->doc) HPDF_Free(s_->doc);
}

bool Document::open_file(const std::string& path) {
  // Shows early whether path can be written. Without O_TRUNC an existing file keeps its contents
  // until close replaces it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  s_->path = path;
  return true;
}

bool Document::close() {
  if (!s_->doc || s_->path.empty()) return false;
  end_page();
  // Written aside and renamed into place, so a failed write leaves no half document.
  const std::string part = s_->path + ".part";
  const bool written = HPDF_SaveToFile(s_->doc, part.c_str()) == HPDF_OK;
  std::error_code error;
  if (written) std::filesystem::rename(part, s_->path, error);
  if (!written || error) {
    std::filesystem::remove(part, error);
    // libharu refuses further work while an error is set, so it is cleared before returning to the
    // caller.
    HPDF_ResetError(s_->doc);
    return false;
  }
  return true;
}

void Document::begin_page(double width, double height) {
  if (!s_->doc) return;
  end_page();
  s_->page = HPDF_AddPage(s_->doc);
  if (!s_->page) return;
  HPDF_Page_SetWidth(s_->page, width);
  HPDF_Page_SetHeight(s_->page, height);
  // A new page starts with libharu's own defaults, so the font, underline and strikeout have to be
  // set again on each page.
  s_->text = {};
  s_->saved.clear();
  ++s_->pages;
}

// The page stays in the document; dropping the pointer just ends drawing on it.
void Document::end_page() { s_->page = nullptr; }
int Document::page_count() const { return s_->pages; }

void Document::save() {
  if (!s_->page) return;
  HPDF_Page_GSave(s_->page);
  // GSave knows nothing of underline and strikeout, so our settings are stacked beside it.
  s_->saved.push_back(s_->text);
}

void Document::restore() {
  // A restore without its save is ignored, which keeps both stacks equally deep.
  if (!s_->page || s_->saved.empty()) return;
  HPDF_Page_GRestore(s_->page);
  s_->text = s_->saved.back();
  s_->saved.pop_back();
}

void Document::setlinewidth(double width) {
  if (s_->page) HPDF_Page_SetLineWidth(s_->page, width);
}

void Document::setcolor(Paint paint, double red, double green, double blue) {
  if (!s_->page) return;
  if (paint == Paint::stroke) {
    HPDF_Page_SetRGBStroke(s_->page, red, green, blue);
    return;
  }
  HPDF_Page_SetRGBFill(s_->page, red, green, blue);
  // Text is painted in the fill colour, so decorate needs it for its lines; the stroke colour is
  // not noted.
  s_->text.fill_red = red;
  s_->text.fill_green = green;
  s_->text.fill_blue = blue;
}

void Document::moveto(double x, double y) {
  if (s_->page) HPDF_Page_MoveTo(s_->page, x, y);
}
void Document::lineto(double x, double y) {
  if (s_->page) HPDF_Page_LineTo(s_->page, x, y);
}
void Document::rect(double x, double y, double width, double height) {
  // PDF's y axis points up, so (x, y) is the lower left corner for a positive width and height.
  if (s_->page) HPDF_Page_Rectangle(s_->page, x, y, width, height);
}
void Document::stroke() {
  // Stroking also ends the path, so the next line needs a new moveto.
  if (s_->page) HPDF_Page_Stroke(s_->page);
}
void Document::fill_stroke() {
  if (s_->page) HPDF_Page_FillStroke(s_->page);
}

int Document::findfont(const std::string& family) {
  if (!s_->doc) return -1;
  // " Arial" and "ARIAL" share one handle. A family that failed is not noted, so it is looked up
  // again next time.
  const std::string key = values::upper(values::alltrim(family));
  if (auto known = s_->font_by_family.find(key); known != s_->font_by_family.end()) return known->second;
  const std::optional<FontSource> source = find_font_source(family);
  if (!source) return -1;
  std::string name = source->base_font;
  // Without a base font the source is a TrueType file. It is embedded in the document, and libharu
  // answers with the name to ask for it by.
  if (name.empty()) {
    const char* loaded = HPDF_LoadTTFontFromFile(s_->doc, source->ttf_path.c_str(), HPDF_TRUE);
    if (!loaded) {
      HPDF_ResetError(s_->doc);
      return -1;
    }
    name = loaded;
  }
  HPDF_Font font = HPDF_GetFont(s_->doc, name.c_str(), kEncoding);
  if (!font) {
    HPDF_ResetError(s_->doc);
    return -1;
  }
  s_->fonts.push_back(font);
  // Fonts are never removed, so a handle stays good for the document's life.
  const int handle = static_cast<int>(s_->fonts.size()) - 1;
  s_->font_by_family[key] = handle;
  return handle;
}

void Document::setfont(int font, double size) {
  if (!s_->page || font < 0 || font >= static_cast<int>(s_->fonts.size())) return;
  HPDF_Page_SetFontAndSize(s_->page, s_->fonts[font], size);
  s_->text.font = font;
  s_->text.size = size;
}

double Document::stringwidth(const std::string& text, int font, double size) {
  if (font < 0 || font >= static_cast<int>(s_->fonts.size())) return 0;
  const std::string bytes = values::utf8_to_cp1252(text);
  const HPDF_TextWidth width =
      HPDF_Font_TextWidth(s_->fonts[font], reinterpret_cast<const HPDF_BYTE*>(bytes.data()), bytes.size());
  // Needs no page. A width of 2500 thousandths at size 12 is 30.
  return width.width / 1000.0 * size;
}

FontMetrics Document::metrics(int font) {
  if (font < 0 || font >= static_cast<int>(s_->fonts.size())) return {0, 0};
  return {HPDF_Font_GetAscent(s_->fonts[font]) / 1000.0, HPDF_Font_GetCapHeight(s_->fonts[font]) / 1000.0};
}

void Document::set_textrendering(int mode) {
  if (s_->page) HPDF_Page_SetTextRenderingMode(s_->page, static_cast<HPDF_TextRenderingMode>(mode));
}
// Works without a page too, but begin_page clears it, so it has to be set after the page has
// begun.
void Document::set_underline(bool on) { s_->text.underline = on; }
void Document::set_strikeout(bool on) { s_->text.strikeout = on; }

void Document::show_xy(const std::string& text, double x, double y) { s_->show(text, x, y); }

void Document::show_boxed(const std::string& text, double x, double y, double width, double height, Align align) {
  if (!s_->page || s_->text.font < 0) return;
  const double text_width = stringwidth(text, s_->text.font, s_->text.size);
  // In a box at x 100 and 200 wide, a text of 50 starts at 100, at 175 centred or at 250 on the
  // right. A text wider than the box is neither wrapped nor cut.
  double left = x;
  if (align == Align::center) left = x + (width - text_width) / 2;
  if (align == Align::right) left = x + width - text_width;
  // Hangs the text from the top of the box: with y 700, height 20, size 10 and ascender 0.7 the
  // baseline is at 713.
  const double ascender = metrics(s_->text.font).ascender * s_->text.size;
  s_->show(text, left, y + height - ascender);
}

int Document::open_image_file(ImageType type, const std::string& path) {
  if (!s_->doc) return -1;
  HPDF_Image image = type == ImageType::png ? HPDF_LoadPngImageFromFile(s_->doc, path.c_str())
                                            : HPDF_LoadJpegImageFromFile(s_->doc, path.c_str());
  if (!image) {
    HPDF_ResetError(s_->doc);
    return -1;
  }
  s_->images.push_back(image);
  return static_cast<int>(s_->images.size()) - 1;
}

int Document::open_image_rgb(const unsigned char* pixels, int width, int height) {
  if (!s_->doc || width <= 0 || height <= 0) return -1;
  // Eight bits for each of three colours: pixels must hold width * height * 3 bytes, 12 for a 2 by
  // 2 image.
  HPDF_Image image = HPDF_LoadRawImageFromMem(s_->doc, pixels, width, height, HPDF_CS_DEVICE_RGB, 8);
  if (!image) {
    HPDF_ResetError(s_->doc);
    return -1;
  }
  s_->images.push_back(image);
  return static_cast<int>(s_->images.size()) - 1;
}

void Document::fit_image(int image, double x, double y, double box_width, double box_height) {
  if (!s_->page || image < 0 || image >= static_cast<int>(s_->images.size()) || !s_->images[image]) return;
  HPDF_Image img = s_->images[image];
  const double w = HPDF_Image_GetWidth(img), h = HPDF_Image_GetHeight(img);
  if (w <= 0 || h <= 0 || box_width <= 0 || box_height <= 0) return;
  // The smaller ratio keeps the proportions inside the box: 200 by 100 in a box of 100 by 100
  // gives 0.5, so 100 by 50. The image sits at (x, y) and is not centred.
  const double scale = std::min(box_width / w, box_height / h);
  HPDF_Page_DrawImage(s_->page, img, x, y, w * scale, h * scale);
}

void Document::close_image(int image) {
  // The slot is emptied, not erased, so the other handles keep their meaning. Pages that already
  // show the image keep it, as libharu owns it.
  if (image >= 0 && image < static_cast<int>(s_->images.size())) s_->images[image] = nullptr;
}

}  // namespace pdf
