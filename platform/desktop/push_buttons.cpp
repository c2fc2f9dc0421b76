/*
 * An event filter, owned by the button it watches, turns a press of either Enter key into a
 * click().
 */
#include "platform/desktop/push_buttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace desktop {
namespace {

class EnterPresses : public QObject {
 public:
  explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A held key repeats its press, so repeats are left out and one long press clicks once.
      // These and presses on a disabled button go on to the base filter.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && button_->isEnabled() &&
          !key->isAutoRepeat()) {
        button_->click();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPushButton* button_;
};

}  // namespace

void press_on_enter(QPushButton* button) { button->installEventFilter(new EnterPresses(button)); }

}  // namespace desktop
