// SPDX-License-Identifier: MIT
#include "storage/language_catalogue.h"

#include <algorithm>

#include "base/failure.h"
#include "common/guard.h"
#include "host/database.h"
#include "storage/ini_model.h"

namespace velkaro {

// Fills one shared catalogue from a database table and writes single cells back. SprachenEinlesen
// lets an ini flag choose the database, opens the table, notes the first row's bookmark and copies
// the rows into the entries. DatenSchreiben needs that open table and bookmark, so it must run
// after SprachenEinlesen and before DatenClose.
LanguageCatalogueData LanguageCatalogue;

Language& LanguageCatalogueData::operator()(int i) {
    if (i < 1 || i > kLanguages) throw failures::subscriptOutOfRange();
    return entries_[i - 1];
}

namespace {

// An empty cell reads as `fallback`.
Variant orIfNull(const Variant& cell, const Variant& fallback) {
    return cell.isNull() ? fallback : cell;
}

ProjectTable openLanguageTable(bool visiWinProject) {
    if (visiWinProject) return ProjectTable::open("Program\\Panvex.vws", "TcfgLanguages");
    return ProjectTable::open("Program\\Panvex.mdb", "TLanguages");
}

}  // namespace

void SprachenEinlesen() {
    Guard g("SprachenEinlesen");
    LanguageCatalogueData& catalogue = LanguageCatalogue;
    bool visiWinProject = false;
    int n = 0;
    g([&] {
        visiWinProject =
            LoadIniBoolean("Project", "VWStudio", "Parameter\\Program.ini", true, false);
    });
    g([&] { catalogue.Sprachtabelle.close(); });
    // Dropped with its table, so that no old bookmark remains when the open below fails.
    catalogue.ErsteZeile.clear();
    g([&] { catalogue.Sprachtabelle = openLanguageTable(visiWinProject); });
    if (catalogue.Sprachtabelle.isOpen()) {
        host::Recordset& rows = catalogue.Sprachtabelle.rows();
        g([&] { catalogue.ErsteZeile = rows.bookmark(); });
        while (g.loopTest([&] { return !rows.eof(); })) {
            // Counted before the columns are read, so a row with a failing column still keeps its
            // number. With 7 rows n reaches 7, entries 6 and 7 throw in operator(), and Count
            // becomes 5.
            ++n;
            g([&] { catalogue(n).LCID = orIfNull(rows.field("LCID"), 0).toInteger(); });
            g([&] { catalogue(n).KBLayout = orIfNull(rows.field("KBLayout"), 0).toDouble(); });
            g([&] { catalogue(n).Font = orIfNull(rows.field("Font"), "").toString(); });
            g([&] { catalogue(n).Flag = orIfNull(rows.field("Flag"), 0).toInteger(); });
            g([&] { rows.moveNext(); });
        }
    }
    catalogue.Count = static_cast<std::int16_t>(std::min(n, LanguageCatalogueData::kLanguages));
}

void DatenSchreiben(std::int16_t Zeile, const std::string& Spalte, const Variant& Wert) {
    Guard g("DatenSchreiben");
    g([&] {
        host::Recordset& rows = LanguageCatalogue.Sprachtabelle.rows();
        // Counts from the bookmark, not from the current row, which the reading loop moves. A
        // failure here skips the edit and update, as they share one guarded call.
        rows.move(Zeile, LanguageCatalogue.ErsteZeile);
        rows.edit();
        rows.setField(Spalte, Wert);
        rows.update();
    });
}

void DatenClose() {
    Guard g("DatenClose");
    g([&] { LanguageCatalogue.Sprachtabelle.close(); });
}

void resetLanguageCatalogue() {
    // Caught so that a failing close cannot keep the assignment below from emptying the catalogue.
    try {
        LanguageCatalogue.Sprachtabelle.close();
    } catch (const Failure&) {
        // The table is released all the same.
    }
    LanguageCatalogue = LanguageCatalogueData{};
}

}  // namespace velkaro
