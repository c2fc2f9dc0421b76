// One session with a database: what the library needs of a driver. The ODBC session is
// the real one; tests can put scripted sessions in its place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvdata {

// One diagnostic record of a failed call.
struct Diag {
  std::string message;
  std::string state;
  int native = 0;
};
using Diags = std::vector<Diag>;

struct ConnectOptions {
  std::string connection_string;
  short isolation = 0;  // ODBC's isolation value; 0 leaves the driver's default
  bool autocommit = true;
};

class Session {
 public:
  virtual ~Session() = default;
  // Logs in. On failure fills diags and returns false.
  virtual bool connect(const ConnectOptions& options, Diags& diags) = 0;
  // Executes one SQL text. On failure fills diags and returns false.
  virtual bool execute(const std::string& sql, Diags& diags) = 0;
  // The DBMS's product name, or nothing when it cannot be had.
  virtual std::optional<std::string> dbms_name(Diags& diags) = 0;
};

using SessionFactory = std::function<std::unique_ptr<Session>()>;
// Sessions are made by the factory installed here; nullptr restores ODBC sessions.
void set_session_factory(SessionFactory factory);
std::unique_ptr<Session> make_session();

std::unique_ptr<Session> make_odbc_session();

}  // namespace qvdata
