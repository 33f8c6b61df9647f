// SPDX-License-Identifier: MIT
#pragma once
// A writer of Microsoft Jet databases (Jet 3 and Jet 4) for the converter's tests, after the
// published description of the Jet page format: the database header page, the MSysObjects
// catalogue and, for each table, its definition page, its usage maps, the long-value pages
// of its Memo and OLE columns and its data pages. It writes no indexes, queries or
// relationships. The same tables give the same bytes on every run.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velkaro::jet_writer {

enum class JetVersion { Jet3, Jet4 };

// Jet's column types, by their number in a table definition.
enum class ColumnType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    LongInteger = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c,
};

struct Column {
    std::string name;  // UTF-8
    ColumnType type;
    std::uint16_t maxLength = 0;  // Text: in characters; Binary: in bytes
};

using Bytes = std::vector<std::uint8_t>;

struct Null {};
// One cell. Null fits every column; otherwise bool for Boolean; an integer for Byte, Integer
// and Long Integer; a double for Single, Double, Currency (rounded to ten-thousandths) and
// Date/Time (days since 1899-12-30, the fraction being the time of day); UTF-8 text for
// Text and Memo; bytes for Binary and OLE.
using Value = std::variant<Null, bool, std::int64_t, double, std::string, Bytes>;

// A text property of a table, kept with the table's entry in the catalogue.
struct Property {
    std::string name;
    std::string text;
};

struct Table {
    std::string name;  // UTF-8
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;  // one value per column, in column order
    std::vector<Property> properties;
};

// The bytes of a Jet database that holds `tables` as user tables, in this order. Throws
// std::invalid_argument for what the writer cannot express: a value of the wrong kind or
// length for its column, text outside Jet 3's code page (CP1252), a Jet 3 row of 256 bytes
// or more, a table definition larger than a page, a file larger than a usage map covers.
Bytes writeJetDatabase(JetVersion version, const std::vector<Table>& tables);

}  // namespace velkaro::jet_writer
