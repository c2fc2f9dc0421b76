// A PDF document drawn page by page, in points (1/72 inch) from the bottom left corner of
// the page: lines, rectangles, texts in the PDF's base fonts or in fonts of the system, and
// images. Over libharu; texts are UTF-8 and reach the PDF as Windows-1252 (WinAnsiEncoding),
// so every character of that code page shows and extracts unchanged.
#pragma once

#include <memory>
#include <string>

namespace pdf {

enum class Paint { stroke, fill };
enum class Align { left, center, right };
enum class ImageType { png, jpeg };

// Font metrics, as fractions of the font size.
struct FontMetrics {
  double ascender;
  double capheight;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Names the file that close() writes. False when no file can be written there.
  bool open_file(const std::string& path);
  // Writes the document to the file that open_file() named. False when that fails (or no
  // file was named); the document is then not written.
  bool close();

  // Pages. Drawing operations outside a page do nothing.
  void begin_page(double width, double height);
  void end_page();
  int page_count() const;

  // The graphics state: colours, line width, font and text settings.
  void save();
  void restore();
  void setlinewidth(double width);
  void setcolor(Paint paint, double red, double green, double blue);  // components 0 to 1

  // Paths.
  void moveto(double x, double y);
  void lineto(double x, double y);
  void rect(double x, double y, double width, double height);
  void stroke();
  void fill_stroke();

  // Fonts: the handle of the font of that family (any case), or -1 when neither the PDF's
  // base fonts (the Windows families map to the metric-compatible base fonts) nor the
  // system's TrueType fonts have it.
  int findfont(const std::string& family);
  void setfont(int font, double size);
  double stringwidth(const std::string& text, int font, double size);
  FontMetrics metrics(int font);

  // Text. The rendering mode is the PDF's (0 fill, 2 fill and stroke, 4 fill and clip, ...);
  // underline and strikeout are drawn as lines under and through each text shown.
  void set_textrendering(int mode);
  void set_underline(bool on);
  void set_strikeout(bool on);
  // Shows the text with its baseline starting at (x, y).
  void show_xy(const std::string& text, double x, double y);
  // Shows the text on one line, aligned within the box whose lower left corner is (x, y),
  // its baseline one ascender below the box's top.
  void show_boxed(const std::string& text, double x, double y, double width, double height, Align align);

  // Images: the handle of the opened image, or -1 when it cannot be opened.
  int open_image_file(ImageType type, const std::string& path);
  // An image of 8-bit RGB pixels, row by row from the top.
  int open_image_rgb(const unsigned char* pixels, int width, int height);
  // Places the image scaled to fit the box entirely, keeping its proportions, with its
  // lower left corner at (x, y).
  void fit_image(int image, double x, double y, double box_width, double box_height);
  void close_image(int image);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace pdf
