// The label and the rectangle of generated forms.
#pragma once

#include <QFrame>
#include <QLabel>

#include "runtime/qvform/controls/cqvsimple.h"

// Keeps the caption in QLabel's own text, converted from and to UTF-8, so there is no second copy
// to keep in step.
class CQVLabel : public QLabel, public CQVSimpleControl {
 public:
  explicit CQVLabel(forms::Container* parent, const QString& caption = {});
  std::string Caption() const { return text().toStdString(); }
  void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
};

class CQVRect : public QFrame, public CQVSimpleControl {
 public:
  explicit CQVRect(forms::Container* parent);
  // Only stored: a QFrame has no text to show.
  std::string Caption;
};
