#include "platform/qvdata/library.h"

#include <cstdlib>
#include <filesystem>

#include "platform/values/text.h"

namespace qvdata {
namespace {

SessionFactory g_factory;

}  // namespace

void set_session_factory(SessionFactory factory) { g_factory = std::move(factory); }
std::unique_ptr<Session> make_session() { return g_factory ? g_factory() : make_odbc_session(); }

Library& Library::instance() {
  static Library library;
  return library;
}

void Library::start() {
  use_working_directory_odbc_ini();
  started_ = true;
}

void Library::end() {
  connections_.clear();
  datastores_.clear();
  started_ = false;
}

Datastore* Library::datastore(const std::string& name) {
  const auto it = datastores_.find(values::upper(values::alltrim(name)));
  return it == datastores_.end() ? nullptr : &it->second;
}

Datastore& Library::declare(const std::string& name, short kind) {
  Datastore& d = datastores_[values::upper(values::alltrim(name))];
  d = Datastore{};
  d.name = values::alltrim(name);
  d.kind = kind;
  return d;
}

Connection* Library::connection(short handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= connections_.size()) return nullptr;
  return connections_[static_cast<std::size_t>(handle)].get();
}

short Library::add_connection(const std::string& datastore) {
  auto c = std::make_unique<Connection>();
  c->datastore = datastore;
  c->session = make_session();
  connections_.push_back(std::move(c));
  return static_cast<short>(connections_.size() - 1);
}

void use_working_directory_odbc_ini() {
  if (std::getenv("ODBCINI")) return;
  std::error_code ec;
  const auto path = std::filesystem::absolute("odbc.ini", ec);
  if (!ec && std::filesystem::is_regular_file(path, ec)) setenv("ODBCINI", path.c_str(), 1);
}

}  // namespace qvdata
