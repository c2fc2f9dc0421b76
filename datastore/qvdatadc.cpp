#include "datastore/qvdatadc.h"

#include "platform/values/text.h"
#include "startup/ground/shared.h"

bool ArrayCollection::SET(const std::string& key, double value) {
  for (std::size_t i = 0; i < vecid.size(); ++i) {
    if (values::prefix_equals(vecid[i], key)) {
      vecdesc[i] = value;
      return true;
    }
  }
  vecid.back() = key;
  vecdesc.back() = value;
  vecid.emplace_back();
  vecdesc.push_back(0);
  ++vecsize;
  return true;
}

double ArrayCollection::GET(const std::string& key) const {
  for (std::size_t i = 0; i < vecid.size(); ++i)
    if (values::prefix_equals(vecid[i], key)) return vecdesc[i];
  return -1;
}

std::optional<ArrayCollection>& qvdatarc() {
  static std::optional<ArrayCollection> collection;
  return collection;
}

void qvdatadc() {
  // The library's functions are linked into the program, so there is nothing to declare;
  // what remains is the collection, made once.
  if (!qvdatarc()) qvdatarc().emplace();
}
