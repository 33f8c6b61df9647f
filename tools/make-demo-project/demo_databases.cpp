// SPDX-License-Identifier: MIT
#include "make-demo-project/demo_databases.h"

#include <string>
#include <vector>

#include "make-demo-project/host_texts.h"
#include "make-demo-project/page_texts.h"
#include "make-demo-project/sqlite_file.h"

namespace velkaro::demo {
namespace {

// Fills the demo project's databases from the tables below and from the texts of pageTexts and
// hostTexts. Each writer opens its own SqliteFile, creates one table, inserts its rows with bound
// values and commits last. The statements create their table without IF NOT EXISTS, so it must not
// exist yet when they run.
struct PresetDefinition {
    const char* varName;
    // The limits min and max lie within absMin and absMax in every row below; a new row should
    // keep to that order.
    double absMin, absMax, min, max;
    // The access level of the entry, written to the column Pass.
    int pass;
};

// Machine 0, the demo's machine: the access levels rise from the language (anyone) to the
// voice messages and the background (level 4).
const std::vector<PresetDefinition> kMachine0 = {
    {"Ch-1.param_client<.sprache>", 0, 32767, 0, 32767, 0},
    {"Ch-1.param_client<.sprachwiederholung>", 0, 600, 0, 60, 4},
    {"Ch-1.param_client<.hintergrundgrafik>", 0, 1, 0, 1, 4},
    {"Ch-1.param_client<.formatdatum>", 0, 2, 0, 2, 1},
    {"datum_dd", 1, 31, 1, 31, 2},
    {"datum_mm", 1, 12, 1, 12, 2},
    {"datum_yy", 1990, 2099, 2000, 2099, 2},
    {"zeit_hh", 0, 23, 0, 23, 2},
    {"zeit_mm", 0, 59, 0, 59, 2},
    {"zeit_ss", 0, 59, 0, 59, 2},
    {"kopf", 0, 1, 0, 1, 3},
    {"sprungfehler", 0, 1, 0, 1, 3},
    {"sprungwarnung", 0, 1, 0, 1, 3},
};

// Machine 3: narrower limits and higher levels, which the page must not load for machine 0.
const std::vector<PresetDefinition> kMachine3 = {
    {"Ch-1.param_client<.sprache>", 0, 32767, 0, 32767, 1},
    {"Ch-1.param_client<.sprachwiederholung>", 0, 600, 5, 30, 5},
    {"Ch-1.param_client<.hintergrundgrafik>", 0, 1, 0, 1, 5},
    {"Ch-1.param_client<.formatdatum>", 0, 2, 0, 2, 3},
    {"datum_dd", 1, 31, 1, 31, 3},
    {"datum_mm", 1, 12, 1, 12, 3},
    {"datum_yy", 1990, 2099, 2020, 2050, 3},
    {"zeit_hh", 0, 23, 6, 22, 3},
    {"zeit_mm", 0, 59, 0, 59, 3},
    {"zeit_ss", 0, 59, 0, 59, 3},
    {"kopf", 0, 1, 0, 1, 4},
    {"sprungfehler", 0, 1, 0, 1, 4},
    {"sprungwarnung", 0, 1, 0, 1, 4},
};

struct Language {
    std::int64_t lcid;
    // A double because the column KBLayout is declared REAL; the values below repeat the LCID.
    double keyboardLayout;
    const char* font;
    std::int64_t flag;
};

const std::vector<Language> kLanguages = {
    {1031, 1031, "Lucida Sans Unicode", 1},  // German
    {1033, 1033, "Lucida Sans Unicode", 2},  // English
    {1036, 1036, "Lucida Sans Unicode", 3},  // French
    {1034, 1034, "Lucida Sans Unicode", 4},  // Spanish
    {1025, 1025, "Arial", 5},                // Arabic: Lucida Sans Unicode has no Arabic
};

}  // namespace

// The flags only affect which page texts are asked for; the host texts are written the same way
// for every value.
void writeTextDatabase(const std::filesystem::path& path, int flags) {
    SqliteFile db(path);
    db.execute("CREATE TABLE TTexts (TextKey TEXT, LCID INTEGER, Text TEXT)");
    // The braced list keeps both sets of texts alive for the whole loop, so the reference stays
    // valid.
    for (const std::vector<PageText>& texts : {pageTexts(flags), hostTexts()}) {
        for (const PageText& text : texts) {
            // One row per language: texts[i] belongs to kTextLanguages[i], so both must keep the
            // same order, and each text needs an entry for every language.
            for (std::size_t i = 0; i < kTextLanguages.size(); ++i) {
                db.execute("INSERT INTO TTexts (TextKey, LCID, Text) VALUES (?, ?, ?)",
                           {text.key, std::int64_t{kTextLanguages[i]}, text.texts[i]});
            }
        }
    }
    db.commit();
}

void writePresetDefinitions(const std::filesystem::path& path) {
    SqliteFile db(path);
    db.execute(
        "CREATE TABLE PRESET_DEFS (machine_type INTEGER, var_name TEXT, offset_or_bitno INTEGER, "
        "abs_min REAL, abs_max REAL, Min REAL, Max REAL, Pass INTEGER)");
    // Pairs the machine_type with a pointer, which avoids copying the definitions.
    for (const auto& [machine, definitions] :
         {std::pair{0, &kMachine0}, std::pair{3, &kMachine3}}) {
        for (const PresetDefinition& d : *definitions) {
            // The offset is a fixed 0, so seven values fill eight columns. Machine 3's second
            // entry becomes 3, its name, 0, 0, 600, 5, 30, 5.
            db.execute(
                "INSERT INTO PRESET_DEFS (machine_type, var_name, offset_or_bitno, abs_min, "
                "abs_max, Min, Max, Pass) VALUES (?, ?, 0, ?, ?, ?, ?, ?)",
                {std::int64_t{machine}, std::string(d.varName), d.absMin, d.absMax, d.min, d.max,
                 std::int64_t{d.pass}});
        }
    }
    db.commit();
}

// The table name is joined into the SQL because SQLite cannot bind identifiers. It is not quoted,
// so it must be a plain identifier.
void writeLanguageTable(const std::filesystem::path& path, const char* table) {
    SqliteFile db(path);
    const std::string name(table);
    db.execute("CREATE TABLE " + name + " (LCID INTEGER, KBLayout REAL, Font TEXT, Flag INTEGER)");
    for (const Language& l : kLanguages) {
        db.execute("INSERT INTO " + name + " (LCID, KBLayout, Font, Flag) VALUES (?, ?, ?, ?)",
                   {l.lcid, l.keyboardLayout, std::string(l.font), l.flag});
    }
    db.commit();
}

}  // namespace velkaro::demo
