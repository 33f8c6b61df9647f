#include "storage/preset_defs.h"

#include <algorithm>
#include <optional>

#include "base/failure.h"
#include "base/text.h"
#include "common/guard.h"
#include "host/database.h"
#include "storage/project_table.h"

namespace velkaro {

PresetDefTableData PresetDefTable;

PresetDef& PresetDefTableData::operator()(int r) {
    if (r < 1 || r > kRows) throw failures::subscriptOutOfRange();
    return rows_[r - 1];
}

namespace {

constexpr const char* kQueryTable = "PRESET_DEFS";

// A text that cells are compared with, its number (if it is one) worked out once.
struct Comparand {
    explicit Comparand(std::string text) : text(std::move(text)) {
        double value = 0;
        if (parseNumber(this->text, value)) number = value;
    }
    std::string text;
    std::optional<double> number;
};

// A cell compared with a text as the old engine compared them: a numeric cell with a text
// that is a number by value, anything else as text (case counts). An empty cell equals
// nothing.
bool cellEquals(const Variant& cell, const Comparand& comparand) {
    if (cell.isNull()) return false;
    if (cell.type() != VarType::String && cell.isNumeric() && comparand.number)
        return cell.toDouble() == *comparand.number;
    return cell.toString() == comparand.text;
}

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

bool rowMatches(host::Recordset& rows, PresetColumns& columns, const Comparand& Maschinentyp,
                const std::string& Variable, const Comparand& variable) {
    return cellEquals(columns.machine_type.of(rows), Maschinentyp) &&
           (Variable == "alle" || cellEquals(columns.var_name.of(rows), variable));
}

// Fills table row `n` from the current row, field by field: a cell that cannot be converted
// is reported and leaves only its field.
void fillRow(Guard& g, host::Recordset& rows, PresetColumns& columns, int n) {
    g([&] { PresetDefTable(n).Bookmark = rows.bookmark(); });
    g([&] { PresetDefTable(n).abs_max = columns.abs_max.of(rows).toDouble(); });
    g([&] { PresetDefTable(n).abs_min = columns.abs_min.of(rows).toDouble(); });
    g([&] { PresetDefTable(n).offset_or_bitno = columns.offset_or_bitno.of(rows).toInteger(); });
    g([&] { PresetDefTable(n).Max = columns.Max.of(rows).toDouble(); });
    g([&] { PresetDefTable(n).Min = columns.Min.of(rows).toDouble(); });
    g([&] { PresetDefTable(n).Pass = columns.Pass.of(rows).toInteger(); });
    g([&] { PresetDefTable(n).var_name = columns.var_name.of(rows).toString(); });
}

// Stores the six written columns of `def` into its database row; a row is written whole or
// not at all.
void writeRow(host::Recordset& rows, const PresetDef& def) {
    rows.setBookmark(def.Bookmark);
    rows.edit();
    rows.setField("abs_max", def.abs_max);
    rows.setField("abs_min", def.abs_min);
    rows.setField("offset_or_bitno", def.offset_or_bitno);
    rows.setField("Max", def.Max);
    rows.setField("Min", def.Min);
    rows.setField("Pass", def.Pass);
    rows.update();
}

}  // namespace

std::int16_t INI_Datenbank_Einlesen(const std::string& Datenbank, const std::string& Maschinentyp,
                                    const std::string& Variable) {
    Guard g("INI_Datenbank_Einlesen");
    int n = 0;
    ProjectTable table;
    g([&] { table = ProjectTable::open(Datenbank, kQueryTable); });
    PresetColumns columns;
    const Comparand machineType(Maschinentyp), variable(Variable);
    while (table.isOpen() && g.loopTest([&] { return !table.rows().eof(); })) {
        host::Recordset& rows = table.rows();
        if (g.test([&] { return rowMatches(rows, columns, machineType, Variable, variable); })) {
            ++n;
            fillRow(g, rows, columns, n);
        }
        g([&] { rows.moveNext(); });
    }
    // Rows beyond the last one held were reported; Count says what the table really holds.
    PresetDefTable.Count = static_cast<std::int16_t>(std::min(n, PresetDefTableData::kRows));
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

void INI_Datenbank_Schreiben(const std::string& Datenbank, const std::string& Variable) {
    Guard g("INI_Datenbank_Schreiben");
    ProjectTable table;
    g([&] { table = ProjectTable::open(Datenbank, kQueryTable); });
    // Without the transaction (the database locked elsewhere, say) nothing is written.
    if (table.isOpen() && g([&] { table.database().beginTrans(); })) {
        const std::string wanted = upperCase(Variable);
        for (int r = 1; r <= PresetDefTable.Count; ++r) {
            const PresetDef& def = PresetDefTable(r);
            if (Variable == "alle" || upperCase(def.var_name) == wanted)
                g([&] { writeRow(table.rows(), def); });
        }
        g([&] { table.database().commitTrans(); });
    }
    g([&] { table.close(); });
}

void resetPresetDefTable() {
    for (int r = 1; r <= PresetDefTableData::kRows; ++r) PresetDefTable(r) = PresetDef{};
    PresetDefTable.Count = 0;
}

}  // namespace velkaro
