/*
 * Loads the class catalogue and groups its metadata rows by class id for quick lookup. Both
 * constructors go through Init, which throws with the full list of problems, so a constructed
 * index holds a catalogue that passed the checks.
 */
#include "fiscal/xsdtclasses/objindex.h"

#include <stdexcept>

namespace fiscal {

// Null until something assigns an index.
std::shared_ptr<const xObjIndex> _objidx;

NamespaceSettings& namespace_settings() {
  static NamespaceSettings settings;
  return settings;
}

xObjIndex::xObjIndex() { Init(classes_text(), sdtdata_text()); }

xObjIndex::xObjIndex(std::string_view classes_text, std::string_view rows_text) { Init(classes_text, rows_text); }

void xObjIndex::Init(std::string_view classes_text, std::string_view rows_text) {
  std::vector<std::string> problems;
  catalogue_ = parse_catalogue(classes_text, rows_text, problems);
  for (auto& p : check_catalogue(catalogue_)) problems.push_back(std::move(p));
  if (!problems.empty()) {
    std::string what = "The data-class catalogue has faults:";
    for (const auto& p : problems) what += "\n" + p;
    throw std::invalid_argument(what);
  }
  // These pointers lead into catalogue_.rows, which must not change afterwards. Each list keeps
  // the table's order.
  for (const auto& row : catalogue_.rows) by_class_[row.padre].push_back(&row);
}

const std::vector<const MetaRow*>& xObjIndex::rows_of(const std::string& id) const {
  // Shared by all unknown ids, so the returned reference stays valid after the call.
  static const std::vector<const MetaRow*> none;
  auto found = by_class_.find(id);
  return found == by_class_.end() ? none : found->second;
}

}  // namespace fiscal
