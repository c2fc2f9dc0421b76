// What holds controls: a form, or a page of a page frame. Its list of controls keeps the
// order in which they were placed; position p (from 1) is the p-th of them.
#pragma once

#include <string_view>
#include <vector>

class QWidget;

namespace forms {

class Control;
class Form;

class Container {
 public:
  explicit Container(QWidget* widget) : container_widget_(widget) {}
  virtual ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // The widget the controls are placed on.
  QWidget* container_widget() const { return container_widget_; }
  virtual Form* form() = 0;
  // The control that this container lies inside, whose focus the form's gate treats as
  // one with the focus of the controls here (a grid for its columns); nullptr for none.
  virtual Control* host() const { return nullptr; }

  const std::vector<Control*>& Controls() const { return controls_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // The control at position (from 1); nullptr outside the list.
  Control* control_at(int position) const;
  // The control of that name (any case) placed here; nullptr when there is none.
  Control* member(std::string_view name) const;
  // The control that a path of names reaches from here ("pgf1.page1.txtName"): each
  // step but the last names a container. nullptr when a step names nothing.
  Control* member_path(std::string_view path) const;

 protected:
  // Deletes the controls while the container is still whole. The most derived container
  // calls it first thing in its destructor.
  void delete_controls();

 private:
  friend class Control;
  void adopt(Control* control);
  void forget(Control* control);

  QWidget* container_widget_;
  std::vector<Control*> controls_;
  bool deleting_ = false;
};

}  // namespace forms
