/*
 * Draws a toolbar button from its effect, border width, enabled flag and picture. Each setter
 * stores its value and calls show_look, which works out the frame and the picture afresh from all
 * of them. The button starts hidden; Init loads the picture, sets up the hot area and then shows
 * it.
 */
#include "runtime/qvocx/qvtoolbutton.h"

#include <QIcon>
#include <QLabel>

#include "runtime/qvocx/qvsense.h"

namespace {

constexpr int kSize = 24;

}  // namespace

qvtoolbutton::qvtoolbutton(QWidget* parent) : QFrame(parent), image_(new QLabel(this)) {
  image_->setObjectName("Image1");
  image_->setAlignment(Qt::AlignCenter);
  image_->setGeometry(0, 0, kSize, kSize);
  setFixedSize(kSize, kSize);
  show_look();
  setVisible(false);
}

void qvtoolbutton::SetSpecialEffect(int effect) {
  special_effect_ = effect;
  show_look();
}

void qvtoolbutton::SetBorderWidth(int width) {
  border_width_ = width;
  show_look();
}

// Disabling also drops a raised or sunken look. Enabling leaves the effect alone, so the button
// stays flat until the mouse next moves over it.
void qvtoolbutton::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) special_effect_ = kFlat;
  show_look();
}

void qvtoolbutton::show_look() {
  // Flat shows no edge at all; raised and sunken an edge of the border width.
  switch (special_effect_) {
    case kRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case kSunken: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    default: setFrameStyle(QFrame::NoFrame); break;
  }
  // A border width of 0 or less is still drawn as 1.
  setLineWidth(std::max(border_width_, 1));
  if (!picture_.isNull()) {
    const QIcon icon(picture_);
    // 24 - 4 = 20 pixels, which leaves 2 on each side for the edge and for the one-pixel shift of
    // a press.
    const int inner = kSize - 4;
    image_->setPixmap(icon.pixmap(inner, inner, enabled_ ? QIcon::Normal : QIcon::Disabled));
  }
  // The picture moves with the press as a pressed key's face does.
  image_->move(special_effect_ == kSunken ? 1 : 0, special_effect_ == kSunken ? 1 : 0);
}

void qvtoolbutton::SetDisabled() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setVisible(false);
  setVisible(false);
}

void qvtoolbutton::Init(const std::string& picture, const std::string& tooltip, bool enabled,
                        const std::string& target) {
  picture_ = QPixmap(QString::fromStdString(picture));
  // A repeated Init keeps the existing hot area and only gives it a new name, tooltip and target.
  if (!sense_) sense_ = new qvsense(this);
  sense_->setObjectName(QString::fromStdString(target));
  sense_->Init(tooltip, target);
  enabled_ = enabled;
  show_look();
  // Needed after SetDisabled, which hides the label along with the other direct children.
  image_->setVisible(true);
  setVisible(true);
}
