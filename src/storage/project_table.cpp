#include "storage/project_table.h"

#include "base/failure.h"
#include "common/project_files.h"
#include "host/platform.h"

namespace velkaro {

ProjectTable ProjectTable::open(const std::string& Datei, const std::string& table) {
    ProjectTable opened;
    opened.database_ = host::platform().databases().open(HoleDateiNamen(Datei));
    opened.rows_ = opened.database_->openRecordset("SELECT " + table + ".* FROM " + table);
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
