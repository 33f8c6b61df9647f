// SPDX-License-Identifier: MIT
#include "runtime/core/text_catalogue.h"

#include <sqlite3.h>

#include <limits>
#include <vector>

#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/core/sqlite_file.h"
#include "runtime/core/sqlite_statement.h"

namespace velkaro::runtime {

namespace {
// Loads all texts into a map during construction and answers lookups from that map alone, so later
// changes to the database are not seen. A Failure while loading ends in error_ and leaves an empty
// catalogue that can still be asked. The lookups differ in what a missing key gives: text returns
// the key behind an "@", textOr the caller's fallback. setLanguage changes what the lookups
// without a language find, then calls the listeners.
constexpr const char* kSource = "Velkaro.Texts";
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
    sqlite::Connection db;
    const int opened =
        openSqliteFile(databasePath, SqliteAccess::ReadOnly, kSqliteBusyTimeoutMs, db.handle);
    // A failed open can still leave a handle, which holds the fuller message; db closes it on
    // return.
    if (opened != SQLITE_OK) {
        error_ = db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(opened);
        return;
    }
    try {
        const sqlite::Statement rows =
            sqlite::prepare(db.handle, "SELECT TextKey, LCID, Text FROM TTexts", kSource);
        while (sqlite::step(db.handle, rows.get(), kSource)) {
            // The number is read at full width and tested before it is narrowed, since 66567 cut
            // to 16 bits would pass as 1031. A NULL key is skipped because columnText would make
            // it an empty key.
            const sqlite3_int64 lcid = sqlite3_column_int64(rows.get(), 1);
            if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL ||
                lcid < std::numeric_limits<std::int16_t>::min() ||
                lcid > std::numeric_limits<std::int16_t>::max())
                continue;
            add(sqlite::columnText(rows.get(), 0), static_cast<std::int16_t>(lcid),
                sqlite::columnText(rows.get(), 2));
        }
    } catch (const Failure&) {
        error_ = sqlite3_errmsg(db.handle);
        // Rows added before the failure are dropped, so the catalogue is either complete or empty.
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
        // The search goes on behind the inserted value. Starting over would never end for a value
        // that contains its own marker, such as "%1" for %1.
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + values[i].size()))
            text.replace(at, marker.size(), values[i]);
    }
    return text;
}

// "@Start" looks up the key "Start"; where that is missing, text puts the "@" back and the label
// shows "@Start".
std::string TextCatalogue::resolve(const std::string& labelText) const {
    if (labelText.empty() || labelText[0] != '@') return labelText;
    return text(labelText.substr(1));
}

void TextCatalogue::setLanguage(std::int16_t lcid) {
    if (lcid == language_) return;
    // The language is set before the listeners run, so the texts they fetch are already the new
    // ones.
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
