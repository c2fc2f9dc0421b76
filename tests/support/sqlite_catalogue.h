// Reads a SQLite database's own catalogue, straight through the SQLite library, so that a
// test sees what the database holds rather than what the program meant to make.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct sqlite3;

namespace testing_support {

struct DbColumn {
  std::string name;
  std::string type;  // as declared, in lower case (SQLite writes "int" as "INT")
  bool not_null;
  int key_position;  // 1 and up for the columns of the primary key; 0 for the others

  friend bool operator==(const DbColumn&, const DbColumn&) = default;
  friend std::ostream& operator<<(std::ostream& out, const DbColumn& c) {
    return out << c.name << " " << c.type << (c.not_null ? " NOT null" : " null") << " key " << c.key_position;
  }
};

class SqliteCatalogue {
 public:
  explicit SqliteCatalogue(const std::string& path);
  ~SqliteCatalogue();
  SqliteCatalogue(const SqliteCatalogue&) = delete;
  SqliteCatalogue& operator=(const SqliteCatalogue&) = delete;

  std::vector<std::string> tables();  // user tables, by name
  std::vector<DbColumn> columns(const std::string& table);
  // The table's indexes other than SQLite's own, by the name the database gives them.
  std::vector<std::string> indexes(const std::string& table);
  std::vector<std::string> index_columns(const std::string& index);
  // Runs statements (for fixtures); fails the test on an error.
  void execute(const std::string& sql);
  long count(const std::string& table);

 private:
  std::vector<std::vector<std::string>> query(const std::string& sql);
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
