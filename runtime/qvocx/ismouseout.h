// The mouse-out tracker of the toolbar buttons: it remembers the hot area that the mouse
// is over (tocheck) and tells it, through OnMouseOut, once the mouse has left it, either
// when the mouse reaches another hot area (CheckForMe) or at the next tick of its 10 ms
// timer. After telling, it forgets the area and stops its timer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>

class QWidget;

// What the tracker asks of a hot area.
class MouseOutTarget {
 public:
  virtual ~MouseOutTarget() = default;
  virtual std::string Name() const = 0;
  virtual void OnMouseOut() = 0;
  // The widget whose rectangle is the area.
  virtual QWidget* area() = 0;
};

class ismouseout : public QObject {
  Q_OBJECT

 public:
  explicit ismouseout(QObject* parent = nullptr);

  // The tracker that lives on the main window, or nullptr when it has none yet.
  static ismouseout* on_main_window();
  // The main window's tracker, added first when it has none.
  static ismouseout& add_to_main_window();

  // Registers object as the area the mouse is over: nothing for nullptr or for the area
  // already registered (same Name); otherwise the one registered before, if any, is told
  // OnMouseOut first.
  void CheckForMe(MouseOutTarget* object);
  // The registered area; nullptr when none (or when it is gone).
  MouseOutTarget* tocheck() const { return tocheck_widget_ ? tocheck_ : nullptr; }

  bool Enabled() const { return timer_.isActive(); }
  int Interval() const { return timer_.interval(); }

  // One tick of the timer: tells the area when the mouse is no longer over it.
  void Timer();

 private:
  QTimer timer_;
  MouseOutTarget* tocheck_ = nullptr;
  QPointer<QWidget> tocheck_widget_;
};
