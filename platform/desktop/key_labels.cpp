/*
 * Keeps a list of bindings under each normalized key label and runs the last one when its key is
 * pressed. Making a binding installs one event filter on the application; the filter turns a key
 * event into a label, looks the label up and, when a binding is in force, takes the event before
 * the focused control sees it. Binding, clearing, releasing and lookup share a single map, so both
 * the texts given by callers and the key events must be brought to the same normal form first.
 */
#include "platform/desktop/key_labels.h"

#include <QApplication>
#include <QKeyEvent>
#include <map>
#include <optional>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/keys.h"

namespace desktop {
namespace {

struct Binding {
  const void* owner = nullptr;
  bool cleared = false;
  std::string command;
  std::function<void()> action;
};

std::map<std::string, std::vector<Binding>>& labels() {
  static std::map<std::string, std::vector<Binding>> m;
  return m;
}

const Binding* in_force(const std::string& normal) {
  const auto it = labels().find(normal);
  // A cleared binding at the end hides the ones before it; the search does not go back to them.
  // With A bound first and B bound later and then cleared, the key goes to the controls, not to A.
  if (it == labels().end() || it->second.empty() || it->second.back().cleared) return nullptr;
  return &it->second.back();
}

// Hands every key press of the application to the bindings first.
class KeyLabelFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      // A bound key is not a menu shortcut: let it come as a key press.
      auto* key = static_cast<QKeyEvent*>(event);
      if (in_force(key_label(*key))) {
        // Accepting the override makes Qt send the key again as an ordinary KeyPress, which the
        // test below then catches.
        key->accept();
        return true;
      }
    }
    if (event->type() == QEvent::KeyPress && run_key_label(*static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
  }
};

void install_filter() {
  static KeyLabelFilter* filter = nullptr;
  // Without an application object the pointer stays null, so a later binding tries again.
  if (filter || !QCoreApplication::instance()) return;
  filter = new KeyLabelFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

std::string checked_label(std::string_view label) {
  std::string normal = normal_label(label);
  if (normal.empty())
    raise(11, "Function argument value, type, or count is invalid: no key is named \"" + std::string(label) + "\".");
  return normal;
}

}  // namespace

void on_key_label(std::string_view label, std::function<void()> action, const void* owner, std::string command) {
  install_filter();
  auto& list = labels()[checked_label(label)];
  Binding binding{owner, false, std::move(command), std::move(action)};
  // Only the last binding is compared. Owners A, B and A again leave three entries, and releasing
  // A then leaves B in force.
  if (!list.empty() && list.back().owner == owner)
    list.back() = std::move(binding);
  else
    list.push_back(std::move(binding));
}

void clear_key_label(std::string_view label) {
  const auto it = labels().find(normal_label(label));
  if (it == labels().end() || it->second.empty()) return;
  Binding& top = it->second.back();
  top.cleared = true;
  top.command.clear();
  top.action = nullptr;
}

void release_key_labels(const void* owner) {
  for (auto it = labels().begin(); it != labels().end();) {
    auto& list = it->second;
    std::erase_if(list, [owner](const Binding& b) { return b.owner == owner; });
    it = list.empty() ? labels().erase(it) : std::next(it);
  }
}

void clear_all_key_labels() { labels().clear(); }

bool key_label_bound(std::string_view label) { return in_force(normal_label(label)) != nullptr; }

std::string key_label_command(std::string_view label) {
  const Binding* b = in_force(normal_label(label));
  return b ? b->command : std::string();
}

bool run_key_label(const QKeyEvent& event) {
  const Binding* b = in_force(key_label(event));
  if (!b) return false;
  const std::function<void()> action = b->action;  // the action may change the bindings
  // A binding with an empty action still uses up the key.
  if (action) dispatch(action);
  return true;
}

}  // namespace desktop
