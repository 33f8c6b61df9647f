// SPDX-License-Identifier: MIT
// The converted databases hold what mdbtools' own programs read from the Jet files: the
// same user tables in the same order, the same columns with the declared type of their Jet
// type, and the same values row by row.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "helpers.h"
#include "jet2sqlite/conversion.h"
#include "jet2sqlite/sqlite_output.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;
using jet2sqlite::convertJetToSqlite;
using jet2sqlite::Overwrite;

// Converts copies of two Jet databases to SQLite and holds each result against the text that the
// mdbtools programs print for the same file. The test matches the list of tables first, then
// expectSameTable matches a table's column names and declared types before it reads a single row,
// and expectSameValue chooses the comparison by the column's Jet type. The mdbtools text is the
// reference, so most converted cells are brought into its notation instead of the reverse. Counts
// are asserted before anything is indexed by position, and the scoped traces name the table, row
// and column of a mismatch.
constexpr char kFieldSeparator = '\x1f';
// Fields are exported without quotes, so a comma or line break inside a text would pass for a
// boundary. Control characters as separators keep such texts whole.
constexpr char kRowSeparator = '\x1e';
// Must have the shape in which the converter stores a date, since the exported text and the cell
// are compared as strings.
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";
// What mdbtools renders for a date outside the years 1899 to about 2700.
constexpr const char* kMangledDate = "1900-01-00 00:00:00";

struct JetColumn {
    std::string name;
    std::string jetType;  // as mdb-schema names it: "Long Integer", "Currency", ...
};

// A separator at the end adds no empty part: with ';' the text "a;b;" gives two parts and "a;;"
// gives "a" and "". An empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::string run(const std::string& program, const std::vector<std::string>& arguments) {
    const ProgramRun run = runProgram(program, arguments);
    // A failing program is recorded but does not stop the test. The caller goes on with whatever
    // was printed, so further mismatches may follow this one.
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return run.out;
}

// The columns of each table as mdb-schema declares them.
std::map<std::string, std::vector<JetColumn>> jetSchema(const fs::path& file) {
    const std::regex table(R"(^CREATE TABLE \[(.+)\]$)");
    // The type is matched lazily so that the optional size and NOT NULL stay out of it: "Text
    // (40)" yields "Text" and "Long Integer NOT NULL" yields "Long Integer". A greedy match would
    // swallow the NOT NULL.
    const std::regex column(R"(^\t\[(.+)\]\t+([A-Za-z/ ]+?)( \(\d+\))?( NOT NULL)?,? ?$)");
    std::map<std::string, std::vector<JetColumn>> schema;
    // Null until the first CREATE TABLE line, so that column-like lines before it are skipped.
    // Lines that match neither pattern are dropped, and a column lost that way shows up later as a
    // wrong column count.
    std::vector<JetColumn>* current = nullptr;
    for (const std::string& line : split(run(MDB_SCHEMA_PROGRAM, {file.string()}), '\n')) {
        std::smatch match;
        if (std::regex_match(line, match, table))
            current = &schema[match[1]];
        else if (current && std::regex_match(line, match, column))
            current->push_back({match[1], match[2]});
    }
    return schema;
}

std::string declaredTypeOf(const std::string& jetType) {
    static const std::map<std::string, std::string> types = {
        {"Boolean", "INTEGER"},
        {"Byte", "INTEGER"},
        {"Integer", "INTEGER"},
        {"Long Integer", "INTEGER"},
        {"Single", "REAL"},
        {"Double", "REAL"},
        {"Currency", "REAL"},
        {"Numeric", "REAL"},
        {"DateTime", "TEXT"},
        {"Text", "TEXT"},
        {"Memo/Hyperlink", "TEXT"},
        {"Replication ID", "TEXT"},
        {"OLE", "BLOB"},
        {"Binary", "BLOB"},
    };
    const auto found = types.find(jetType);
    // An unknown type becomes a text that no declared type equals, so the comparison fails and its
    // message names the type.
    return found == types.end() ? "unknown Jet type " + jetType : found->second;
}

