/*
 * Holds the one image list pointer, null until something assigns it.
 */
#include "runtime/qvform/lists/qvimagelist.h"

std::unique_ptr<QvImageList>& qvimagelist() {
  static std::unique_ptr<QvImageList> list;
  return list;
}
