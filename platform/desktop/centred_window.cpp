/*
 * Turns a position relative to the main window's middle into a plain window definition, and
 * registers and activates a definition in one call.
 */
#include "platform/desktop/centred_window.h"

#include "platform/desktop/main_window.h"

namespace desktop {

WindowDefinition centred_window(const std::string& name, double above, double left, double height, double width,
                                const std::optional<CharFont>& font, const std::string& colours) {
  const MainWindow& main = main_window();
  WindowDefinition window;
  window.name = name;
  // In a main window of 25 rows, above = 5 gives row 7.5: halves are kept.
  window.row = main.rows() / 2.0 - above;
  window.column = main.columns() / 2.0 - left;
  window.height = height;
  window.width = width;
  window.font = font;
  if (!colours.empty()) window.colours = colour_pair(colours);
  return window;
}

void open_window(const WindowDefinition& definition) {
  define_window(definition);
  activate_window(definition.name);
}

}  // namespace desktop
