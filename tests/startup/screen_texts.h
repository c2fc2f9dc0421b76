// Where the texts of a character window end, for the tests of the screens that place them.
#pragma once

#include "platform/desktop/char_surface.h"
#include "platform/desktop/char_window.h"

namespace screen_texts {

// The column, in the window's font, at which a text written there ends on the screen.
inline double right_end(const desktop::TextItem& text, const desktop::CharFont& window_font) {
  const double own = desktop::cell_metrics(text.font).average_width;
  const double window = desktop::cell_metrics(window_font).average_width;
  return text.column + desktop::text_width(text.text, text.font) * own / window;
}

}  // namespace screen_texts
