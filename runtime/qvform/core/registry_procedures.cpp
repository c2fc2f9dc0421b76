/*
 * Reads and writes text values of the registry by one full path. SplitKey cuts the path into root
 * handle, key path and value name, root_of turns the handle into the registry's own root, and the
 * read or write follows. QvGetReg and QvSetReg add the trimming around ReadRegKey and WriteRegKey.
 */
#include "runtime/qvform/core/registry_procedures.h"

#include "platform/desktop/dialogs.h"
#include "platform/desktop/window_system.h"
#include "platform/values/text.h"

namespace {

struct RootName {
  const char* name;
  std::int32_t handle;
  registry::Root root;
};

// Each name includes its backslash, so a longer word that merely begins with a root name does not
// match.
constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT\\", HKEY_CLASSES_ROOT, registry::Root::classes_root},
    {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER, registry::Root::current_user},
    {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE, registry::Root::local_machine},
    {"HKEY_USERS\\", HKEY_USERS, registry::Root::users},
};

// The 0 that SplitKey gives for an unknown root is no handle in the table, so it ends as nullopt
// and callers stop there.
std::optional<registry::Root> root_of(std::int32_t handle) {
  for (const RootName& r : kRoots)
    if (r.handle == handle) return r.root;
  return std::nullopt;
}

}  // namespace

void SplitKey(const std::string& path, std::int32_t& root, std::string& key_path, std::string& value_name) {
  const std::string trimmed = values::alltrim(path);
  root = 0;
  key_path.clear();
  value_name.clear();
  for (const RootName& r : kRoots) {
    if (values::istarts_with(trimmed, r.name)) {
      root = r.handle;
      key_path = trimmed.substr(std::string(r.name).size());
      break;
    }
  }
  const auto last = key_path.rfind('\\');
  if (last == std::string::npos) {
    desktop::dialogs().message_box("QVGetReg - Invalid registry key", desktop::active_window_title(),
                                   desktop::box::kOk);
    return;
  }
  // The name is copied before the path is cut: "Software\Product\Setting" gives the name "Setting"
  // and the path "Software\Product".
  value_name = key_path.substr(last + 1);
  key_path.resize(last);
}

int QueryValueExString(const OpenRegistryKey& key, const std::string& value_name, std::string& value) {
  value.clear();
  const auto stored = registry::read_value(key.root, key.path, value_name);
  if (!stored) return kRegistryNotFound;
  // A value of another type still gives kRegistryDone, with value left empty by the clear above.
  if (stored->type == registry::Type::string) value = stored->data;
  return kRegistryDone;
}

std::string ReadRegKey(const std::string& path) {
  std::int32_t handle;
  std::string key_path, value_name;
  SplitKey(path, handle, key_path, value_name);
  const auto root = root_of(handle);
  if (!root || !registry::key_exists(*root, key_path)) return "";
  std::string value;
  QueryValueExString({*root, key_path}, value_name, value);
  return value;
}

int WriteRegKey(const std::string& path, const std::string& value) {
  std::int32_t handle;
  std::string key_path, value_name;
  SplitKey(path, handle, key_path, value_name);
  const auto root = root_of(handle);
  if (!root) return 0;
  return registry::write_value(*root, key_path, value_name, {registry::Type::string, value}) ? 1 : 0;
}

std::string QvTrimEOS(const std::string& text) {
  const auto nul = text.find('\0');
  // Blanks before a NUL are kept; trailing blanks go only when there is no NUL.
  return nul != std::string::npos ? text.substr(0, nul) : values::rtrim(text);
}

std::string QvGetReg(const std::string& path) { return QvTrimEOS(ReadRegKey(path)); }

int QvSetReg(const std::string& path, const std::string& value) { return WriteRegKey(path, values::rtrim(value)); }
