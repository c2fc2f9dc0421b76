// QVCOPYFILE: a file copied whole, or not at all.
#include <filesystem>
#include <system_error>

#include "platform/office/temp_beside.h"
#include "runtime/qvcomdlg/arguments.h"
#include "runtime/qvcomdlg/qvcomdlg.h"

using qvcomdlg::result;
using qvcomdlg::text_or;

namespace {

// Copies source over target through a temporary file beside it; false when any step fails.
bool copy_whole(const std::string& source, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (source.empty() || target.empty() || !fs::is_regular_file(source, ec)) return false;
  office::TempBeside temporary(target);
  std::string why;
  if (!temporary.ok(why)) return false;
  fs::copy_file(source, temporary.path(), fs::copy_options::overwrite_existing, ec);
  return !ec && temporary.commit(why);
}

}  // namespace

int QVCOPYFILE(const names::Value& source, const names::Value& target, names::Value& code) {
  return result(copy_whole(text_or(source), text_or(target)), code);
}

int QVCOPYFI(const names::Value& source, const names::Value& target, names::Value& code) {
  return QVCOPYFILE(source, target, code);
}
