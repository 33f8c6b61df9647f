// SPDX-License-Identifier: MIT
// The engineer's view of the journal of changes: a column for each part of a row, newest
// first and more on demand, the filters, a clear word when there is none, and the export
// as CSV.

#include "app/views/journal_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <iostream>

#include "../support/temp_dir.h"
#include "runtime/core/file_system.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/variable_store.h"

namespace velkaro::testing {
namespace {

// Records changes in a journal database in a temporary directory, under a clock the tests set by
// hand, and checks what the view's model, labels and CSV export make of them. The clock's source
// stands still at 0, so rows get the time last set. The journal is built from the directory, clock
// and variables and must be declared after them. Each test builds its view after recording, and
// filters act on the model and the export alike.
struct JournalViewTest : ::testing::Test {
    TempDir dir;
    runtime::PosixFileSystem disk;
    runtime::SimulatedClock clock{[] { return std::int64_t{0}; }, disk, "", std::cerr};
    runtime::VariableStore variables;
    runtime::Journal journal{(dir.path() / "journal.db").string(), "press-7", clock, variables,
                             nullptr};

    // Puts the header before each value, as "Panel=press-7", so a value in the wrong column shows
    // in the comparison.
    static QStringList cells(const app::JournalModel& model, int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + "=" +
                         model.data(model.index(row, column), Qt::DisplayRole).toString();
        return cells;
    }
};

TEST_F(JournalViewTest, ShowsEachRowNewestFirstAndExportsThemAsCsv) {
    clock.set({2026, 12, 22, 10, 0, 1});
    // Both changes go in with one call and share one time; the second still counts as newer and is
    // expected in row 0.
    journal.record({{"variable", "Ch-1.param_client<.sprache>", "Integer 1031", "Integer 1033"},
                    {"definition", "zeit_hh", "Min 0, Max 23, Pass 2", "Min 0, Max 23, Pass 4"}});
    app::JournalView view(journal);
    ASSERT_NE(view.findChild<QTableView*>(), nullptr);
    ASSERT_NE(view.model(), nullptr);
    ASSERT_EQ(view.model()->rowCount(), 2);
    EXPECT_EQ(cells(*view.model(), 0),
              QStringList({"Time=2026-12-22 10:00:01", "Panel=press-7", "Level=", "Machine=",
                           "Kind=definition", "Target=zeit_hh", "Old value=Min 0, Max 23, Pass 2",
                           "New value=Min 0, Max 23, Pass 4", "Source="}));

    const std::string csv = (dir.path() / "out/journal.csv").string();
    EXPECT_FALSE(view.exportTo(QString::fromStdString(csv)).isEmpty());  // no such directory
    // The export does not create missing directories: the same path fails before this line and
    // succeeds after it. An empty result means success, any other text is the failure.
    std::filesystem::create_directory(dir.path() / "out");
    EXPECT_EQ(view.exportTo(QString::fromStdString(csv)), "");
    // No filter is set, so the export must equal the CSV of the whole journal.
    EXPECT_EQ(readFile(csv), runtime::journalCsv(journal.rows()));
}

// More rows than one fetch: the model holds the newest until the view asks for more; the
// filters select by kind, a part of the target, panel and time, and so does the export.
TEST_F(JournalViewTest, FetchesOnDemandAndFilters) {
    const int rows = app::JournalModel::kFetchedIds + 50;
    for (int i = 0; i < rows; ++i) {
        // One row per second from 10:00:00, so the number of a row gives its time: row 75 is at
        // 10:01:15.
        clock.set({2026, 12, 22, 10, i / 60 % 60, i % 60});
        // Even numbers are variables and odd ones ini entries. The "press-3" of the latter is
        // their source, not their panel, which stays press-7.
        journal.record(i % 2 == 0 ? runtime::Change{"variable", "v" + std::to_string(i), "", "1"}
                                  : runtime::Change{"ini", "P.ini [S] K" + std::to_string(i), "",
                                                    "2", "press-3"});
        // Splits the rows into several flushes. The last rows get no explicit flush here, yet the
        // newest must appear at the top.
        if (i % 100 == 0) journal.flush();
    }
    app::JournalView view(journal);
    app::JournalModel& model = *view.model();
    EXPECT_EQ(model.rowCount(), app::JournalModel::kFetchedIds);
    // Column 5 is Target; row 0 holds the last change recorded.
    EXPECT_EQ(model.data(model.index(0, 5), Qt::DisplayRole).toString().toStdString(),
              "P.ini [S] K" + std::to_string(rows - 1));
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.data(model.index(rows - 1, 5), Qt::DisplayRole).toString(), "v0");

    view.setFilter({"variable", "v1", "", "", ""});  // v10 to v18, v100 to v198, v1000 to v1048
    // Even numbers only: 5 from v10 to v18, 50 from v100 to v198 and 25 from v1000 to v1048. v1
    // itself is odd and so an ini entry.
    EXPECT_EQ(model.rowCount(), 5 + 50 + 25);
    view.setFilter({"", "", "press-8", "", ""});
    EXPECT_EQ(model.rowCount(), 0);
    view.setFilter({"ini", "", "press-7", "2026-12-22 10:00:10", "2026-12-22 10:00:15"});
    // Both ends of the time range count: of the seconds 10 to 15 the odd ones are 11, 13 and 15,
    // and K15 at the upper end is the newest.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::DisplayRole).toString(), "P.ini [S] K15");
    const std::string csv = (dir.path() / "filtered.csv").string();
    EXPECT_EQ(view.exportTo(QString::fromStdString(csv)), "");
    const std::string exported = readFile(csv);
    // Three filtered rows and the header line.
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 4);
}

TEST_F(JournalViewTest, SaysSoWhenNothingWasJournaledOrTheJournalCannotBeRead) {
    // Returns the first label that would be visible if the view were shown, so no window has to
    // open. The label beginning "Kept in" is passed over, as it is not the message looked for.
    auto shownText = [](const app::JournalView& view) {
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisibleTo(&view) && !label->text().startsWith("Kept in"))
                return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(shownText(app::JournalView(journal)), "No changes journaled");
    // Overwrites the database under the journal that is still in use; the view built next must
    // then say that it cannot be read, not that there are no changes.
    dir.write("journal.db", "this is no database");
    EXPECT_NE(shownText(app::JournalView(journal)).find("can not be"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::testing
