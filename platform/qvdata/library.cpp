/*
 * Keeps the process-wide tables of datastores, connections and statements, and hands out short
 * handles that are indexes into vectors of owning pointers. A statement refers to its connection
 * by handle, and a connection owns the session that its statements' drivers come from, so drivers
 * are released before their session goes. Removing an entry empties its slot and leaves the other
 * handles unchanged. The Session methods defined here merely report that the operation is not
 * supported.
 */
#include "platform/qvdata/library.h"

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/qvdata/secret.h"
#include "platform/values/text.h"

namespace qvdata {
namespace {

SessionFactory g_factory;

std::string key_of(const std::string& name) { return values::upper(values::alltrim(name)); }

}  // namespace

// Affects sessions made from now on; connections keep the session they have until it is closed. An
// empty factory brings back the ODBC session.
void set_session_factory(SessionFactory factory) { g_factory = std::move(factory); }
std::unique_ptr<Session> make_session() { return g_factory ? g_factory() : make_odbc_session(); }

std::unique_ptr<StatementDriver> Session::new_statement(const CursorOptions&, Diags& diags) {
  diags.push_back({"Statements need a connection through the ODBC driver manager.", "IM001", 0});
  return nullptr;
}

bool Session::end_transaction(bool, Diags& diags) {
  diags.push_back({"Transactions need a connection through the ODBC driver manager.", "IM001", 0});
  return false;
}

std::optional<std::string> Session::user_name(Diags& diags) {
  diags.push_back({"The user name needs a connection through the ODBC driver manager.", "IM001", 0});
  return std::nullopt;
}

std::optional<TimestampValue> Session::server_time(Diags& diags) {
  diags.push_back({"The server's clock needs a connection through the ODBC driver manager.", "IM001", 0});
  return std::nullopt;
}

Library& Library::instance() {
  static Library library;
  return library;
}

void Library::start() {
  // Done before any connection is made, so that the driver manager finds the variable set when it
  // first looks up a data source.
  use_working_directory_odbc_ini();
  started_ = true;
}

void Library::end() {
  statements_.clear();  // before the sessions that their drivers belong to
  connections_.clear();
  // Wiped while the strings are still reachable; clearing the map would only free their memory.
  for (auto& [key, d] : datastores_) scrub(d.settings.password);
  datastores_.clear();
  blob_path_.clear();
  started_ = false;
}

Datastore* Library::datastore(const std::string& name) {
  const auto it = datastores_.find(key_of(name));
  return it == datastores_.end() ? nullptr : &it->second;
}

Datastore& Library::declare(const std::string& name, short kind) {
  Datastore& d = datastores_[key_of(name)];
  // The assignment below may free or partly overwrite the old string, so the password is wiped
  // first. Declaring " abc " after "ABC" reaches the same entry and resets all its settings, its
  // handle included.
  scrub(d.settings.password);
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
  // Always appended, even when earlier slots are empty, so the handle of a removed connection does
  // not come to name a newer one.
  connections_.push_back(std::move(c));
  return static_cast<short>(connections_.size() - 1);
}

void Library::close_session(short handle) {
  Connection* c = connection(handle);
  if (!c) return;
  release_statements(handle, false);
  // Replacing the session destroys the old one, and an ODBC session that is not in autocommit mode
  // then rolls back its uncommitted work.
  c->session = make_session();
  c->open = false;
}

void Library::remove_connection(short handle) {
  Connection* c = connection(handle);
  if (!c) return;
  release_statements(handle, true);
  // The datastore may have been declared again or connected anew since, so its handle is cleared
  // only if it is still this one. This must precede the reset, which destroys c and the name it
  // holds.
  if (Datastore* d = datastore(c->datastore); d && d->handle == handle) d->handle = -1;
  connections_[static_cast<std::size_t>(handle)].reset();
}

void Library::release_statements(short connection, bool forget) {
  for (auto& s : statements_) {
    if (!s || s->connection != connection) continue;
    if (forget) {
      s.reset();
      continue;
    }
    // The declaration (name, SQL, bound columns and parameters) stays; the driver goes, and with
    // it the rows and the failure read ahead from its result.
    s->driver.reset();
    s->executed = s->result = s->on_row = s->exhausted = false;
    s->ahead.clear();
    s->pending.clear();
  }
}

Statement* Library::statement(short handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= statements_.size()) return nullptr;
  return statements_[static_cast<std::size_t>(handle)].get();
}

short Library::find_statement(short connection, const std::string& name) const {
  const std::string key = key_of(name);
  // Statements without a name also have an empty key, so a blank name would otherwise match the
  // first of them.
  if (key.empty()) return -1;
  for (std::size_t i = 0; i < statements_.size(); ++i) {
    const Statement* s = statements_[i].get();
    if (s && s->connection == connection && key_of(s->name) == key) return static_cast<short>(i);
  }
  return -1;
}

short Library::add_statement(Statement statement) {
  auto s = std::make_unique<Statement>(std::move(statement));
  for (std::size_t i = 0; i < statements_.size(); ++i) {
    if (!statements_[i]) {
      statements_[i] = std::move(s);
      return static_cast<short>(i);
    }
  }
  // At 32767 entries one more still fits, as handle 32767; at 32768 the next index would overflow
  // a short.
  if (statements_.size() > static_cast<std::size_t>(std::numeric_limits<short>::max())) return -1;
  statements_.push_back(std::move(s));
  return static_cast<short>(statements_.size() - 1);
}

void Library::remove_statement(short handle) {
  if (statement(handle)) statements_[static_cast<std::size_t>(handle)].reset();
}

void use_working_directory_odbc_ini() {
  // A variable that is set wins, even when its value is empty.
  if (std::getenv("ODBCINI")) return;
  std::error_code ec;
  // Made absolute so that a later change of working directory does not alter which file is read.
  const auto path = std::filesystem::absolute("odbc.ini", ec);
  if (!ec && std::filesystem::is_regular_file(path, ec)) setenv("ODBCINI", path.c_str(), 1);
}

}  // namespace qvdata
