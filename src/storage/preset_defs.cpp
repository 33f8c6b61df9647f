#include "storage/preset_defs.h"

#include <algorithm>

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

// A cell compared with a text as the old engine compared them: a numeric cell with a text
// that is a number by value, anything else as text (case counts). An empty cell equals
// nothing.
bool cellEquals(const Variant& cell, const std::string& text) {
    if (cell.isNull()) return false;
    double number = 0;
    if (cell.type() != VarType::String && cell.isNumeric() && parseNumber(text, number))
        return cell.toDouble() == number;
    return cell.toString() == text;
}

bool rowMatches(host::Recordset& rows, const std::string& Maschinentyp,
                const std::string& Variable) {
    return cellEquals(rows.field("machine_type"), Maschinentyp) &&
           (Variable == "alle" || cellEquals(rows.field("var_name"), Variable));
}

// Fills table row `n` from the current row, field by field: a cell that cannot be converted
// is reported and leaves only its field.
void fillRow(Guard& g, host::Recordset& rows, int n) {
    g([&] { PresetDefTable(n).Bookmark = rows.bookmark(); });
    g([&] { PresetDefTable(n).abs_max = rows.field("abs_max").toDouble(); });
    g([&] { PresetDefTable(n).abs_min = rows.field("abs_min").toDouble(); });
    g([&] { PresetDefTable(n).offset_or_bitno = rows.field("offset_or_bitno").toInteger(); });
    g([&] { PresetDefTable(n).Max = rows.field("Max").toDouble(); });
    g([&] { PresetDefTable(n).Min = rows.field("Min").toDouble(); });
    g([&] { PresetDefTable(n).Pass = rows.field("Pass").toInteger(); });
    g([&] { PresetDefTable(n).var_name = rows.field("var_name").toString(); });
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
    while (table.isOpen() && g.loopTest([&] { return !table.rows().eof(); })) {
        host::Recordset& rows = table.rows();
        if (g.test([&] { return rowMatches(rows, Maschinentyp, Variable); })) {
            ++n;
            fillRow(g, rows, n);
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
