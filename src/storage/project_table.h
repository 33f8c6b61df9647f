#pragma once
// A table of one of the project's databases, opened with the query "SELECT <T>.* FROM <T>"
// on it: the way the preset definitions and the language catalogue reach their rows.

#include <memory>
#include <string>

#include "host/database.h"

namespace velkaro {

class ProjectTable {
  public:
    // None open.
    ProjectTable() = default;

    // Resolves `Datei` (relative to the project directory) with HoleDateiNamen, which shows
    // the operator the message of a missing file, opens that database and the query on
    // `table`. Throws Failure when the database or the query cannot be opened; nothing is
    // left open then.
    static ProjectTable open(const std::string& Datei, const std::string& table);

    bool isOpen() const { return rows_ != nullptr; }

    // The query's rows. Throws Failure 91 (object not set) when none is open.
    host::Recordset& rows();
    // The database. Throws Failure 91 when none is open.
    host::Database& database();

    // Closes the query, then the database, and releases both; afterwards none is open, also
    // when closing failed (the first failure is thrown). Does nothing when none is open.
    void close();

  private:
    std::unique_ptr<host::Database> database_;
    std::unique_ptr<host::Recordset> rows_;
};

}  // namespace velkaro
