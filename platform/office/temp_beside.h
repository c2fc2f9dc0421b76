// A temporary file in the folder of a target, renamed over the target once it is whole:
// a failed write leaves an old target untouched.
#pragma once

#include <string>

namespace office {

class TempBeside {
 public:
  explicit TempBeside(const std::string& target);
  TempBeside(const TempBeside&) = delete;
  TempBeside& operator=(const TempBeside&) = delete;
  // Removes the temporary file unless it was committed.
  ~TempBeside();

  // False with a text in error when no temporary file could be made.
  bool ok(std::string& error) const;
  const std::string& path() const { return path_; }
  // Renames the temporary file over the target; false with a text in error.
  bool commit(std::string& error);

 private:
  std::string target_;
  std::string path_;
  bool committed_ = false;
};

}  // namespace office
