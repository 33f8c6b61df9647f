// SPDX-License-Identifier: MIT
// The write-back of the preset definitions killed at random moments: the database always
// passes its integrity check and holds all the old rows or all the new ones.

#include <gtest/gtest.h>

#include "../support/random_kills.h"
#include "preset_defs_fixture.h"

namespace velkaro::testing {
namespace {

TEST_F(PresetDefsTest, AWriteBackKilledAtAnyMomentLeavesAllOldRowsOrAllNew) {
    createPresetDefs("");
    execute(file(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
            " INSERT INTO PRESET_DEFS SELECT 0, 'v' || i, 0, 0, 100, 10, 90, 2, NULL FROM n");
    const KillCount count = killAtRandomMoments(
        crashKills(24), [&] { execute(file(), "UPDATE PRESET_DEFS SET Max = 90"); },
        [&] {
            INI_Datenbank_Einlesen(kDatabase, "0", "alle");
            for (int r = 1; r <= PresetDefTable.Count; ++r) PresetDefTable(r).Max = 91;
            INI_Datenbank_Schreiben(kDatabase, "alle");
        },
        [&](int round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(query(file(), "PRAGMA integrity_check"), (Rows{{"ok"}}));
            const Rows max = query(file(), "SELECT DISTINCT Max FROM PRESET_DEFS");
            EXPECT_TRUE(max == (Rows{{"90.0"}}) || max == (Rows{{"91.0"}})) << max.size();
            EXPECT_EQ(query(file(), "SELECT count(*) FROM PRESET_DEFS"), (Rows{{"1000"}}));
        });
    RecordProperty("killed", count.killed);
    RecordProperty("finished", count.finished);
}

}  // namespace
}  // namespace velkaro::testing
