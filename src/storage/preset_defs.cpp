// SPDX-License-Identifier: MIT
#include "storage/preset_defs.h"

#include "base/failure.h"
#include "base/text.h"
#include "common/guard.h"
#include "host/database.h"
#include "storage/preset_rows_read.h"
#include "storage/project_table.h"

namespace velkaro {

PresetDefTableData PresetDefTable;

PresetDef& PresetDefTableData::operator()(int r) {
    if (r < 1 || r > kRows) throw failures::subscriptOutOfRange();
    return rows_[r - 1];
}

namespace {

constexpr const char* kQueryTable = "PRESET_DEFS";

// A column of the query, found by name when it is first read and by number afterwards. A
// column that the table lacks fails each time it is read, as a lookup by name does.
class Column {
  public:
    explicit Column(const char* name) : name_(name) {}
    Variant of(host::Recordset& rows) {
        if (index_ < 0) index_ = rows.columnIndex(name_);
        return rows.field(index_);
    }

  private:
    const char* name_;
    int index_ = -1;
};

// The columns that the load reads, each found once.
struct PresetColumns {
    Column machine_type{"machine_type"}, var_name{"var_name"}, abs_max{"abs_max"},
        abs_min{"abs_min"}, offset_or_bitno{"offset_or_bitno"}, Max{"Max"}, Min{"Min"},
        Pass{"Pass"};
};

// Reads one cell into its field: a cell that cannot be converted is reported and leaves
// only its field. The cell is kept as stored, for the write-back's check of the row.
template <class Convert>
void readCell(Guard& g, host::Recordset& rows, Column& column, Variant& stored, Convert&& convert) {
    g([&] {
        stored = column.of(rows);
        convert(stored);
    });
}

// Fills table row `n` from the current row, field by field, and notes what it read.
void fillRow(Guard& g, host::Recordset& rows, PresetColumns& columns, int n) {
    PresetDef& def = PresetDefTable(n);
    PresetRowRead& read =
        PresetRowsRead.emplace_back(PresetRowRead{{}, {}, {}, WrittenFields(def)});
    g([&] { read.bookmark = def.Bookmark = rows.bookmark(); });
    readCell(g, rows, columns.abs_max, read.cells[0],
             [&](const Variant& v) { def.abs_max = v.toDouble(); });
    readCell(g, rows, columns.abs_min, read.cells[1],
             [&](const Variant& v) { def.abs_min = v.toDouble(); });
    readCell(g, rows, columns.offset_or_bitno, read.cells[2],
             [&](const Variant& v) { def.offset_or_bitno = v.toInteger(); });
    readCell(g, rows, columns.Max, read.cells[3],
             [&](const Variant& v) { def.Max = v.toDouble(); });
    readCell(g, rows, columns.Min, read.cells[4],
             [&](const Variant& v) { def.Min = v.toDouble(); });
    readCell(g, rows, columns.Pass, read.cells[5],
             [&](const Variant& v) { def.Pass = v.toInteger(); });
    readCell(g, rows, columns.var_name, read.key[1],
             [&](const Variant& v) { def.var_name = v.toString(); });
    g([&] { read.key[0] = columns.machine_type.of(rows); });
    read.fields = WrittenFields(def);
}

Failure tableFull() {
    return Failure(9, "Subscript out of range: the PresetDefTable holds " +
                          std::to_string(PresetDefTableData::kRows) +
                          " definitions; the further rows are not loaded");
}

}  // namespace

std::vector<PresetRowRead> PresetRowsRead;

PresetRowRead* presetRowRead(int r, const PresetDef& def) {
    if (r >= 1 && r <= static_cast<int>(PresetRowsRead.size()) &&
        PresetRowsRead[r - 1].bookmark == def.Bookmark)
        return &PresetRowsRead[r - 1];
    for (PresetRowRead& read : PresetRowsRead) {
        if (read.bookmark == def.Bookmark) return &read;
    }
    return nullptr;
}

std::int16_t INI_Datenbank_Einlesen(const std::string& Datenbank, const std::string& Maschinentyp,
                                    const std::string& Variable) {
    Guard g("INI_Datenbank_Einlesen");
    int n = 0;
    PresetRowsRead.clear();
    // The database picks the rows: those of the machine type, and of the variable unless
    // it is "alle".
    Equalities wanted = {{"machine_type", Maschinentyp}};
    if (Variable != "alle") wanted.emplace_back("var_name", Variable);
    ProjectTable table;
    g([&] { table = ProjectTable::open(Datenbank, kQueryTable, wanted); });
    PresetColumns columns;
    while (table.isOpen() && g.loopTest([&] { return !table.rows().eof(); })) {
        // What lies beyond the table's capacity is reported once, not cell by cell.
        if (n == PresetDefTableData::kRows) {
            g.report(tableFull());
            break;
        }
        ++n;
        fillRow(g, table.rows(), columns, n);
        g([&] { table.rows().moveNext(); });
    }
    PresetDefTable.Count = static_cast<std::int16_t>(n);
    g([&] { table.close(); });
    return PresetDefTable.Count;
}

std::int16_t INI_Daten_Lesen(const std::string& Variable, std::int16_t Offset) {
    Guard g("INI_Daten_Lesen");
    std::int16_t result = -1;
    const std::string wanted = upperCase(Variable);
    for (int r = 1; r <= PresetDefTable.Count; ++r) {
        g([&] {
            const PresetDef& def = PresetDefTable(r);
            if (upperCase(def.var_name) == wanted && def.offset_or_bitno == Offset)
                result = static_cast<std::int16_t>(r);
        });
    }
    return result;
}

void resetPresetDefTable() {
    for (int r = 1; r <= PresetDefTableData::kRows; ++r) PresetDefTable(r) = PresetDef{};
    PresetDefTable.Count = 0;
    PresetRowsRead.clear();
}

}  // namespace velkaro
