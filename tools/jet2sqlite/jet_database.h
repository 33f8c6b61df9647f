// SPDX-License-Identifier: MIT
#pragma once
// Reading a Microsoft Jet database (.mdb, .vws) through the mdbtools library: its user
// tables, their columns with the SQLite type each maps to, and their rows in the order the
// file stores them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velkaro::jet2sqlite {

// The SQLite declared type that a column's Jet type maps to: Byte, Integer, Long and
// Boolean are INTEGER; Single, Double, Currency and Numeric are REAL; Text, Memo, GUID and
// Date/Time are TEXT; Binary and OLE Object are BLOB.
enum class SqlType { Integer, Real, Text, Blob };

struct Column {
    std::string name;  // UTF-8, exactly as Jet spells it
    SqlType type;
};

// A Date/Time value outside Jet's calendar (see jet_date.h): the raw number it holds.
struct UnreadableDate {
    double days;
};

using Blob = std::vector<std::uint8_t>;

// One value of a row. Booleans are 0 or -1 (Jet's True); Currency and Numeric are the real
// nearest to their decimal value; a Single is its exact value widened; Date/Time is text
// "YYYY-MM-DD hh:mm:ss"; a GUID is text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
using Cell = std::variant<std::monostate, std::int64_t, double, std::string, Blob, UnreadableDate>;

class JetDatabase;

// The rows of one table. Valid while its database lives.
class JetTable {
  public:
    ~JetTable();
    JetTable(JetTable&&) noexcept;
    JetTable& operator=(JetTable&&) = delete;

    const std::string& name() const;
    const std::vector<Column>& columns() const;

    // Reads the next row into `cells`, one cell per column in column order; false after the
    // last row. Throws ConversionError when a row cannot be decoded or when the rows end
    // before the number that the table's definition records (a damaged file).
    bool next(std::vector<Cell>& cells);

  private:
    friend class JetDatabase;
    struct Impl;
    explicit JetTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class JetDatabase {
  public:
    // Opens `file` for reading. Throws ConversionError naming the file when it cannot be
    // read or is no Jet database (wrong signature, a length that is no whole number of
    // pages, no readable catalogue).
    explicit JetDatabase(const std::filesystem::path& file);
    ~JetDatabase();
    JetDatabase(const JetDatabase&) = delete;
    JetDatabase& operator=(const JetDatabase&) = delete;

    // The names of the user tables in catalogue order. System tables (flagged so, or named
    // MSys...) and linked tables are left out.
    std::vector<std::string> userTables() const;

    // Opens the user table `name` with its columns. Throws ConversionError when its
    // definition cannot be read or a column has a type the converter does not know.
    JetTable openTable(const std::string& name);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::jet2sqlite
