// The tree view's own images, chosen by number for each node:
//   0 a table, 1 a report, 2 a program, 3 a window, 4 help, 5 an open folder (a sub-menu
//   that is open), 6 a closed folder (a sub-menu), 7 a command prompt, 8 any other option.
#pragma once

#include <QPixmap>

namespace treeview {

inline constexpr int kImageCount = 9;

// Image number drawn size pixels square; a null pixmap for a number that names no image.
QPixmap node_image(int number, int size = 16);

}  // namespace treeview
