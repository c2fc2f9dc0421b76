// Push buttons as on every desktop: Enter, like Space, presses the button that has the focus.
#pragma once

class QPushButton;

namespace desktop {

// Makes Enter (either key) on the focused button click it. The button owns what this adds.
void press_on_enter(QPushButton* button);

}  // namespace desktop
