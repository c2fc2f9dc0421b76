/*
 * Flattens nested containers into one list of controls and remembers which stretch of it each
 * holder stands for, so that a control missing from the list can still be given a place.
 */
#include "platform/forms/tab_walk.h"

#include <algorithm>

#include "platform/forms/container.h"
#include "platform/forms/control.h"

namespace forms {

TabWalk::TabWalk(const Container& top) { add(top); }

void TabWalk::add(const Container& container) {
  std::vector<Control*> order = container.Controls();
  // Stable, so controls with equal TabIndex keep their order in Controls().
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  for (Control* c : order) {
    if (const Container* inner = c->tab_container()) {
      const int begin = static_cast<int>(controls_.size());
      add(*inner);
      spans_.push_back({c, begin, static_cast<int>(controls_.size())});
    } else {
      controls_.push_back(c);
    }
  }
}

int TabWalk::start_of(const Control* control, bool forward) const {
  const auto here = std::find(controls_.begin(), controls_.end(), control);
  if (here != controls_.end()) return static_cast<int>(here - controls_.begin());
  for (const Control* c = control; c != nullptr; c = dynamic_cast<const Control*>(c->parent())) {
    // With A, a holder of B and C, then D, the span is 1 to 3: forward gives 0, so the next step
    // lands on B; back gives 3, so it lands on C.
    for (const Span& span : spans_)
      if (span.holder == c) return forward ? span.begin - 1 : span.end;
  }
  return forward ? -1 : static_cast<int>(controls_.size());
}

}  // namespace forms
