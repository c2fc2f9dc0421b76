// How wide a text is, and how high one line of it, in a widget's font, in pixels. Layouts
// that follow their texts (a button that sizes itself to its caption, a dialog as wide as
// its widest label) measure through here, so that a test gives widths of its own instead
// of one machine's fonts.
#pragma once

#include <map>
#include <string>

class QWidget;

namespace forms {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int width(const QWidget& widget, const std::string& text) const = 0;
  virtual int line_height(const QWidget& widget) const = 0;
};

// The measure in force: the widget's font metrics, unless one was set.
const TextMeasure& text_measure();
// REQUIRES: measure outlives its use; nullptr puts the font metrics back.
void set_text_measure(const TextMeasure* measure);

int text_width(const QWidget& widget, const std::string& text);
int line_height(const QWidget& widget);

// Widths for tests: a text the table names has its width there, any other text
// char_width pixels per character; every line is height pixels high.
class FixedTextMeasure : public TextMeasure {
 public:
  FixedTextMeasure(int char_width, int height, std::map<std::string, int> texts = {})
      : char_width_(char_width), height_(height), texts_(std::move(texts)) {}
  int width(const QWidget& widget, const std::string& text) const override;
  int line_height(const QWidget& widget) const override;

 private:
  int char_width_;
  int height_;
  std::map<std::string, int> texts_;
};

// Sets a measure for its lifetime and then puts the one before back.
class ScopedTextMeasure {
 public:
  explicit ScopedTextMeasure(const TextMeasure& measure);
  ~ScopedTextMeasure();
  ScopedTextMeasure(const ScopedTextMeasure&) = delete;
  ScopedTextMeasure& operator=(const ScopedTextMeasure&) = delete;

 private:
  const TextMeasure* before_;
};

}  // namespace forms
