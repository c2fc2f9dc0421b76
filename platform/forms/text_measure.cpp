/*
 * Sends text measurements through one replaceable pointer shared by the whole process. The free
 * functions look it up at each call, so a newly set measure applies from the next call on.
 */
#include "platform/forms/text_measure.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace forms {
namespace {

class FontMeasure : public TextMeasure {
 public:
  int width(const QWidget& widget, const std::string& text) const override {
    return widget.fontMetrics().horizontalAdvance(QString::fromStdString(text));
  }
  int line_height(const QWidget& widget) const override { return widget.fontMetrics().height(); }
};

const FontMeasure g_font_measure;
// Null stands for g_font_measure.
const TextMeasure* g_measure = nullptr;

}  // namespace

const TextMeasure& text_measure() { return g_measure != nullptr ? *g_measure : g_font_measure; }

void set_text_measure(const TextMeasure* measure) { g_measure = measure; }

int text_width(const QWidget& widget, const std::string& text) { return text_measure().width(widget, text); }

int line_height(const QWidget& widget) { return text_measure().line_height(widget); }

int FixedTextMeasure::width(const QWidget& widget, const std::string& text) const {
  (void)widget;
  if (const auto it = texts_.find(text); it != texts_.end()) return it->second;
  // Counts UTF-16 units rather than bytes: "é" is two bytes in UTF-8 but one char_width here.
  return char_width_ * static_cast<int>(QString::fromStdString(text).size());
}

int FixedTextMeasure::line_height(const QWidget& widget) const {
  (void)widget;
  return height_;
}

// Keeps a pointer to the measure, which must outlive this scope. Nested scopes have to end in
// reverse order to restore the right one.
ScopedTextMeasure::ScopedTextMeasure(const TextMeasure& measure) : before_(g_measure) { g_measure = &measure; }

ScopedTextMeasure::~ScopedTextMeasure() { g_measure = before_; }

}  // namespace forms
