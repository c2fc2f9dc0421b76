/*
 * Starts a simple control outside the tab order: uncounted, with its tab stop off.
 */
#include "runtime/qvform/controls/cqvsimple.h"

CQVSimpleControl::CQVSimpleControl(QWidget* widget, forms::Container* parent, std::string base_class, int declares)
    : CQVControl(widget, parent, std::move(base_class), declares) {
  qv_tab_count = false;
  SetTabStop(false);
}
