// The datastore layer's public variables and the key and value collection of the
// application's generated programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A small collection of key and value pairs. The last element of both arrays is always a
// free slot (key empty, value 0). Keys match as the platform compares texts: a stored key
// matches when it begins with the given one, so an empty given key matches the first.
class ArrayCollection {
 public:
  std::vector<std::string> vecid{""};
  std::vector<double> vecdesc{0};
  int vecsize = 1;

  // Stores value under the first matching key, or adds the pair; returns true.
  bool SET(const std::string& key, double value);
  // The value of the first matching element, free slot included; -1 when none matches.
  double GET(const std::string& key) const;
};

// The collection made by the first qvdatadc of the run; nothing before it.
std::optional<ArrayCollection>& qvdatarc();

// Makes the datastore layer's public variables; the collection only once per run.
void qvdatadc();
