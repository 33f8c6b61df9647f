// SPDX-License-Identifier: MIT
#include "jet2sqlite/jet_database.h"

// glib first: mdbtools.h includes it inside extern "C", where its C++ parts do not compile.
#include <glib.h>
extern "C" {
#include <mdbtools.h>
}

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "jet2sqlite/conversion_error.h"
#include "jet2sqlite/jet_date.h"

namespace velkaro::jet2sqlite {

namespace {

// Bytes 0 to 19 of every Jet file: a page-type word, then the engine's name.
constexpr std::array<std::string_view, 2> kSignatures = {
    std::string_view("\x00\x01\x00\x00Standard Jet DB\x00", 20),
    std::string_view("\x00\x01\x00\x00Standard ACE DB\x00", 20),
};

// Memo and OLE values begin with a 12-byte header whose first word holds the value's length
// in bytes below two flag bits.
constexpr std::uint32_t kLongValueLengthMask = 0x3fffffff;

std::string inQuotes(const std::string& name) {
    return "\"" + name + "\"";
}

// A file that cannot be opened throws, so the operator sees the system's reason; false is left for
// a file that opens but does not begin like a Jet database.
bool hasJetSignature(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConversionError(file.string() + ": cannot open: " + std::strerror(errno));
    std::array<char, 20> head{};
    in.read(head.data(), head.size());
    // The view covers just the bytes read, so a file of 7 bytes gives a 7-byte view that equals no
    // 20-byte signature. The zero bytes inside the signatures take part in the comparison.
    const std::string_view read(head.data(), static_cast<std::size_t>(in.gcount()));
    for (const std::string_view signature : kSignatures)
        if (read == signature) return true;
    return false;
}

// Both userTables() and Impl::userTable() filter through this, so a table that is not listed
// cannot be opened by its name either. The const_cast is there because the C function takes a
// non-const pointer.
bool isSystemTable(const MdbCatalogEntry& entry) {
    return !mdb_is_user_table(const_cast<MdbCatalogEntry*>(&entry)) ||
           g_ascii_strncasecmp(entry.object_name, "MSys", 4) == 0;
}

// Decides the declared type of a column; JetTable::Impl::cell decodes the values with a switch of
// its own. A Jet type added here needs a case there too, or its first non-null value throws. With
// nullopt, openTable refuses the table.
std::optional<SqlType> sqlTypeOf(int jetType) {
    switch (jetType) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            return SqlType::Integer;
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_MONEY:
        case MDB_NUMERIC:
            return SqlType::Real;
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
        case MDB_DATETIME:
            return SqlType::Text;
        case MDB_BINARY:
        case MDB_OLE:
            return SqlType::Blob;
        default:
            return std::nullopt;
    }
}

// Takes ownership of a string that mdbtools allocated with glib.
std::string adoptGlibString(char* text) {
    // A null result becomes "", which is how a memo that could not be read reaches the length
    // check in cell().
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The real nearest to decimal text such as "-12.3400"; nothing for other text.
std::optional<double> decimalValue(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12.5" gives 12.5, while "12.5x" and "" give nothing.
    // from_chars ignores the locale, so the decimal separator is a point everywhere.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Currency holds ten-thousandths in a 64-bit integer; the real is the one nearest to the
// exact decimal amount.
double currencyValue(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // The magnitude is formed in unsigned arithmetic because the lowest 64-bit value has no
    // positive counterpart, and negating it as signed would overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    const std::string fraction = std::to_string(magnitude % 10000);
    // The fraction is padded to four digits, or 5 would read as 0.5: 5 gives "0.0005" and -12345
    // gives "-1.2345". The text built here is a plain decimal number, so the optional is
    // dereferenced without a test.
    return *decimalValue((negative ? "-" : "") + std::to_string(magnitude / 10000) + "." +
                         std::string(4 - fraction.size(), '0') + fraction);
}

std::uint32_t longValueLength(const unsigned char* value, int size) {
    // A field too short for the header counts as length 0, so that no bytes beyond the field are
    // read as a length.
    if (size < MDB_MEMO_OVERHEAD) return 0;
    // The mask drops the two flag bits: a first word of 0x80000010 gives a length of 16.
    return static_cast<std::uint32_t>(mdb_get_int32(const_cast<unsigned char*>(value), 0)) &
           kLongValueLengthMask;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// JetTable

struct JetTable::Impl {
    // Borrowed from the JetDatabase that opened the table, which closes it; a JetTable must
    // therefore not be used after its database is gone.
    MdbHandle* mdb = nullptr;
    // Owned here and freed by the destructor, also when openTable throws halfway.
    MdbTableDef* table = nullptr;
    std::string file;
    std::string name;
    // In the order of the table's definition, so that a field's colnum is also its index here and
    // in the cells of a row.
    std::vector<Column> columns;
    // mdbtools copies the header of an OLE value into a bound buffer and reads the value's
    // pages through it; one buffer, larger than a page, per OLE column.
    std::vector<std::vector<char>> oleBuffers;
    // Working space for decodeCurrentRow, one entry per column, reused for each row.
    std::vector<MdbField> fields;
    // Counts from 1 while a row is decoded, so error messages can name the row; at the end of the
    // table it is compared with the row count of the definition.
    std::uint32_t rowsRead = 0;

    ~Impl() {
        if (table) mdb_free_tabledef(table);
    }

    std::string whereTable() const { return file + ": table " + inQuotes(name); }
    std::string whereRow() const { return whereTable() + ", row " + std::to_string(rowsRead); }
    std::string where(const MdbColumn& column) const {
        return whereRow() + ", column " + inQuotes(column.name);
    }

    // `size` is what the field takes up in the row, `byteLength` the length of the whole value.
    // They differ for a memo, whose header may point to text stored outside the row, so the buffer
    // is sized by `byteLength`: 10 bytes give room for 46.
    std::string text(MdbColumn& column, int start, int size, std::uint32_t byteLength) {
        // Each stored byte becomes at most three bytes of UTF-8; a buffer that size never
        // truncates the value.
        mdb_set_bind_size(mdb, 3 * static_cast<std::size_t>(byteLength) + 16);
        return adoptGlibString(mdb_col_to_string(mdb, mdb->pg_buf, start, column.col_type, size));
    }

    // Depends on the buffer that openTable bound to the column and on the header mdb_fetch_row put
    // there for the current row. The bytes come from malloc, hence free and not g_free. A length
    // other than the declared one means that part of the value is missing, and throws.
    Blob ole(MdbColumn& column, std::uint32_t declaredLength) {
        std::size_t size = 0;
        void* bytes = mdb_ole_read_full(mdb, &column, &size);
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        Blob blob(first, first + size);
        std::free(bytes);
        if (blob.size() != declaredLength)
            throw ConversionError(where(column) + ": read " + std::to_string(blob.size()) +
                                  " of the " + std::to_string(declaredLength) +
                                  " bytes of the OLE value; the file is damaged");
        return blob;
    }

    Cell cell(MdbColumn& column, const MdbField& field) {
        unsigned char* page = mdb->pg_buf;
        const int start = field.start;
        const int size = field.siz;
        // This must come before the null test: a Jet boolean is stored in the null flag itself, so
        // a set flag means false (0) and a clear one true (-1, Jet's own value). A boolean column
        // thus gives no NULL.
        if (column.col_type == MDB_BOOL) return std::int64_t{field.is_null ? 0 : -1};
        if (field.is_null) return std::monostate{};
        switch (column.col_type) {
            case MDB_BYTE:
                return std::int64_t{mdb_get_byte(page, start)};
            case MDB_INT:
                // The cast to 16 bits restores the sign: the stored bytes 0xfffe become -2, not
                // 65534.
                return std::int64_t{static_cast<std::int16_t>(mdb_get_int16(page, start))};
            case MDB_LONGINT:
                return std::int64_t{static_cast<std::int32_t>(mdb_get_int32(page, start))};
            case MDB_FLOAT:
                return double{mdb_get_single(page, start)};
            case MDB_DOUBLE:
                return mdb_get_double(page, start);
            case MDB_MONEY: {
                std::int64_t raw = 0;
                // Copied byte by byte because the value may lie at any offset of the page, where a
                // 64-bit read could be misaligned; the bytes are little-endian on every host.
                std::memcpy(&raw, page + start, sizeof raw);
                return currencyValue(GINT64_FROM_LE(raw));
            }
            case MDB_NUMERIC: {
                const std::string text = adoptGlibString(
                    mdb_numeric_to_string(mdb, start, column.col_scale, column.col_prec));
                if (const auto value = decimalValue(text)) return *value;
                throw ConversionError(where(column) + ": unreadable Numeric value \"" + text +
                                      "\"");
            }
            case MDB_DATETIME: {
                const double days = mdb_get_double(page, start);
                if (auto text = jetDateText(days)) return *text;
                // The raw day count is passed on instead of a NULL, so that the caller can report
                // the value and count it.
                return UnreadableDate{days};
            }
            case MDB_TEXT:
                return text(column, start, size, static_cast<std::uint32_t>(size));
            case MDB_MEMO: {
                const std::uint32_t length = longValueLength(page + start, size);
                std::string value = text(column, start, size, length);
                // An empty memo has length 0 and stays "". Empty text for a value with a declared
                // length means that mdbtools failed to read it, which would otherwise pass for an
                // empty memo.
                if (length > 0 && value.empty())
                    throw ConversionError(where(column) +
                                          ": the memo value cannot be read; the file is damaged");
                return value;
            }
            case MDB_REPID:
                return adoptGlibString(mdb_uuid_to_string(page, start));
            case MDB_BINARY:
                return Blob(page + start, page + start + size);
            case MDB_OLE:
                return ole(column, longValueLength(page + start, size));
        }
        // Not reached for the types sqlTypeOf accepts, as each has a case above; it catches the
        // two switches drifting apart.
        throw ConversionError(where(column) + ": unknown column type");
    }

    void decodeCurrentRow(std::vector<Cell>& cells) {
        // mdb_fetch_row leaves the row's page in pg_buf and its row number one behind
        // cur_row. Splitting the row again gives each field's null flag, which the bound
        // values lose for empty texts.
        int start = 0;
        std::size_t size = 0;
        // The mask keeps the low 13 bits of the row's start, its offset within the page: 0x4123
        // becomes 0x0123.
        if (mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(table, start & 0x1fff, size, fields.data()) < 0)
            throw ConversionError(whereRow() + ": the row cannot be decoded; the file is damaged");
        // Clears what the previous row left in the caller's vector; each field is then stored
        // under its own column number, not by its position in `fields`.
        cells.assign(columns.size(), std::monostate{});
        for (const MdbField& field : fields) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, field.colnum));
            cells[static_cast<std::size_t>(field.colnum)] = cell(*column, field);
        }
    }
};

// The constructor, move and destructor are defined here because unique_ptr can delete an Impl only
// where the type is complete, and the header does not show it.
JetTable::JetTable(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JetTable::JetTable(JetTable&&) noexcept = default;
JetTable::~JetTable() = default;

const std::string& JetTable::name() const {
    return impl_->name;
}
const std::vector<Column>& JetTable::columns() const {
    return impl_->columns;
}

bool JetTable::next(std::vector<Cell>& cells) {
    if (!mdb_fetch_row(impl_->table)) {
        // mdbtools ends a table silently where it cannot read a page; the row count of the
        // table's definition tells the end from a damaged file.
        if (impl_->rowsRead != impl_->table->num_rows)
            throw ConversionError(
                impl_->whereTable() + ": only " + std::to_string(impl_->rowsRead) + " of its " +
                std::to_string(impl_->table->num_rows) + " rows can be read; the file is damaged");
        return false;
    }
    // Counted before the decoding, so an error in the first row names row 1.
    ++impl_->rowsRead;
    impl_->decodeCurrentRow(cells);
    return true;
}

// ---------------------------------------------------------------------------------------
// JetDatabase

struct JetDatabase::Impl {
    std::string file;
    MdbHandle* mdb = nullptr;
    ~Impl() {
        if (mdb) mdb_close(mdb);
    }

    // Compares names exactly, with case, and returns the first match or null. The entry belongs to
    // the catalogue of the handle and lives as long as that does.
    const MdbCatalogEntry* userTable(const std::string& name) const {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && !isSystemTable(*entry) &&
                name == entry->object_name)
                return entry;
        }
        return nullptr;
    }
};

