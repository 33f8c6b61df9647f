#include "jet2sqlite/conversion.h"

#include <cstdio>
#include <ostream>

#include "jet2sqlite/conversion_error.h"
#include "jet2sqlite/jet_database.h"
#include "jet2sqlite/sqlite_output.h"

namespace velkaro::jet2sqlite {

namespace {

void reportUnreadableDate(std::ostream& warnings, const std::string& table, std::size_t row,
                          const std::string& column, double days) {
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", days);
    warnings << "warning: table \"" << table << "\", row " << row << ", column \"" << column
             << "\": the date value " << value
             << " lies outside Jet's calendar (100-01-01 to 9999-12-31); stored as NULL\n";
}

void copyTable(JetTable& table, SqliteOutput& output, ConversionSummary& summary,
               std::ostream& warnings) {
    output.beginTable(table.name(), table.columns());
    std::vector<Cell> cells;
    for (std::size_t row = 1; table.next(cells); ++row) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (const auto* date = std::get_if<UnreadableDate>(&cells[i])) {
                reportUnreadableDate(warnings, table.name(), row, table.columns()[i].name,
                                     date->days);
                ++summary.unreadableDates;
            }
        }
        output.insertRow(cells);
        ++summary.rows;
    }
}

}  // namespace

ConversionSummary convertJetToSqlite(const std::filesystem::path& input,
                                     const std::filesystem::path& output, Overwrite overwrite,
                                     std::ostream& warnings) {
    std::error_code error;
    if (overwrite == Overwrite::Refuse &&
        std::filesystem::exists(std::filesystem::symlink_status(output, error)))
        throw ConversionError(output.string() + ": exists already");

    JetDatabase jet(input);
    TemporaryFile file(output);
    ConversionSummary summary;
    {
        SqliteOutput sqlite(file.path());
        for (const std::string& name : jet.userTables()) {
            JetTable table = jet.openTable(name);
            copyTable(table, sqlite, summary, warnings);
            ++summary.tables;
        }
        sqlite.commit();
    }
    file.moveIntoPlace(overwrite);
    return summary;
}

}  // namespace velkaro::jet2sqlite
