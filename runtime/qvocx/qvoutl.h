// The outline control's host of the control class library: a tree of items, nothing of
// its own.
#pragma once

#include <QTreeWidget>

class qvoutl : public QTreeWidget {
 public:
  explicit qvoutl(QWidget* parent = nullptr) : QTreeWidget(parent) {
    setObjectName("qvoutl");
    setHeaderHidden(true);
  }
};