JetDatabase::JetDatabase(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    // Stored first, since the error messages here and in the tables opened later begin with the
    // file's name.
    const std::string& fileName = impl_->file = file.string();
    if (!hasJetSignature(file)) throw ConversionError(fileName + ": not a Microsoft Jet database");
    // From here on Impl owns the handle, so the checks below can throw and it is still closed.
    impl_->mdb = mdb_open(fileName.c_str(), MDB_NOFLAGS);
    if (!impl_->mdb) throw ConversionError(fileName + ": cannot open the Jet database");
    // mdbtools loops without end over a file cut off within a page.
    std::error_code error;
    const auto length = std::filesystem::file_size(file, error);
    // The page size is known only once mdbtools has opened the file, but the check must precede
    // the first longer read, that of the catalogue. With pages of 4096 bytes, a length of 8192
    // passes and 10000 is refused.
    if (error || length % static_cast<std::uintmax_t>(impl_->mdb->fmt->pg_size) != 0)
        throw ConversionError(fileName +
                              ": damaged Jet database (its length is no whole "
                              "number of pages)");
    if (!mdb_read_catalog(impl_->mdb, MDB_TABLE))
        throw ConversionError(fileName + ": damaged Jet database (its catalogue cannot be read)");
}

JetDatabase::~JetDatabase() = default;

