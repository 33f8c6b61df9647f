// SPDX-License-Identifier: MIT
// The engineer's error-report view: a column for each part of a report, a clear word when
// there is none, and the selected rows on the clipboard.

#include "app/views/error_report_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace velkaro::testing {
namespace {

// Feeds fixed error reports to the view and reads back what its table, labels and clipboard show.
// Two of the reports carry markers before the procedure's name and one has the bare name, so both
// forms pass through the view. The rows keep the order of this vector, on which the row numbers in
// the tests rely.
const std::vector<runtime::ErrorRecord> kReports = {
    {13,
     "Type mismatch",
     "XVelkaro",
     "###U:### ###B:false### ###F:0###UserControl_Initialize",
     true,
     {2026, 12, 22, 10, 0, 1}},
    {3024,
     "Could not find file",
     "DAO.Workspace",
     "###U:### ###B:false### ###F:0###IniSchreiben",
     false,
     {2026, 12, 22, 10, 5, 0}},
    {53, "File not found", "VisiWin.Texts", "TextCatalogue", false, {2026, 12, 22, 11, 0, 0}},
};

// Needs an item in each cell of the row, since item() returns null for a cell without one.
QStringList cellsOf(const QTableWidget& table, int row) {
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column)
        cells << table.item(row, column)->text();
    return cells;
}

TEST(ErrorReportView, ShowsEachPartOfAReportInItsColumn) {
    app::ErrorReportView view(kReports, "/state/errors.log");
    QTableWidget* table = view.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, QStringList({"Time", "Number", "Description", "Procedure", "Source"}));
    // The Procedure column shows what follows the last marker, so
    // "###F:0###UserControl_Initialize" becomes "UserControl_Initialize".
    EXPECT_EQ(cellsOf(*table, 0), QStringList({"2026-12-22 10:00:01", "13", "Type mismatch",
                                               "UserControl_Initialize", "XVelkaro"}));
    EXPECT_EQ(cellsOf(*table, 2)[3], "TextCatalogue");  // a report without markers
}

// On the smallest page, 800 x 600, a long description wraps within the view instead of
// pushing the columns after it off the screen, and every key takes a finger.
TEST(ErrorReportView, FitsTheSmallestPageAndWrapsLongDescriptions) {
    std::vector<runtime::ErrorRecord> reports = kReports;
    // Replacing two of the 300 letters by blanks gives words of 40, 100, 99 and 99 letters: long,
    // but with places to break.
    reports[1].description = std::string(40, 'x') + " " +
                             std::string(300, 'y').replace(100, 1, " ").replace(200, 1, " ");
    app::ErrorReportView view(reports, "/state/errors.log");
    view.show();
    // Lets the pending layout events run; the sizes measured below are settled only after that.
    QApplication::processEvents();
    EXPECT_LE(view.width(), 800);
    EXPECT_LE(view.height(), 600);
    const QTableWidget* table = view.findChild<QTableWidget*>();
    // The sum of the column widths. If it exceeded the viewport, the last columns could be reached
    // only by scrolling sideways.
    const int columnsWidth = table->horizontalHeader()->length();
    EXPECT_LE(columnsWidth, table->viewport()->width());
    EXPECT_GT(table->rowHeight(1), table->rowHeight(0)) << "the long description wraps";
    for (const QPushButton* key : view.findChildren<QPushButton*>()) {
        SCOPED_TRACE(key->text().toStdString());
        EXPECT_GE(key->height(), 44);
        EXPECT_GE(key->width(), 44);
    }
}

TEST(ErrorReportView, SaysSoWhenThereIsNoReport) {
    app::ErrorReportView view({}, "/state/errors.log");
    // A child of a window that was never shown counts as not visible, so without this the label
    // could not be found and the hidden table would prove nothing.
    view.show();
    EXPECT_FALSE(view.findChild<QTableWidget*>()->isVisible());
    // The view may hold several labels; one visible label with the expected words is enough.
    bool said = false;
    for (const QLabel* label : view.findChildren<QLabel*>())
        said = said || (label->isVisible() && label->text() == "No error reports");
    EXPECT_TRUE(said);
}

TEST(ErrorReportView, CopiesTheSelectedRowsAsTabSeparatedLines) {
    app::ErrorReportView view(kReports, "/state/errors.log");
    QTableWidget* table = view.findChild<QTableWidget*>();
    table->selectRow(2);
    // In this mode the second selectRow adds row 0 to the selection instead of replacing row 2.
    // The rows are picked in the order 2, 0 but copied in the table's order.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(0);
    view.copySelectedRows();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "2026-12-22 10:00:01\t13\tType mismatch\tUserControl_Initialize\tXVelkaro\n"
              "2026-12-22 11:00:00\t53\tFile not found\tTextCatalogue\tVisiWin.Texts\n");
}

}  // namespace
}  // namespace velkaro::testing
