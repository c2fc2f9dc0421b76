/*
 * Keeps controls in the order they were placed, finds them by position, name or dotted path, and
 * deletes their widgets when the container goes.
 */
#include "platform/forms/container.h"

#include <QWidget>
#include <algorithm>

#include "platform/forms/control.h"
#include "platform/values/text.h"

namespace forms {

// Does nothing when a derived destructor has already called delete_controls(), as deleting_ is
// then set.
Container::~Container() { delete_controls(); }

Control* Container::control_at(int position) const {
  if (position < 1 || position > ControlCount()) return nullptr;
  return controls_[static_cast<std::size_t>(position - 1)];
}

Control* Container::member(std::string_view name) const {
  const std::string wanted = values::upper(values::alltrim(name));
  for (Control* c : controls_)
    if (values::upper(c->Name()) == wanted) return c;
  return nullptr;
}

Control* Container::member_path(std::string_view path) const {
  const Container* here = this;
  Control* found = nullptr;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    const std::string_view step = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    // The step before may have named a control that is no container, which ends the path here.
    if (here == nullptr) return nullptr;
    found = here->member(step);
    if (found == nullptr || dot == std::string_view::npos) return found;
    here = found->as_container();
    start = dot + 1;
  }
}

void Container::delete_controls() {
  if (deleting_) return;
  deleting_ = true;
  // The list is moved out and each parent_ cleared before its widget is deleted, so a control on
  // its way out cannot change the vector being walked.
  std::vector<Control*> doomed = std::move(controls_);
  controls_.clear();
  for (Control* c : doomed) {
    c->parent_ = nullptr;
    delete c->widget();
  }
}

void Container::adopt(Control* control) {
  // Counted before the control is added, so the first one gets 1.
  control->tab_index_ = ControlCount() + 1;
  controls_.push_back(control);
}

void Container::forget(Control* control) {
  if (deleting_) return;
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

}  // namespace forms