std::string printed(const char* format, double value) {
    // Long enough for the formats used here: "%.16g" needs at most about 24 characters. The format
    // must take exactly one double.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string upperHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // The byte must be unsigned: where char is signed, 0xA5 would be negative and its shift would
    // index before the digits. As unsigned it gives 'A' and then '5'.
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

double parsed(const std::string& text) {
    double value = 0;
    // from_chars reads a decimal point whatever the locale is. Text that holds no number leaves
    // the value at 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Checks one converted cell against mdb-export's text of it (NULL and "" print alike).
void expectSameValue(const SqlCell& cell, const JetColumn& column, const std::string& exported) {
    SCOPED_TRACE("column " + column.name + " (" + column.jetType + "), mdbtools: " + exported);
    if (cell.storage == SQLITE_NULL) {
        EXPECT_EQ(exported, "");
        return;
    }
    const std::string& type = column.jetType;
    if (type == "Boolean") {
        ASSERT_EQ(cell.storage, SQLITE_INTEGER);
        // True is stored as -1, as in Visual Basic, while mdb-export prints it as 1.
        EXPECT_EQ(cell.integer, exported == "1" ? -1 : 0);
    } else if (type == "Byte" || type == "Integer" || type == "Long Integer") {
        ASSERT_EQ(cell.storage, SQLITE_INTEGER);
        EXPECT_EQ(std::to_string(cell.integer), exported);
    } else if (type == "Single") {
        ASSERT_EQ(cell.storage, SQLITE_FLOAT);
        // Narrowing to float and widening again must lose nothing. A Single of 0.1 is stored as
        // 0.10000000149..., which passes, whereas the double 0.1 would fail.
        EXPECT_EQ(cell.real, static_cast<float>(cell.real)) << "not the exact value of a Single";
        EXPECT_EQ(printed("%.8g", static_cast<float>(cell.real)), exported);
    } else if (type == "Double") {
        ASSERT_EQ(cell.storage, SQLITE_FLOAT);
        EXPECT_EQ(printed("%.16g", cell.real), exported);
    } else if (type == "Currency" || type == "Numeric") {
        ASSERT_EQ(cell.storage, SQLITE_FLOAT);
        EXPECT_EQ(cell.real, parsed(exported));  // the real nearest to the decimal text
    } else if (type == "DateTime") {
        ASSERT_EQ(cell.storage, SQLITE_TEXT);
        // The mangled text no longer tells which date it was, so only the storage class is checked
        // for such a cell.
        if (exported != kMangledDate) {
            EXPECT_EQ(cell.bytes, exported);
        }
    } else if (type == "OLE" || type == "Binary") {
        ASSERT_EQ(cell.storage, SQLITE_BLOB);
        EXPECT_EQ(upperHex(cell.bytes), exported);
    } else {
        ASSERT_EQ(cell.storage, SQLITE_TEXT);
        EXPECT_EQ(cell.bytes, exported);
    }
}

void expectSameTable(const fs::path& jet, const fs::path& sqlite, const std::string& table,
                     const std::vector<JetColumn>& columns) {
    SCOPED_TRACE("table " + table);
    const auto info =
        queryRows(sqlite, "PRAGMA table_info(" + jet2sqlite::quoteIdentifier(table) + ")");
    // The loop below indexes both lists by the same position. A table missing from the converted
    // file gives no rows here and stops at this point too.
    ASSERT_EQ(info.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // In a row of table_info, index 1 holds the column's name and index 2 its declared type.
        EXPECT_EQ(info[i][1].bytes, columns[i].name);
        EXPECT_EQ(info[i][2].bytes, declaredTypeOf(columns[i].jetType)) << columns[i].name;
    }

    const std::string exported =
        run(MDB_EXPORT_PROGRAM,
            {"-H", "-Q", "-d", std::string(1, kFieldSeparator), "-R", std::string(1, kRowSeparator),
             "-D", kDateFormat, "-T", kDateFormat, "-b", "hex", jet.string(), table});
    const std::vector<std::string> jetRows = split(exported, kRowSeparator);
    // Rows are paired by position, and SQLite promises no order without ORDER BY.
    const auto rows = queryRows(
        sqlite, "SELECT * FROM " + jet2sqlite::quoteIdentifier(table) + " ORDER BY rowid");
    ASSERT_EQ(rows.size(), jetRows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        std::vector<std::string> fields = split(jetRows[r], kFieldSeparator);
        fields.resize(columns.size());  // getline drops a last empty field
        for (std::size_t c = 0; c < columns.size(); ++c)
            expectSameValue(rows[r][c], columns[c], fields[c]);
    }
}

TEST(MdbtoolsAgreement, ConvertedTablesHoldWhatMdbtoolsReads) {
    for (const std::string name : {"shop-jet3.mdb", "dates-jet4.mdb"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path jet = copyTestDatabase(name, dir.path());
        const fs::path sqlite = dir.path() / "converted.sqlite";
        std::ostringstream warnings;
        convertJetToSqlite(jet, sqlite, Overwrite::Refuse, warnings);
        // A warning fails the test even when all values agree.
        EXPECT_EQ(warnings.str(), "");

        std::vector<std::string> tables;
        // Ordered by rowid, the schema lists the tables as they were created, which has to be the
        // order mdbtools prints. An additional table would fail the comparison as well.
        for (const auto& row : queryRows(
                 sqlite, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid"))
            tables.push_back(row[0].bytes);
        ASSERT_EQ(tables, split(run(MDB_TABLES_PROGRAM, {"-1", jet.string()}), '\n'));

        const auto schema = jetSchema(jet);
        // at() throws for a table that mdb-schema did not declare, so a gap in the parsed schema
        // fails the test instead of passing as a table without columns.
        for (const std::string& table : tables)
            expectSameTable(jet, sqlite, table, schema.at(table));
    }
}

}  // namespace
}  // namespace velkaro::testing
