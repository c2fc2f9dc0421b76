// Small controls over Qt widgets that record the events the form raises on them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

// Every event of every control, as "name.Event".
inline std::vector<std::string>& event_log() {
  // The function is inline, so every source file that includes this header shares this one vector.
  // Nothing here empties it: entries pile up until a test clears them.
  static std::vector<std::string> log;
  return log;
}

class Edit : public QLineEdit, public forms::Control {
 public:
  Edit(forms::Container* parent, const std::string& name)
      : QLineEdit(parent->container_widget()), forms::Control(this, parent, "Textbox") {
    SetName(name);
    // The parent's control count sets the row: a count of 2 gives y = 70, and the height of 24
    // leaves 6 pixels before the next row.
    setGeometry(10, 10 + 30 * parent->ControlCount(), 120, 24);
    // Qt emits textEdited for edits by the user and not for setText(), so text set by the program
    // does not reach user_changed().
    QObject::connect(this, &QLineEdit::textEdited, [this] { user_changed(); });
  }
  std::function<bool()> when = [] { return true; };
  std::function<bool()> valid = [] { return true; };
  std::function<void(Edit&)> got_focus = [](Edit&) {};
  std::function<void(Edit&)> lost_focus = [](Edit&) {};
  bool refuse_keys = false;

  bool When() override {
    log("When");
    // The event is logged before the hook runs, so whatever the hook sets off comes later in the
    // log.
    return when();
  }
  bool Valid() override {
    log("Valid");
    return valid();
  }
  void GotFocus() override {
    log("GotFocus");
    got_focus(*this);
  }
  void LostFocus() override {
    log("LostFocus");
    lost_focus(*this);
  }
  void KeyPress(int code, int shift) override {
    log("KeyPress " + std::to_string(code) + "/" + std::to_string(shift));
    // A refused key is still in the log, since the refusal comes after the entry.
    if (refuse_keys) NoDefault();
  }
  void InteractiveChange() override { log("InteractiveChange"); }

 private:
  void log(const std::string& event) { event_log().push_back(Name() + "." + event); }
};

class Caption : public QLabel, public forms::Control {
 public:
  Caption(forms::Container* parent, const std::string& name)
      : QLabel(parent->container_widget()), forms::Control(this, parent, "Label") {
    SetName(name);
    SetTabStop(false);
  }
};

// A page of Pages: a container of controls, shown while it is the current one.
class Page : public QWidget, public forms::Control, public forms::Container {
 public:
  Page(forms::Container* frame, const std::string& name)
      : QWidget(frame->container_widget()), forms::Control(this, frame, "Page"), forms::Container(this) {
    SetName(name);
    SetTabStop(false);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 200, 120);
  }
  // Bases are destroyed in reverse order, Container and Control before QWidget. Controls left to
  // Qt's own deletion of children would outlive the container they belong to, so they go here.
  ~Page() override { delete_controls(); }
  forms::Form* form() override { return forms::Control::form(); }
  forms::Container* as_container() override { return this; }
};

// A page frame in miniature: pages of which one shows, whose controls are on the form's
// Tab walk in the frame's place.
class Pages : public QWidget, public forms::Control, public forms::Container {
 public:
  Pages(forms::Container* parent, const std::string& name)
      : QWidget(parent->container_widget()), forms::Control(this, parent, "Pageframe"), forms::Container(this) {
    SetName(name);
    SetTabStop(false);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(10, 100, 220, 130);
  }
  ~Pages() override { delete_controls(); }
  forms::Form* form() override { return forms::Control::form(); }
  forms::Container* as_container() override { return this; }
  // Null until the first add_page(). Only the current page is offered, which keeps the controls of
  // hidden pages off the walk.
  forms::Container* tab_container() const override { return current_; }

  Page* add_page(const std::string& name) {
    auto* page = new Page(this, name);
    // The first page added becomes the current one and is not hidden; later ones start hidden
    // until show_page().
    if (current_ == nullptr)
      current_ = page;
    else
      page->hide();
    return page;
  }
  void show_page(Page* page) {
    // The old page is hidden before the new one is shown, so showing the page that is already
    // current leaves it visible.
    if (current_ != nullptr) current_->hide();
    current_ = page;
    page->show();
  }

 private:
  Page* current_ = nullptr;
};
