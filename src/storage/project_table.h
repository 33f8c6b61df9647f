// SPDX-License-Identifier: MIT
#pragma once
// A table of one of the project's databases, opened with the query "SELECT <T>.* FROM <T>"
// on it (perhaps restricted to the rows whose cells equal given texts): the way the preset
// definitions and the language catalogue reach their rows.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/database.h"

namespace velkaro {

// Resolves `Datei` (relative to the project directory) with HoleDateiNamen, which shows the
// operator the message of a missing file, and opens that database. Throws Failure.
std::unique_ptr<host::Database> openProjectDatabase(const std::string& Datei);

// The rows of a query whose cell in `first` equals the text `second` (as the database
// compares a cell with a text).
using Equalities = std::vector<std::pair<std::string, std::string>>;

class ProjectTable {
  public:
    // None open.
    ProjectTable() = default;

    // Opens the database `Datei` (openProjectDatabase) and the query on `table`, restricted
    // by `equal`. Throws Failure when the database or the query cannot be opened; nothing is
    // left open then.
    static ProjectTable open(const std::string& Datei, const std::string& table,
                             const Equalities& equal = {});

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
