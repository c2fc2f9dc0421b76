/*
 * Stores locations in two parallel vectors, where entry i of one belongs to entry i of the other,
 * and looks names up through getLocation. The error functions read shared state that a later
 * look-up may replace.
 */
#include "runtime/qvform/locations/qvlocation.h"

#include "platform/values/text.h"
#include "runtime/soapparm/soapparm.h"
#include "startup/ground/shared.h"

void QVCollection::Add(std::shared_ptr<QVLocation> object, const std::string& id) {
  coldata_.push_back(std::move(object));
  colid_.push_back(id);
}

std::shared_ptr<QVLocation> QVCollection::Item(const std::string& id) const {
  // An id "main  " finds an entry added as "MAIN".
  const std::string wanted = values::upper(values::rtrim(id));
  for (std::size_t i = 0; i < colid_.size(); ++i)
    if (values::upper(values::rtrim(colid_[i])) == wanted) return coldata_[i];
  return nullptr;
}

std::shared_ptr<QVLocation> QvGetLocation(const std::string& name) { return getLocation(name); }

double GetSoapErr() { return shared().qv_nsoaperr; }
std::string GetSoapErrMsg() { return shared().qv_ssoaperrmsg; }
