// SPDX-License-Identifier: MIT
#include "table_pages.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "jet_text.h"
#include "long_values.h"
#include "row_pages.h"

namespace velkaro::jet_writer {

namespace {

constexpr std::uint16_t kSortOrderGeneral = 0x409;
constexpr std::uint16_t kCodePageWestern = 1252;
constexpr std::uint8_t kFixedLength = 0x01;
constexpr std::uint8_t kNullable = 0x02;
constexpr std::uint8_t kCompressedUnicode = 0x01;  // Jet 4 Text columns
constexpr std::uint16_t kEndOfColumnList = 0xffff;
// A Jet 3 row of 256 bytes or more needs a jump table, which this writer does not write.
constexpr std::size_t kJet3RowLimit = 256;

// The bytes a fixed-length type takes in a row; 0 for the variable-length types. A
// Boolean's value is its bit in the row's null mask.
std::size_t fixedSize(ColumnType type) {
    switch (type) {
        case ColumnType::Boolean:
            return 0;
        case ColumnType::Byte:
            return 1;
        case ColumnType::Integer:
            return 2;
        case ColumnType::LongInteger:
        case ColumnType::Single:
            return 4;
        case ColumnType::Currency:
        case ColumnType::Double:
        case ColumnType::DateTime:
            return 8;
        case ColumnType::Binary:
        case ColumnType::Text:
        case ColumnType::Ole:
        case ColumnType::Memo:
            return 0;
    }
    return 0;
}

// A Boolean counts as fixed although fixedSize() gives 0 for it, so a size of 0 cannot stand in
// for this test.
bool isFixed(ColumnType type) {
    return type != ColumnType::Binary && type != ColumnType::Text && type != ColumnType::Ole &&
           type != ColumnType::Memo;
}

bool isLong(ColumnType type) {
    return type == ColumnType::Ole || type == ColumnType::Memo;
}

// Points into the table's own column list, so the table has to outlive the layout.
struct ColumnLayout {
    const Column* column;
    std::uint16_t number;
    std::size_t fixedOffset = 0;            // fixed columns: from the end of the row's column count
    std::size_t varIndex = 0;               // variable columns: their place among them; fixed: the
                                            // number of variable columns before them
    std::optional<std::size_t> longValues;  // Memo and OLE: the index of their LongValues

