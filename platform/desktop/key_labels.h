// Key-label bindings: a key named by its label (keys.h) runs its bound action wherever the
// focus is in the application, in place of reaching the focused control.
//
// Each label keeps the bindings made for it in order; the last one is in force. A binding
// belongs to an owner (a form, or nullptr for none): releasing the owner removes its
// bindings, wherever they stand, and so puts back what each replaced, while the bindings of
// other owners stay. Binding a label again for the owner of the binding in force replaces
// that binding in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QKeyEvent;

namespace desktop {

// Binds the label (error 11 for a text that names no key). command is the binding's text
// as the program wrote it, kept for key_label_command(); action is what the key runs,
// inside dispatch().
void on_key_label(std::string_view label, std::function<void()> action, const void* owner = nullptr,
                  std::string command = "");
// Clears the binding in force: the key reaches the controls again. It still counts as its
// owner's binding, so releasing the owner puts back what it replaced.
void clear_key_label(std::string_view label);
// Removes every binding the owner made.
void release_key_labels(const void* owner);
// Removes every binding of every owner.
void clear_all_key_labels();

// True iff a binding is in force for the label.
bool key_label_bound(std::string_view label);
// The command text of the binding in force; empty when none.
std::string key_label_command(std::string_view label);

// Runs the binding in force for the key press; true when one ran. An event filter on the
// application calls it for every key press once a binding has been made.
bool run_key_label(const QKeyEvent& event);

}  // namespace desktop
