// SPDX-License-Identifier: MIT
// The engineer's view of the journal of changes: a column for each part of a row, a clear
// word when there is none, and the export as CSV.

#include "app/views/journal_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <iostream>

#include "../support/temp_dir.h"
#include "runtime/core/file_system.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/variable_store.h"

namespace velkaro::testing {
namespace {

struct JournalViewTest : ::testing::Test {
    TempDir dir;
    runtime::PosixFileSystem disk;
    runtime::SimulatedClock clock{[] { return std::int64_t{0}; }, disk, "", std::cerr};
    runtime::VariableStore variables;
    runtime::Journal journal{(dir.path() / "journal.db").string(), "press-7", clock, variables,
                             nullptr};
};

TEST_F(JournalViewTest, ShowsEachRowAndExportsThemAsCsv) {
    clock.set({2026, 12, 22, 10, 0, 1});
    journal.record({{"variable", "Ch-1.param_client<.sprache>", "Integer 1031", "Integer 1033"},
                    {"definition", "zeit_hh", "Min 0, Max 23, Pass 2", "Min 0, Max 23, Pass 4"}});
    app::JournalView view(journal);
    QTableWidget* table = view.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << table->horizontalHeaderItem(column)->text() + "=" + table->item(1, column)->text();
    EXPECT_EQ(cells, QStringList({"Time=2026-12-22 10:00:01", "Panel=press-7",
                                  "Level=", "Machine=", "Kind=definition", "Target=zeit_hh",
                                  "Old value=Min 0, Max 23, Pass 2",
                                  "New value=Min 0, Max 23, Pass 4", "Source="}));

    const std::string csv = (dir.path() / "out/journal.csv").string();
    EXPECT_FALSE(view.exportTo(QString::fromStdString(csv)).isEmpty());  // no such directory
    std::filesystem::create_directory(dir.path() / "out");
    EXPECT_EQ(view.exportTo(QString::fromStdString(csv)), "");
    EXPECT_EQ(readFile(csv), runtime::journalCsv(journal.rows()));
}

TEST_F(JournalViewTest, SaysSoWhenNothingWasJournaledOrTheJournalCannotBeRead) {
    auto shownText = [](const app::JournalView& view) {
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisibleTo(&view) && !label->text().startsWith("Kept in"))
                return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(shownText(app::JournalView(journal)), "No changes journaled");
    dir.write("journal.db", "this is no database");
    EXPECT_NE(shownText(app::JournalView(journal)).find("can not be"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::testing
