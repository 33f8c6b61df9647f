// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_statement.h"

#include "base/text.h"

namespace velkaro::runtime::sqlite {

// Wraps SQLite's C calls so that a bad result code becomes a thrown Failure with a number, a text
// and a source. prepare, step, execute and bindValue hand their code to failure, which chooses the
// number; the short functions ahead of it only build a Failure and leave the throwing to the
// caller. SQLite keeps its last error text on the connection, so failure has to run before another
// call on the same handle.
Failure noCurrentRecord() {
    return {3021, "No current record.", kRecordset};
}
Failure itemNotFound() {
    return {3265, "Item not found in this collection.", kRecordset};
}
Failure withoutEdit() {
    return {3020, "Update or CancelUpdate without AddNew or Edit.", kRecordset};
}
Failure recordDeleted() {
    return {3167, "Record is deleted.", kRecordset};
}
Failure couldNotFind(const std::string& path) {
    return {3024, "Could not find file '" + path + "'.", kWorkspace};
}
Failure noLongerSet(const char* source) {
    return {3420, "Object invalid or no longer set.", source};
}

Failure damaged(sqlite3* db, const char* source) {
    // An in-memory database has no file name, and without a handle there is none to ask for; the
    // message then shows an empty path.
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    return {3049,
            "Cannot open database '" + std::string(file != nullptr ? file : "") +
                "'. It may not be a database that your application recognizes, or the file "
                "may be corrupt.",
            source};
}

Failure failure(sqlite3* db, int rc, const char* source) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 5, which is SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return damaged(db, source);
        case SQLITE_READONLY:
            return {3027, "Cannot update. Database or object is read-only.", source};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {3218, "Could not update; currently locked.", source};
        case SQLITE_FULL:
            return {3026, "Not enough space on disk.", source};
        default:
            break;
    }
    return {3000, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), source};
}

// Each quote inside the name is doubled so that it does not end the identifier: a"b becomes
// "a""b".
std::string quotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

void Connection::close() {
    if (handle == nullptr) return;
    // Autocommit is off while a transaction is open. The rollback comes first because a connection
    // with unfinalized statements lives on after sqlite3_close_v2, and its transaction would live
    // on with it. Its result is not checked, so closing goes on either way.
    if (sqlite3_get_autocommit(handle) == 0)
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    // This form of close accepts statements that are not finalized yet and frees the connection
    // with the last of them, so a Statement may outlive close.
    sqlite3_close_v2(handle);
    // A null handle marks the connection as closed, which makes the destructor's call after an
    // explicit close do nothing.
    handle = nullptr;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

sqlite3_int64 bookmarkRow(const std::string& bookmark) {
    std::size_t used = 0;
    sqlite3_int64 row = 0;
    try {
        // stoll stops at the first character that is no digit, so "12x" gives 12 with 2 of 3
        // characters used and is refused below.
        row = std::stoll(bookmark, &used);
    } catch (const std::exception&) {
        // A text without a number and a number beyond 64 bits both end here.
        used = 0;
    }
    if (used == 0 || used != bookmark.size())
        throw Failure(3159, "Not a valid bookmark.", kRecordset);
    return row;
}

Statement prepare(sqlite3* db, const std::string& sql, const char* source) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // After a failed prepare the statement is null, so there is nothing to finalize before the
    // throw.
    if (rc != SQLITE_OK) throw failure(db, rc, source);
    return Statement(statement);
}

bool step(sqlite3* db, sqlite3_stmt* statement, const char* source) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw failure(db, rc, source);
}

void execute(sqlite3* db, const char* sql, const char* source) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw failure(db, rc, source);
}

void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            rc = sqlite3_bind_null(statement, index);
            break;
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
        case VarType::Boolean:
            rc = sqlite3_bind_int64(statement, index, value.toLong());
            break;
        case VarType::Single: {
            double shortest = 0;
            // Widened directly, the float 0.1 would be stored as 0.10000000149011612; by way of
            // its decimal text it is stored as 0.1 and equals a REAL 0.1 in a comparison.
            if (!parseNumber(formatNumber(*value.get<float>()), shortest))
                shortest = *value.get<float>();  // NaN or infinite
            rc = sqlite3_bind_double(statement, index, shortest);
            break;
        }
        case VarType::Double:
            rc = sqlite3_bind_double(statement, index, *value.get<double>());
            break;
        case VarType::Date:
        case VarType::String:
            // The text belongs to a temporary that dies at the end of this statement, so
            // SQLITE_TRANSIENT is needed to make SQLite take its own copy.
            rc =
                sqlite3_bind_text(statement, index, value.toString().c_str(), -1, SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) throw failure(db, rc, kRecordset);
}

}  // namespace velkaro::runtime::sqlite