std::vector<std::string> JetDatabase::userTables() const {
    std::vector<std::string> names;
    for (unsigned i = 0; i < impl_->mdb->num_catalog; ++i) {
        const auto* entry =
            static_cast<MdbCatalogEntry*>(g_ptr_array_index(impl_->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !isSystemTable(*entry))
            names.emplace_back(entry->object_name);
    }
    return names;
}

JetTable JetDatabase::openTable(const std::string& name) {
    const MdbCatalogEntry* entry = impl_->userTable(name);
    // Created and named before the checks, because whereTable() supplies the text of their
    // messages.
    auto table = std::make_unique<JetTable::Impl>();
    table->mdb = impl_->mdb;
    table->file = impl_->file;
    table->name = name;
    if (!entry) throw ConversionError(table->whereTable() + ": no such user table");
    table->table = mdb_read_table(const_cast<MdbCatalogEntry*>(entry));
    if (!table->table || !mdb_read_columns(table->table))
        throw ConversionError(table->whereTable() + ": its definition cannot be read");
    MdbTableDef& def = *table->table;
    table->oleBuffers.resize(def.num_cols);
    for (unsigned i = 0; i < def.num_cols; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def.columns, i));
        const auto type = sqlTypeOf(column->col_type);
        // One unsupported column refuses the whole table, rather than leaving the column out of
        // the output unnoticed.
        if (!type)
            throw ConversionError(table->whereTable() + ", column " + inQuotes(column->name) +
                                  ": Jet column type " + std::to_string(column->col_type) +
                                  " is not supported");
        table->columns.push_back({column->name, *type});
        if (column->col_type == MDB_OLE) {
            table->oleBuffers[i].resize(MDB_BIND_SIZE);
            // mdbtools counts columns from 1 here and keeps the raw pointer, so the buffer must
            // not be resized afterwards. Moving the JetTable is harmless: it moves the pointer to
            // Impl, not the buffers.
            mdb_bind_column(&def, static_cast<int>(i) + 1, table->oleBuffers[i].data(), nullptr);
        }
    }
    table->fields.resize(def.num_cols);
    // Sets the reading position before the first row, where next() begins.
    mdb_rewind_table(&def);
    return JetTable(std::move(table));
}

}  // namespace velkaro::jet2sqlite
