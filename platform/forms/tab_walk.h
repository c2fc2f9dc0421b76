// The order of the platform's Tab key over a form: its controls by TabIndex, where a
// control that holds controls of its own on the walk (Control::tab_container, a page
// frame) stands for the controls of that container, in their TabIndex order, and so on
// inside them.
#pragma once

#include <vector>

namespace forms {

class Container;
class Control;

class TabWalk {
 public:
  explicit TabWalk(const Container& top);

  // Every control of the walk, in order; the holders themselves are not among them.
  const std::vector<Control*>& controls() const { return controls_; }
  // The index from which a walk from control goes on: its own; for a control that is not
  // on the walk (on a page that does not show), the place of the nearest holder around it,
  // just before the holder's controls going forward and just after them going back; -1
  // (forward) or the walk's length (back) for a control outside it and for nullptr.
  int start_of(const Control* control, bool forward) const;

 private:
  struct Span {
    const Control* holder;
    int begin;  // index of the holder's first control
    int end;    // one past its last
  };
  void add(const Container& container);

  std::vector<Control*> controls_;
  std::vector<Span> spans_;
};

}  // namespace forms
