// gridmenu: the context menu of a grid, a shortcut popup named "shortcut" opened at the
// mouse position, whose three bars list the grid on the printer, export it to a file or
// open it in the spreadsheet program through xsubfile (xsubfile.h). The popup stays until
// the user chooses a bar or dismisses it; dismissing it runs nothing. The chosen bar's
// procedure runs inside desktop::dispatch, so a run-time error goes to the error hook.
#pragma once

#include <string>

// The prompt of bar 1 to 3 and the argument that it passes to xsubfile (empty for none).
struct GridMenuBar {
  const char* prompt;
  const char* mode;
};
inline constexpr GridMenuBar kGridMenuBars[] = {
    {"Listar por impresora", "PRN"},
    {"Exportar a un archivo", ""},
    {"Abrir en Microsoft Excel", "MSE"},
};

// Shows the popup at the mouse position and runs the bar chosen, if any.
void gridmenu();
