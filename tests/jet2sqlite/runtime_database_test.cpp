// SPDX-License-Identifier: MIT
// A converted file serves the runtime's database interface as the Jet file served DAO.

#include <gtest/gtest.h>

#include <sstream>

#include "base/failure.h"
#include "helpers.h"
#include "jet2sqlite/conversion.h"
#include "runtime/core/sqlite_database.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeDatabase, OpensAConvertedTableAndWalksItsRowsInJetOrder) {
    // Declared first and so destroyed last: the directory outlives the database and the recordsets
    // opened on the file in it.
    TempDir dir;
    const fs::path jet = copyTestDatabase("shop-jet3.mdb", dir.path());
    const fs::path sqlite = dir.path() / "shop.sqlite";
    std::ostringstream warnings;
    jet2sqlite::convertJetToSqlite(jet, sqlite, jet2sqlite::Overwrite::Refuse, warnings);

    runtime::SqliteDatabases databases;
    auto database = databases.open(sqlite.string());
    // No ORDER BY: the rows come in whatever order the converted table yields, which the loop
    // below checks.
    auto products = database->openRecordset("SELECT Products.* FROM Products");
    // An assertion that ends the test, since the field reads below need a current row.
    ASSERT_FALSE(products->eof());
    EXPECT_EQ(products->field("ProductName").toString(), "Apfelsaft");
    EXPECT_EQ(products->field("UnitPrice").toDouble(), 1.5);
    EXPECT_EQ(products->field("UnitsInStock").toInteger(), 120);
    EXPECT_FALSE(products->field("Discontinued").toBoolean());

    int rows = 0;
    int discontinued = 0;
    std::int32_t lastId = 0;
    // Nothing has moved the recordset yet, so the count includes the row checked above.
    for (; !products->eof(); products->moveNext()) {
        ++rows;
        const std::int32_t id = products->field("ProductID").toLong();
        // Strictly greater, from 0: a repeated id fails as well as a swapped pair, and the first
        // id must be positive.
        EXPECT_GT(id, lastId);  // the shop stores its products in id order
        lastId = id;
        if (products->field("Discontinued").toBoolean()) ++discontinued;
    }
    EXPECT_EQ(rows, 40);
    EXPECT_EQ(discontinued, 5);

    // The brackets carry the space in the table's name through the query.
    auto details = database->openRecordset("SELECT [Order Details].* FROM [Order Details]");
    EXPECT_EQ(details->field("OrderID").toLong(), 10001);
    EXPECT_EQ(details->field("Discount").toSingle(), 0.0f);
}

}  // namespace
}  // namespace velkaro::testing
