// The loaded catalogue that every data object takes its class and its rows from.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/xsdtclasses/catalogue.h"

namespace fiscal {

class xObjIndex {
 public:
  // Loads the catalogue built into the program.
  xObjIndex();
  // Loads the given texts instead; throws std::invalid_argument, naming every fault, when
  // they do not read or do not pass check_catalogue.
  xObjIndex(std::string_view classes_text, std::string_view rows_text);

  // The number of rows loaded.
  int _tope() const { return static_cast<int>(catalogue_.rows.size()); }
  // Every row, in the table's order.
  const std::vector<MetaRow>& _sdtcursor() const { return catalogue_.rows; }
  const Catalogue& catalogue() const { return catalogue_; }
  // The rows of the class with that id, in order (none for an unknown id).
  const std::vector<const MetaRow*>& rows_of(const std::string& id) const;

 private:
  void Init(std::string_view classes_text, std::string_view rows_text);

  Catalogue catalogue_;
  std::map<std::string, std::vector<const MetaRow*>> by_class_;
};

// The one index of the run, made by the first data object created while it is null.
// Objects already created keep the index they were made with.
extern std::shared_ptr<const xObjIndex> _objidx;

// The namespaces the classes write; settings, with the published values as defaults.
struct NamespaceSettings {
  std::string cfe = "http://cfe.dgi.gub.uy";
  std::string web_service = "http://dgi.gub.uy";
  std::string xml_dsig = "http://www.w3.org/2000/09/xmldsig#";
};
NamespaceSettings& namespace_settings();

}  // namespace fiscal
