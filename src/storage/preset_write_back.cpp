// SPDX-License-Identifier: MIT
// The write-back of the preset definitions: only the rows whose values the page changed,
// each into the row it was read from and only while that row still holds what was read, all
// in one transaction.

#include <array>
#include <optional>

#include "base/failure.h"
#include "base/text.h"
#include "common/guard.h"
#include "host/database.h"
#include "host/platform.h"
#include "storage/preset_defs.h"
#include "storage/preset_rows_read.h"
#include "storage/project_table.h"

namespace velkaro {

namespace {

using Outcome = host::RowWriter::Outcome;

std::string nameOf(const PresetRowRead& read) {
    return read.key[1].isNull() ? std::string() : read.key[1].toString();
}

Failure changedElsewhere(const PresetRowRead& read) {
    return Failure(3197, "The definition '" + nameOf(read) +
                             "' was changed by another program since it was read; its values "
                             "there are kept.");
}

Failure notFoundAgain(const PresetRowRead& read) {
    return Failure(3167, "The definition '" + nameOf(read) +
                             "' is no longer in the row it was read from and was not found "
                             "again; it is not written.");
}

Failure neverRead(const PresetDef& def) {
    return Failure(3159, "The definition '" + def.var_name +
                             "' was not read from the database; it is not written.");
}

// The rows 1 to Count that `Variable` names ("alle" every row) and whose written fields
// the page changed since the load.
std::vector<int> changedRows(const std::string& Variable) {
    std::vector<int> rows;
    const std::string wanted = upperCase(Variable);
    for (int r = 1; r <= PresetDefTable.Count; ++r) {
        const PresetDef& def = PresetDefTable(r);
        if (Variable != "alle" && upperCase(def.var_name) != wanted) continue;
        const PresetRowRead* read = presetRowRead(r, def);
        if (read == nullptr || !(read->fields == WrittenFields(def))) rows.push_back(r);
    }
    return rows;
}

// Writes table row `r` into its database row, or, where another program renumbered the
// rows, into the one row that still holds what was read; returns the bookmark written. A row
// that was changed meanwhile or is not found again is reported and left. Throws the failure
// of a row that the database cannot store.
std::optional<std::string> writeRow(Guard& g, host::RowWriter& writer, int r) {
    const PresetDef& def = PresetDefTable(r);
    const PresetRowRead* read = presetRowRead(r, def);
    if (read == nullptr) {
        g.report(neverRead(def));
        return std::nullopt;
    }
    const std::vector<Variant> key(read->key.begin(), read->key.end());
    const std::vector<Variant> before(read->cells.begin(), read->cells.end());
    const std::array<Variant, 6> written = WrittenFields(def).cells();
    const std::vector<Variant> after(written.begin(), written.end());
    const Outcome outcome = writer.write(def.Bookmark, key, before, after);
    if (outcome == Outcome::Written) return def.Bookmark;
    const std::vector<std::string> moved = writer.find(key, before);
    if (moved.size() == 1 && writer.write(moved[0], key, before, after) == Outcome::Written)
        return moved[0];
    g.report(outcome == Outcome::Changed ? changedElsewhere(*read) : notFoundAgain(*read));
    return std::nullopt;
}

// What the host is told of row `r` stored: its key and cells as read, and as written.
host::DefinitionWrite definitionWrite(int r) {
    const PresetDef& def = PresetDefTable(r);
    const PresetRowRead& read = *presetRowRead(r, def);
    auto fields = [](const std::array<Variant, 6>& c) {
        return host::DefinitionFields{c[2], c[4], c[3], c[5], c[1], c[0]};
    };
    return {read.key[0], read.key[1], fields(read.cells), fields(WrittenFields(def).cells())};
}

// After the commit, the rows written are what the next write-back checks against.
void noteWritten(int r, const std::string& bookmark) {
    PresetDef& def = PresetDefTable(r);
    PresetRowRead& read = *presetRowRead(r, def);
    read.fields = WrittenFields(def);
    read.cells = read.fields.cells();
    read.bookmark = def.Bookmark = bookmark;
}

}  // namespace

void INI_Datenbank_Schreiben(const std::string& Datenbank, const std::string& Variable) {
    Guard g("INI_Datenbank_Schreiben");
    const std::vector<int> rows = changedRows(Variable);
    if (rows.empty()) return;
    std::unique_ptr<host::Database> database;
    std::unique_ptr<host::RowWriter> writer;
    g([&] {
        database = openProjectDatabase(Datenbank);
        writer = database->openRowWriter("PRESET_DEFS", kPresetKeyColumns, kPresetWrittenColumns);
    });
    // Without the transaction (the database locked elsewhere, say) nothing is written.
    if (writer && g([&] { database->beginTrans(); })) {
        std::vector<std::pair<int, std::string>> written;
        bool stored = true;
        for (int r : rows) {
            // A row the database cannot store (a full disk, say) ends the write-back: it is
            // reported once, and closing the database rolls back what was written before it.
            stored = g([&] {
                if (const std::optional<std::string> bookmark = writeRow(g, *writer, r))
                    written.emplace_back(r, *bookmark);
            });
            if (!stored) break;
        }
        if (stored && g([&] { database->commitTrans(); })) {
            std::vector<host::DefinitionWrite> told;
            told.reserve(written.size());
            for (const auto& [r, bookmark] : written) told.push_back(definitionWrite(r));
            for (const auto& [r, bookmark] : written) noteWritten(r, bookmark);
            g([&] { host::platform().definitionsWritten(told); });
        }
    }
    if (database) g([&] { database->close(); });
}

}  // namespace velkaro
