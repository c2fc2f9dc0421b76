// A button of a form's toolbar: a container that shows the button's picture (Image1) and
// holds its hot area (qvsense), with the look of its state in SpecialEffect: 0 raised
// (the mouse is over it), 1 sunken (the left button is down on it), 2 flat (the mouse is
// away). A disabled button shows its picture greyed, does not change its look, and runs
// nothing when clicked.
#pragma once

#include <QFrame>
#include <string>

class QLabel;
class qvsense;

class qvtoolbutton : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kRaised = 0;
  static constexpr int kSunken = 1;
  static constexpr int kFlat = 2;

  explicit qvtoolbutton(QWidget* parent = nullptr);

  int SpecialEffect() const { return special_effect_; }
  void SetSpecialEffect(int effect);
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int width);
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool on) { setVisible(on); }
  bool Enabled() const { return enabled_; }
  // Greys the picture and stops the button from running anything, or lets it again.
  void SetEnabled(bool on);

  // Hides the button and everything in it.
  void SetDisabled();
  // Shows the picture file, adds the hot area named after the target with the tooltip,
  // and shows the button; enabled false makes it a disabled button.
  void Init(const std::string& picture, const std::string& tooltip, bool enabled, const std::string& target);

  QLabel* Image1() const { return image_; }
  // The hot area; nullptr before Init.
  qvsense* sense() const { return sense_; }

 signals:
  // A right click on the button, for its container.
  void RightClick();

 private:
  void show_look();

  QLabel* image_;
  qvsense* sense_ = nullptr;
  QPixmap picture_;
  int special_effect_ = kFlat;
  int border_width_ = 1;
  bool enabled_ = true;
};
