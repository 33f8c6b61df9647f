// SPDX-License-Identifier: MIT
#include "runtime/core/text_catalogue.h"

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/core/sqlite_file.h"

namespace velkaro::runtime {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

TextCatalogue::TextCatalogue(const std::string& databasePath) {
    try {
        refuseNoNormalFile(databasePath);
    } catch (const Failure& failure) {
        error_ = failure.description;
        return;
    }
    // Another process may hold the file's lock while the panel starts: the catalogue waits
    // for it as the component's databases do.
    sqlite3* handle = nullptr;
    const int opened =
        openSqliteFile(databasePath, SqliteAccess::ReadOnly, kSqliteBusyTimeoutMs, handle);
    std::unique_ptr<sqlite3, CloseDatabase> db(handle);
    if (opened != SQLITE_OK) {
        error_ = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        return;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT TextKey, LCID, Text FROM TTexts", -1, &prepared,
                           nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db.get());
        return;
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const sqlite3_int64 lcid = sqlite3_column_int64(statement.get(), 1);
        if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL ||
            lcid < std::numeric_limits<std::int16_t>::min() ||
            lcid > std::numeric_limits<std::int16_t>::max())
            continue;
        add(columnText(statement.get(), 0), static_cast<std::int16_t>(lcid),
            columnText(statement.get(), 2));
    }
    if (step != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db.get());
        texts_.clear();
    }
}

std::string TextCatalogue::text(const std::string& key, std::int16_t lcid) const {
    auto it = texts_.find({key, lcid});
    return it == texts_.end() ? "@" + key : it->second;
}

std::string TextCatalogue::textOr(const std::string& key, const std::string& fallback,
                                  const std::vector<std::string>& values) const {
    auto it = texts_.find({key, language_});
    std::string text = it == texts_.end() ? fallback : it->second;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string marker = "%" + std::to_string(i + 1);
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + values[i].size()))
            text.replace(at, marker.size(), values[i]);
    }
    return text;
}

std::string TextCatalogue::resolve(const std::string& labelText) const {
    if (labelText.empty() || labelText[0] != '@') return labelText;
    return text(labelText.substr(1));
}

void TextCatalogue::setLanguage(std::int16_t lcid) {
    if (lcid == language_) return;
    language_ = lcid;
    listeners_.notify();
}

int TextCatalogue::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void TextCatalogue::removeListener(int id) {
    listeners_.remove(id);
}

void TextCatalogue::add(const std::string& key, std::int16_t lcid, const std::string& text) {
    texts_[{key, lcid}] = text;
}

}  // namespace velkaro::runtime
