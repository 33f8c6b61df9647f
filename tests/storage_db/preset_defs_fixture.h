// SPDX-License-Identifier: MIT
#pragma once
// PRESET_DEFS tables for the tests of the preset definitions.

#include "storage/preset_defs.h"
#include "storage_fixture.h"

namespace velkaro::testing {

using Rows = std::vector<std::vector<std::string>>;

inline constexpr const char* kDatabase = "Velkaro\\Velkaro.mdb";

class PresetDefsTest : public StorageTest {
  protected:
    // PRESET_DEFS with the given rows (an SQL value list, machine_type first); machine_type
    // has no declared type, so that each row keeps the kind of value it was given.
    void createPresetDefs(const std::string& values) {
        createDatabase(
            file(),
            "CREATE TABLE PRESET_DEFS (machine_type, var_name TEXT,"
            " offset_or_bitno INTEGER, abs_min REAL, abs_max REAL,"
            " Min REAL, Max REAL, Pass INTEGER, comment TEXT);" +
                (values.empty() ? std::string() : "INSERT INTO PRESET_DEFS VALUES " + values));
    }
    std::filesystem::path file() const { return projectFile("Velkaro/Velkaro.mdb"); }

    std::vector<std::string> loadedNames() const {
        std::vector<std::string> names;
        for (int r = 1; r <= PresetDefTable.Count; ++r) names.push_back(PresetDefTable(r).var_name);
        return names;
    }
};

// Three rows, two of them of machine type 0; those two are loaded and then changed in
// memory (every field, var_name included) as an engineer's edit would change them.
class PresetWriteBackTest : public PresetDefsTest {
  protected:
    PresetWriteBackTest() {
        createPresetDefs(
            "(0, 'a', 1, 1, 1, 1, 1, 1, 'first'), (1, 'a', 1, 1, 1, 1, 1, 1, 'machine 1'),"
            "(0, 'b', 1, 1, 1, 1, 1, 1, 'third')");
        loadAndEdit();
    }

    void loadAndEdit() {
        INI_Datenbank_Einlesen(kDatabase, "0", "alle");
        for (int r = 1; r <= PresetDefTable.Count; ++r) {
            PresetDef& def = PresetDefTable(r);
            def.var_name = "renamed";
            def.offset_or_bitno = 2;
            def.abs_min = -10;
            def.abs_max = 10.5;
            def.Min = -5;
            def.Max = 5.25;
            def.Pass = 3;
        }
    }

    Rows table() const {
        return query(file(),
                     "SELECT machine_type, var_name, offset_or_bitno, abs_min, abs_max, Min, Max,"
                     " Pass, comment FROM PRESET_DEFS ORDER BY rowid");
    }
};

}  // namespace velkaro::testing
