// The shared image list that the application's programs may make; the list control takes
// its item icons from it. Nothing here makes it.
#pragma once

#include <QIcon>
#include <memory>
#include <vector>

struct QvImageList {
  std::vector<QIcon> smallicons;  // icon n of the list is smallicons[n - 1]
};

// The shared image list; empty (null) while no program has made one.
std::unique_ptr<QvImageList>& qvimagelist();
