/*
 * Builds the caption label and the boxed frame on Qt widgets, making their captions reachable by
 * name.
 */
#include "runtime/qvform/controls/cqvlabel.h"

#include "platform/forms/container.h"

CQVLabel::CQVLabel(forms::Container* parent, const QString& caption)
    : QLabel(caption, parent->container_widget()), CQVSimpleControl(this, parent, "Label", kMarks) {
  // Goes through the accessors, so setting the property also changes the text shown.
  properties().declare(
      "Caption", [this] { return forms::Variant(Caption()); },
      [this](const forms::Variant& v) { SetCaption(forms::to_text(v)); });
}

CQVRect::CQVRect(forms::Container* parent)
    : QFrame(parent->container_widget()), CQVSimpleControl(this, parent, "Shape", kMarks) {
  setFrameShape(QFrame::Box);
  properties().bind("Caption", Caption);
}
