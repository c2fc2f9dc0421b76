#include "startup/messages.h"

#include <algorithm>
#include <span>

#include "platform/desktop/centred_window.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/values/text.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"

namespace {

using desktop::CharFont;
using desktop::Pen;

constexpr const char* kWaitWindow = "_WWAIT";
constexpr const char* kMessageWindow = "_WMSG";

// The font of the wait window and of its line.
const CharFont kWaitFont{"MS Sans Serif", 8, true};
constexpr const char* kWaitColours = "RGB(0,0,0,192,192,192)";  // black on light grey
constexpr const char* kLineColours = "RGB(0,0,0,255,255,255)";  // black on white

// The four pens of the frames.
const Pen kWhite{desktop::colour_pair("RGB(255,255,255,0,0,0)"), 1};
const Pen kDark{desktop::colour_pair("RGB(128,128,128,0,0,0)"), 1};
const Pen kGray{desktop::colour_pair("RGB(192,192,192,0,0,0)"), 1};
const Pen kBlack{desktop::colour_pair("RGB(0,0,0,0,0,0)"), 1};

// Length of a text in characters.
double length_of(const std::string& text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The one-line window centred on the main window for a text of length characters (from
// column 0 when it is wider), in the font in use where it is defined: its width was
// measured in that font, so the text fits.
void define_message_window(double length, double width, const CharFont& font) {
  desktop::WindowDefinition definition = desktop::centred_window(kMessageWindow, 1, length / 2, 1, width, font);
  definition.column = std::max(0.0, definition.column);
  desktop::define_window(definition);
}

void show_on_status_toolbar(const std::string& text) {
  QVToolBar* toolbar = qvtb();
  if (!toolbar) {
    toolbar = create_qvtb();
    toolbar->show();
  } else if (!toolbar->Visible() && !text.empty()) {
    toolbar->show();
  }
  toolbar->SetMessageValue(text);
}

// One pixel of the screen font, in columns (x) and rows (y).
struct Pixel {
  double x;
  double y;
};

Pixel screen_pixel() {
  const SharedVars& s = shared();
  double w = s.qvsx, h = s.qvsy;
  if (w <= 0 || h <= 0) {  // not measured yet
    const desktop::FontMetrics m = desktop::measure_font(s.qv_font, static_cast<int>(s.qv_sfont));
    w = m.average_width > 0 ? m.average_width : 1;
    h = m.height > 0 ? m.height : 1;
  }
  return {1 / w, 1 / h};
}

class QtOutputs : public messages::Outputs {
 public:
  bool wait_or_message_window_on_top() override {
    const std::string top = desktop::window_on_top();
    return values::istarts_with(top, kWaitWindow) || values::istarts_with(top, kMessageWindow);
  }

  void one_line(const std::string& text) override {
    const double length = length_of(text);
    const CharFont font = desktop::output_font();
    if (!desktop::window_exists(kMessageWindow))
      define_message_window(length, desktop::text_width(text, font) + 4, font);
    else if (!desktop::window_exists(kWaitWindow) && desktop::window_columns(kMessageWindow) < length + 4)
      define_message_window(length, length + 4, font);
    desktop::activate_window(kMessageWindow);
    desktop::write_line(" " + text);
    desktop::draw_now();  // the line shows while the step that wrote it goes on
  }

  void status_toolbar(const std::string& text) override { show_on_status_toolbar(text); }

  void wait_window(bool open) override {
    if (!open) {
      desktop::release_window(kMessageWindow);
      desktop::release_window(kWaitWindow);
      return;
    }
    open_wait_window();
  }

 private:
  static void open_wait_window();
};

void QtOutputs::open_wait_window() {
  const desktop::WindowDefinition wait = desktop::centred_window(kWaitWindow, 6, 25, 5, 50, kWaitFont, kWaitColours);
  desktop::open_window(wait);
  qv_bordw(1, 1, desktop::window_rows(kWaitWindow) - 2, desktop::window_columns(kWaitWindow) - 2, kWaitColours, false,
           "3D", 1);

  desktop::WindowDefinition line;
  line.name = kMessageWindow;
  line.row = wait.height / 2 - 0.5;
  line.column = 3;
  line.height = 1;
  line.width = 43;
  line.font = kWaitFont;
  line.colours = desktop::colour_pair(kLineColours);
  line.parent = kWaitWindow;
  desktop::define_window(line);  // activated by the first line written there
  desktop::draw_now();           // the wait window shows while the work goes on
}

QtOutputs g_outputs;

// Installed with this file: whatever program holds the Qt output services routes its lines
// through them.
[[maybe_unused]] const bool g_installed = (messages::set_outputs(&g_outputs), true);

}  // namespace

void install_message_outputs() { messages::set_outputs(&g_outputs); }

void qv_bordw(double t, double l, double h, double n, const std::string& c, bool f, const std::string& k, int p) {
  const auto [x, y] = screen_pixel();
  const double r = l + n - x;
  const double b = t + h - y;
  const desktop::ColourPair colour = desktop::colour_pair(c);
  if (f) desktop::draw_box(t - 2 * y, l - 2 * x, b + 3 * y, r + 3 * x, Pen{colour, 1}, colour.background);

  if (values::prefix_equals(k, "3D")) {
    struct Line {
      double from_row, from_column, to_row, to_column;
      const Pen& pen;
    };
    const Line etched[] = {
        {t - 2 * y, l - 2 * x, t - 2 * y, r + 2 * x, kDark},
        {t - 2 * y, l - 2 * x, b + 2 * y, l - 2 * x, kDark},
        {b + y, l, b + y, r + 2 * x, kDark},
        {t, r + x, b + 2 * y, r + x, kDark},
        {b + 2 * y, l - x, b + 2 * y, r + 3 * x, kWhite},
        {t - y, r + 2 * x, b + 2 * y, r + 2 * x, kWhite},
        {t - y, l - x, t - y, r + 2 * x, kWhite},
        {t - y, l - x, b + 2 * y, l - x, kWhite},
    };
    const Line sunken[] = {
        {t - 2 * y, l - 2 * x, t - 2 * y, r + 2 * x, kDark},
        {t - 2 * y, l - 2 * x, b + 2 * y, l - 2 * x, kDark},
        {b + 2 * y, l - 2 * x, b + 2 * y, r + 3 * x, kWhite},
        {t - 2 * y, r + 2 * x, b + 3 * y, r + 2 * x, kWhite},
        {t - y, l - x, t - y, r + x, kBlack},
        {t - y, l - x, b + y, l - x, kBlack},
        {b + y, l - x, b + y, r + 2 * x, kGray},
        {t - y, r + x, b + 2 * y, r + x, kGray},
    };
    for (const Line& line : f ? std::span<const Line>(sunken) : std::span<const Line>(etched))
      desktop::draw_line(line.from_row, line.from_column, line.to_row, line.to_column, line.pen);
  } else if (values::prefix_equals(k, "single")) {
    const int width = std::min(p, 6);
    const double px = (width - 1) * x;
    const double py = (width - 1) * y;
    const Pen pen{colour, width};
    desktop::draw_line(t - 2 * y, l - 2 * x, t - 2 * y, r + 2 * x, pen);
    desktop::draw_line(t - 2 * y, l - 2 * x, b + 2 * y, l - 2 * x, pen);
    desktop::draw_line(b + 2 * y - py, l - 2 * x, b + 2 * y - py, r + 3 * x, pen);
    desktop::draw_line(t - 2 * y, r + 2 * x - px, b + 2 * y, r + 2 * x - px, pen);
  }
}
