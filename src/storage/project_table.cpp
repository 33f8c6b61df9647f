// SPDX-License-Identifier: MIT
#include "storage/project_table.h"

#include "base/failure.h"
#include "common/project_files.h"
#include "host/platform.h"

namespace velkaro {

std::unique_ptr<host::Database> openProjectDatabase(const std::string& Datei) {
    // A file that HoleDateiNamen did not find (it told the operator) still goes to the
    // engine under its full name, so that the engine's refusal names it.
    std::string path = HoleDateiNamen(Datei);
    if (path.empty()) path = host::platform().project().fullPath(Datei);
    return host::platform().databases().open(path);
}

ProjectTable ProjectTable::open(const std::string& Datei, const std::string& table,
                                const Equalities& equal) {
    ProjectTable opened;
    opened.database_ = openProjectDatabase(Datei);
    std::string sql = "SELECT " + table + ".* FROM " + table;
    std::vector<std::string> texts;
    for (const auto& [column, text] : equal) {
        sql += (texts.empty() ? " WHERE " : " AND ") + column + " = ?";
        texts.push_back(text);
    }
    opened.rows_ = opened.database_->openRecordset(sql, texts);
    return opened;
}

host::Recordset& ProjectTable::rows() {
    if (!rows_) throw failures::objectNotSet();
    return *rows_;
}

host::Database& ProjectTable::database() {
    if (!database_) throw failures::objectNotSet();
    return *database_;
}

void ProjectTable::close() {
    std::unique_ptr<host::Recordset> rows = std::move(rows_);
    std::unique_ptr<host::Database> database = std::move(database_);
    if (rows) rows->close();
    if (database) database->close();
}

}  // namespace velkaro