    bool fixed() const { return isFixed(column->type); }
    // The length written in the column's entry, in bytes: a Text column of 50 characters gives 100
    // in Jet 4 and 50 in Jet 3. Memo and OLE columns fall to the default and give 0.
    std::uint16_t definedLength(const PageFormat& format) const {
        switch (column->type) {
            case ColumnType::Boolean:
                return 1;
            case ColumnType::Text:
                return static_cast<std::uint16_t>(column->maxLength * (format.jet4() ? 2 : 1));
            case ColumnType::Binary:
                return column->maxLength;
            default:
                return static_cast<std::uint16_t>(fixedSize(column->type));
        }
    }
};

// Gives each column its place in one pass, in table order. For LongInteger, Text, Integer, Memo
// the fixed offsets of the two numbers are 0 and 4, the varIndex values are 0, 0, 1, 1, and the
// Memo gets long-value index 0.
std::vector<ColumnLayout> layoutOf(const Table& table) {
    std::vector<ColumnLayout> layout;
    std::size_t fixedEnd = 0;
    std::size_t varCount = 0;
    std::size_t longCount = 0;
    for (const Column& column : table.columns) {
        ColumnLayout entry{&column, static_cast<std::uint16_t>(layout.size()), 0, 0, std::nullopt};
        entry.varIndex = varCount;
        if (entry.fixed()) {
            // A Boolean takes no room in the fixed area, so its offset is 0 and the next fixed
            // column starts where it would have started without it.
            entry.fixedOffset = fixedSize(column.type) ? fixedEnd : 0;
            fixedEnd += fixedSize(column.type);
        } else {
            ++varCount;
        }
        if (isLong(column.type)) entry.longValues = longCount++;
        layout.push_back(entry);
    }
    return layout;
}

std::size_t fixedAreaSize(const std::vector<ColumnLayout>& layout) {
    std::size_t size = 0;
    for (const ColumnLayout& column : layout) size += fixedSize(column.column->type);
    return size;
}

std::size_t varCount(const std::vector<ColumnLayout>& layout) {
    std::size_t count = 0;
    for (const ColumnLayout& column : layout) count += column.fixed() ? 0 : 1;
    return count;
}

[[noreturn]] void wrongValue(const Column& column, const char* expected) {
    throw std::invalid_argument("column \"" + column.name + "\" takes " + expected);
}

// The value must hold exactly the type asked for; nothing is converted, so an integer given to a
// Double column throws.
template <typename T>
const T& valueAs(const Column& column, const Value& value, const char* expected) {
    const T* held = std::get_if<T>(&value);
    if (!held) wrongValue(column, expected);
    return *held;
}

template <typename T>
Bytes littleEndian(T value) {
    static_assert(std::endian::native == std::endian::little, "Jet's byte order is assumed");
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The width of each result has to equal fixedSize() for the type, because encodedRow() copies it
// into a slot of that size. Booleans do not come here, as their value goes into the null mask.
Bytes fixedBytes(const Column& column, const Value& value) {
    switch (column.type) {
        case ColumnType::Byte:
            return littleEndian(
                static_cast<std::uint8_t>(valueAs<std::int64_t>(column, value, "an integer")));
        case ColumnType::Integer:
            return littleEndian(
                static_cast<std::int16_t>(valueAs<std::int64_t>(column, value, "an integer")));
        case ColumnType::LongInteger:
            return littleEndian(
                static_cast<std::int32_t>(valueAs<std::int64_t>(column, value, "an integer")));
        case ColumnType::Single:
            return littleEndian(static_cast<float>(valueAs<double>(column, value, "a number")));
        case ColumnType::Double:
        case ColumnType::DateTime:
            return littleEndian(valueAs<double>(column, value, "a number"));
        case ColumnType::Currency:
            // Currency is stored as a 64-bit count of ten-thousandths: 12.34 becomes 123400.
            // Rounding keeps a product that falls just under the whole number from losing one.
            return littleEndian(std::llround(valueAs<double>(column, value, "a number") * 10000.0));
        default:
            return {};
    }
}

// Builds a table's pages in the order in which their numbers become known: usage maps, long
// values, rows, and the definition last, since it points to the maps. pages() adds to the members
// as it goes, so a writer serves for one call. It keeps references to the format and the table,
// which must outlive it.
class TableWriter {
  public:
    TableWriter(const PageFormat& format, const Table& table, TableKind kind,
                std::uint32_t firstPage)
        : format_(format),
          table_(table),
          kind_(kind),
          firstPage_(firstPage),
          layout_(layoutOf(table)),
          maps_(format),
          rows_(format) {}

    std::vector<Bytes> pages() {
        // Checked before anything is encoded, because encodedRow() indexes a row's values by
        // column number without a bounds check.
        for (const std::vector<Value>& row : table_.rows)
            if (row.size() != layout_.size())
                throw std::invalid_argument("a row of table \"" + table_.name + "\" has " +
                                            std::to_string(row.size()) + " values for " +
                                            std::to_string(layout_.size()) + " columns");
        // The usage maps come first, each as long as the others: the table's own two, then
        // two for each long-value column. Their content waits for the page numbers.
        const std::size_t mapCount = 2 + 2 * longColumnCount();
        // An empty map is as long as a filled one (133 bytes in Jet 3, 69 in Jet 4), so the maps'
        // places and page count are final here and fillUsageMaps() can overwrite them later.
        for (std::size_t i = 0; i < mapCount; ++i)
            mapPlaces_.push_back(maps_.add(usageMap(format_, {})));
        // The definition takes firstPage_ itself, the maps' pages follow it, and the first
        // long-value page comes after those.
        std::uint32_t next = firstPage_ + 1 + static_cast<std::uint32_t>(maps_.pageCount());
        for (const ColumnLayout& column : layout_) {
            if (!column.longValues) continue;
            // Long-value columns are visited in layout order, so each one's position in
            // longValues_ and longFields_ equals the index layoutOf() gave it. Both references are
            // used only within this turn of the loop, since the next emplace_back may move the
            // elements.
            LongValues& values = longValues_.emplace_back(format_, next);
            std::vector<Bytes>& fields = longFields_.emplace_back();
            for (const std::vector<Value>& row : table_.rows)
                fields.push_back(longField(column, values, row.at(column.number)));
            // How many pages a column takes is known only after all its values are stored, so the
            // next column's first page cannot be worked out earlier.
            next += static_cast<std::uint32_t>(values.pageNumbers().size());
        }
        firstDataPage_ = next;
        // Rows are encoded after every long value is stored, because a row includes the fields
        // that store() returned.
        for (std::size_t r = 0; r < table_.rows.size(); ++r) rows_.add(encodedRow(r));

        // Needs the final page numbers of both the long values and the rows, so it has to follow
        // the last add() to rows_.
        fillUsageMaps();
        // The order of the pages in the result must match the numbers handed out above:
        // definition, maps, long values by column, data. Changing it would leave the pointers
        // naming other pages.
        std::vector<Bytes> pages = {definitionPage()};
        for (Bytes& page : maps_.pages(0)) pages.push_back(std::move(page));
        for (const LongValues& values : longValues_)
            for (Bytes& page : values.pages()) pages.push_back(std::move(page));
        for (Bytes& page : rows_.pages(firstPage_)) pages.push_back(std::move(page));
        return pages;
    }

  private:
    Bytes longField(const ColumnLayout& column, LongValues& values, const Value& value) {
        // A null stores nothing and leaves an empty field, which the row's null mask marks as
        // absent.
        if (std::holds_alternative<Null>(value)) return {};
        if (column.column->type == ColumnType::Memo)
            return values.store(
                storedText(format_, valueAs<std::string>(*column.column, value, "text")));
        return values.store(valueAs<Bytes>(*column.column, value, "bytes"));
    }

    Bytes varBytes(const ColumnLayout& column, std::size_t row, const Value& value) {
        const Column& definition = *column.column;
        // The value was already stored by pages(); only its field is taken here. Storing it again
        // would add pages that no number was set aside for.
        if (column.longValues) return longFields_.at(*column.longValues).at(row);
        if (std::holds_alternative<Null>(value)) return {};
        if (definition.type == ColumnType::Text) {
            const std::string& text = valueAs<std::string>(definition, value, "text");
            // The limit counts characters, not the stored bytes, which can be more for the same
            // text.
            if (characterCount(text) > definition.maxLength)
                throw std::invalid_argument("\"" + text + "\" is longer than column \"" +
                                            definition.name + "\" holds");
            return storedText(format_, text);
        }
        const Bytes& bytes = valueAs<Bytes>(definition, value, "bytes");
        if (bytes.size() > definition.maxLength)
            throw std::invalid_argument("a value is longer than column \"" + definition.name +
                                        "\" holds");
        return bytes;
    }

    // The column count, the fixed-length values, the variable-length values, then the end
    // of the data, the variable values' offsets last to first, their number and the null
    // mask (a table without variable-length columns has none of these but the mask).
    Bytes encodedRow(std::size_t r) {
        const std::vector<Value>& values = table_.rows[r];
        Bytes row;
        appendRowField(row, format_, layout_.size());
        const std::size_t fixedStart = row.size();
        // The whole fixed area is set aside first, zeroed, so a null leaves zeros in its slot and
        // the variable values start at the same offset in every row of the table.
        row.resize(fixedStart + fixedAreaSize(layout_), 0);
        Bytes nullMask((layout_.size() + 7) / 8, 0);
        std::vector<std::size_t> varStarts;
        for (const ColumnLayout& column : layout_) {
            const Value& value = values[column.number];
            bool present = !std::holds_alternative<Null>(value);
            if (column.column->type == ColumnType::Boolean) {
                // The mask bit is a Boolean's only storage, so false and null both leave it clear
                // and read the same in the row.
                present = present && valueAs<bool>(*column.column, value, "true or false");
            } else if (column.fixed()) {
                const Bytes bytes = present ? fixedBytes(*column.column, value) : Bytes{};
                std::copy(bytes.begin(), bytes.end(),
                          row.begin() + static_cast<long>(fixedStart + column.fixedOffset));
            } else {
                // The start is noted for a null as well: each variable column needs its offset,
                // and a null's equals the one that follows, which gives it length zero.
                varStarts.push_back(row.size());
                append(row, varBytes(column, r, value));
            }
            // A set bit means the value is present. Column 9 has bit 1 of byte 1.
            if (present)
                nullMask[column.number / 8] |= static_cast<std::uint8_t>(1 << (column.number % 8));
        }
        if (!varStarts.empty()) {
            // The size is taken before the field is appended, so it marks the end of the last
            // variable value. Offsets count from the row's first byte, the column count included.
            appendRowField(row, format_, row.size());
            for (auto start = varStarts.rbegin(); start != varStarts.rend(); ++start)
                appendRowField(row, format_, *start);
            appendRowField(row, format_, varStarts.size());
        }
        append(row, nullMask);
        // Reached in Jet 3 when the data itself ends below 256 but the offsets and the mask push
        // the row over the limit; an end of data of 256 or more already throws in
        // appendRowField().
        if (!format_.jet4() && row.size() >= kJet3RowLimit)
            throw std::invalid_argument("a row of table \"" + table_.name + "\" takes " +
                                        std::to_string(row.size()) + " bytes, too many for Jet 3");
        return row;
    }

    // Right only after pages() has set firstDataPage_ and added all rows. A table without rows has
    // no data pages, and the list is then empty.
    std::vector<std::uint32_t> dataPages() const {
        std::vector<std::uint32_t> numbers;
        for (std::size_t i = 0; i < rows_.pageCount(); ++i)
            numbers.push_back(firstDataPage_ + static_cast<std::uint32_t>(i));
        return numbers;
    }

    // RowPages adds to its last page alone, so that is the one page named as having free space; an
    // empty list stays empty.
    static std::vector<std::uint32_t> lastOf(const std::vector<std::uint32_t>& pages) {
        if (pages.empty()) return {};
        return {pages.back()};
    }

    std::size_t longColumnCount() const {
        std::size_t count = 0;
        for (const ColumnLayout& column : layout_) count += column.longValues ? 1 : 0;
        return count;
    }

    // The pages each map names: the table's own (the pages it owns, those with free space),
    // then the same two for each long-value column.
    void fillUsageMaps() {
        // Each new map has the length of the empty one it replaces, so the places in mapPlaces_
        // and the free space of the map pages do not change.
        maps_.record(mapPlaces_[0]) = usageMap(format_, dataPages());
        maps_.record(mapPlaces_[1]) = usageMap(format_, lastOf(dataPages()));
        for (std::size_t i = 0; i < longValues_.size(); ++i) {
            const std::vector<std::uint32_t> pages = longValues_[i].pageNumbers();
            // The long-value column with index i has maps 2 + 2i and 3 + 2i, the numbering
            // definitionPage() uses for its pointers: the first such column has maps 2 and 3, the
            // second 4 and 5.
            maps_.record(mapPlaces_[2 + 2 * i]) = usageMap(format_, pages);
            maps_.record(mapPlaces_[3 + 2 * i]) = usageMap(format_, lastOf(pages));
        }
    }

    // The maps' pages start right after the definition. With firstPage_ 20, map 1 in row 1 of the
    // first map page gives page 21 and the pointer 0x1501.
    std::uint32_t mapPointer(std::size_t map) const {
        const RowPages::Place place = mapPlaces_.at(map);
        return dataPointer(firstPage_ + 1 + static_cast<std::uint32_t>(place.page), place.row);
    }

    // The fields appended must add up to columnEntrySize, 25 bytes in Jet 4 and 18 in Jet 3. The
    // entries stand one after another with no separator, so a field too many or too few would
    // shift all that follows.
    void appendColumnEntry(Bytes& definition, const ColumnLayout& column) const {
        const Column& c = *column.column;
        // Every column is written as nullable, since encodedRow() accepts a null in any of them:
        // the flags are 3 for fixed columns and 2 for variable ones.
        const std::uint8_t flags = column.fixed() ? kFixedLength | kNullable : kNullable;
        const auto fixedOffset = static_cast<std::uint16_t>(column.fixedOffset);
        const auto varIndex = static_cast<std::uint16_t>(column.varIndex);
        append8(definition, static_cast<std::uint8_t>(c.type));
        if (format_.jet4()) {
            append32(definition, 0);
            append16(definition, column.number);
            append16(definition, varIndex);
            append16(definition, column.number);
            append16(definition, kSortOrderGeneral);
            append16(definition, 0);
            append8(definition, flags);
            append8(definition, c.type == ColumnType::Text ? kCompressedUnicode : 0);
            append32(definition, 0);
        } else {
            append16(definition, column.number);
            append16(definition, varIndex);
            append16(definition, column.number);
            append16(definition, 0);
            append16(definition, kSortOrderGeneral);
            append16(definition, kCodePageWestern);
            append8(definition, flags);
        }
        append16(definition, fixedOffset);
        append16(definition, column.definedLength(format_));
    }

    // The header is laid out zeroed up to columnsAt and filled in by offset; the entries, names
    // and map pointers are then appended behind it. It reads mapPlaces_, so the maps must have
    // been added before.
    Bytes definitionPage() const {
        const auto columnCount = static_cast<std::uint16_t>(layout_.size());
        const auto rowCount = static_cast<std::uint32_t>(table_.rows.size());
        Bytes definition(format_.columnsAt, 0);
        put8(definition, 0, 0x02);  // a table definition
        put8(definition, 1, 0x01);
        if (format_.jet4()) {
            put8(definition, 24, 0x01);  // autonumbers work
        } else {
            put8(definition, 2, 'V');
            put8(definition, 3, 'C');
        }
        // From the table's kind on, both versions lay the header out alike.
        const std::size_t kind = format_.tableKindAt;
        put32(definition, format_.tableRowCountAt, rowCount);
        put8(definition, kind, static_cast<std::uint8_t>(kind_));
        put16(definition, kind + 1, columnCount);  // the most a row holds
        // Counts the Memo and OLE columns too, as their fields stand among the row's variable
        // values.
        put16(definition, kind + 3, static_cast<std::uint16_t>(varCount(layout_)));
        put16(definition, kind + 5, columnCount);
        // kind + 7, kind + 11: no indexes
        put32(definition, kind + 15, mapPointer(0));
        put32(definition, kind + 19, mapPointer(1));
        for (const ColumnLayout& column : layout_) appendColumnEntry(definition, column);
        // The names follow all the entries and carry no column number, so they must come in the
        // same order as the entries. The length before each is in bytes, as two bytes in Jet 4 and
        // one in Jet 3.
        for (const ColumnLayout& column : layout_) {
            const Bytes name = storedName(format_, column.column->name);
            if (format_.jet4())
                append16(definition, static_cast<std::uint16_t>(name.size()));
            else
                append8(definition, static_cast<std::uint8_t>(name.size()));
            append(definition, name);
        }
        // The long-value columns with their own usage maps.
        for (const ColumnLayout& column : layout_) {
            if (!column.longValues) continue;
            append16(definition, column.number);
            // The pointers go in the order owned pages, then pages with free space, as for the
            // table's own maps.
            append32(definition, mapPointer(2 + 2 * *column.longValues));
            append32(definition, mapPointer(3 + 2 * *column.longValues));
        }
        // Written even when the table has no long-value columns, so that the list has an end in
        // every definition.
        append16(definition, kEndOfColumnList);

        // Taken before the padding, so it covers the header and the appended parts but not the
        // eight zero bytes. The definition has to fit one page; it is not continued on another.
        const std::size_t length = definition.size();
        // Eight zero bytes follow the definition.
        if (length + 8 > format_.pageSize)
            throw std::invalid_argument("the definition of table \"" + table_.name +
                                        "\" is larger than a page");
        put32(definition, 8, static_cast<std::uint32_t>(length));
        // The free space of the page: a definition of 500 bytes leaves 4096 - 500 - 8 = 3588. The
        // size check above keeps this from going below zero.
        if (format_.jet4())
            put16(definition, 2, static_cast<std::uint16_t>(format_.pageSize - length - 8));
        // Fills the page with zeros, which also supplies the eight bytes after the definition.
        definition.resize(format_.pageSize, 0);
        return definition;
    }

    const PageFormat& format_;
    const Table& table_;
    TableKind kind_;
    std::uint32_t firstPage_;
    std::vector<ColumnLayout> layout_;
    RowPages maps_;
    // Indexed by map number: 0 and 1 for the table, then two for each long-value column.
    std::vector<RowPages::Place> mapPlaces_;
    std::vector<LongValues> longValues_;
    std::vector<std::vector<Bytes>> longFields_;  // per long-value column, per row
    std::uint32_t firstDataPage_ = 0;
    RowPages rows_;
};

}  // namespace

// Page 10 sets bit 2 of bitmap byte 1. The bitmap starts at page 0 and covers 1024 pages in Jet 3
// and 512 in Jet 4; a page past that throws. The order of the pages does not matter, a repeated
// one changes nothing, and an empty list gives a map of the same length with no bits set.
Bytes usageMap(const PageFormat& format, const std::vector<std::uint32_t>& pages) {
    Bytes map = {0x00};  // type 0: the bitmap follows
    append32(map, 0);    // the page of the first bit
    Bytes bitmap(format.usageBitmapSize, 0);
    for (const std::uint32_t page : pages) {
        if (page / 8 >= bitmap.size())
            throw std::invalid_argument("page " + std::to_string(page) +
                                        " lies beyond what a usage map covers");
        bitmap[page / 8] |= static_cast<std::uint8_t>(1 << (page % 8));
    }
    append(map, bitmap);
    return map;
}

std::vector<Bytes> tablePages(const PageFormat& format, const Table& table, TableKind kind,
                              std::uint32_t firstPage) {
    return TableWriter(format, table, kind, firstPage).pages();
}

}  // namespace velkaro::jet_writer
