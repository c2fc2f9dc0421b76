// The hot area of a toolbar button (qvtoolbutton): a borderless 24 by 24 shape at the
// button's top-left corner that catches the mouse and gives the button its look.
#pragma once

#include <QWidget>
#include <string>

#include "runtime/qvocx/ismouseout.h"

class qvtoolbutton;

class qvsense : public QWidget, public MouseOutTarget {
  Q_OBJECT

 public:
  explicit qvsense(qvtoolbutton* container);

  int BorderWidth = 0;
  std::string ToolTipText = "tooltip!";
  std::string qv_ToRun;  // the button's target, handed to the toolbar's handler

  std::string Name() const override { return objectName().toStdString(); }
  QWidget* area() override { return this; }

  // The button goes flat (SpecialEffect 2) and shows.
  void OnMouseOut() override;
  // Button 1 (left) sinks the button (SpecialEffect 1) and shows it.
  void MouseDown(int button, int shift, int x, int y);
  // Shows itself with the tooltip and the target, 24 by 24.
  void Init(const std::string& tooltip, const std::string& target);
  // Hands the right click to the button.
  void RightClick();
  // Runs the toolbar's handler (qv_tbar_hndlr in the program qv_tbar_prg, properties of the
  // button's own container) with qv_ToRun. A disabled button runs nothing.
  void Click();
  // Registers with the main window's mouse-out tracker; unless button 1 is held, raises the
  // button (SpecialEffect 0) with border width 1 and shows it.
  void MouseMove(int button, int shift, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  qvtoolbutton* container_;
};
