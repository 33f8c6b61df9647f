/*
 * Looks up state by a textual path and returns it as text. parseFieldPath() splits the path into
 * name, index and member; the function for the object at hand then builds a table from names to
 * readers, and read() runs the one that matches. The readers refer to the live fields instead of
 * copying them, so a table is built for each lookup and must not outlive the object. A path that
 * fits no field gives nothing, while an index outside an array or table throws std::out_of_range,
 * so that a caller can tell the two apart.
 */
#include "app/state_fields.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "app/script_values.h"
#include "base/failure.h"
#include "common/access_protection.h"
#include "common/err_message.h"
#include "common/scaling.h"
#include "storage/ini_model.h"
#include "storage/language_catalogue.h"
#include "storage/preset_defs.h"

namespace velkaro::app {

namespace {

using Reader = std::function<std::optional<std::string>(const FieldPath&)>;

// The type of the field picks the overload, and it should match exactly: an int would be ambiguous
// between these, and a string literal would be taken as a bool and print "true".
std::string text(bool v) {
    return v ? "true" : "false";
}
std::string text(std::int16_t v) {
    return std::to_string(v);
}
std::string text(float v) {
    return formatNumber(v);
}
std::string text(const std::string& v) {
    return v;
}

// A plain field: no index, no member.
template <class T>
Reader scalar(const T& field) {
    // Refers to the field itself, not to the parameter, so it stays valid after scalar() returns
    // for as long as the object lives. A path such as OcxName(1) or OcxName.X gives nothing
    // instead of ignoring the surplus part.
    return [&field](const FieldPath& p) -> std::optional<std::string> {
        if (p.index || !p.member.empty()) return std::nullopt;
        return text(field);
    };
}

// Kept apart from scalar() because a colour is written by formatColour() and has no text()
// overload.
Reader colour(const Colour& field) {
    return [&field](const FieldPath& p) -> std::optional<std::string> {
        if (p.index || !p.member.empty()) return std::nullopt;
        return formatColour(field);
    };
}

// An array field read as Name(i), or Name(i).Member through `member`.
template <class Array, class Element>
Reader array(const Array& field, int first, int last,
             std::function<std::optional<std::string>(const Element&, const std::string&)> member) {
    // Both bounds are inclusive, and the index goes to the array as it stands, without subtracting
    // `first`. The bounds must therefore be ones that the array itself can be indexed with.
    // ItemDefs(21) throws "index 21 outside 1..20", while ItemDefs without an index gives nothing.
    return [&field, first, last, member](const FieldPath& p) -> std::optional<std::string> {
        if (!p.index) return std::nullopt;
        if (*p.index < first || *p.index > last)
            throw std::out_of_range("index " + std::to_string(*p.index) + " outside " +
                                    std::to_string(first) + ".." + std::to_string(last));
        return member(field[*p.index], p.member);
    };
}

// For elements that have no members: Schnellwahl(2) gives the number, Schnellwahl(2).X nothing.
template <class T>
std::optional<std::string> whole(const T& value, const std::string& member) {
    if (!member.empty()) return std::nullopt;
    return text(value);
}

// presetDefField() reports by a Failure, which here means that there is no such field; the index
// was already checked by array().
std::optional<std::string> presetDefMember(const PresetDef& d, const std::string& m) {
    try {
        return printed(presetDefField(d, m));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// An entry has no text of its own: Tastenbelegung(3) without a member matches neither name and
// gives nothing.
std::optional<std::string> tastenEintragMember(const TastenEintrag& e, const std::string& m) {
    if (m == "BildDatei") return e.BildDatei;
    if (m == "Belegt") return text(e.Belegt);
    return std::nullopt;
}

// A component-wide table: Name.Count, or Name(i).Field through `field`.
Reader table(const std::int16_t& count, Variant (*field)(int, const std::string&)) {
    // Without an index only Count is known. The table checks its own index, so the Failure
    // numbered 9 is passed on as std::out_of_range, in line with array(); any other Failure means
    // that there is no such field.
    return [&count, field](const FieldPath& p) -> std::optional<std::string> {
        if (!p.index) {
            if (p.member != "Count") return std::nullopt;
            return text(count);
        }
        try {
            return printed(field(*p.index, p.member));
        } catch (const Failure& failure) {
            if (failure.number == 9) throw std::out_of_range("index " + std::to_string(*p.index));
            return std::nullopt;
        }
    };
}

// Names are matched exactly, upper and lower case included.
std::optional<std::string> read(const std::map<std::string, Reader>& fields, const FieldPath& p) {
    auto it = fields.find(p.name);
    if (it == fields.end()) return std::nullopt;
    return it->second(p);
}

}  // namespace

// "Tastenbelegung(3).BildDatei" gives the name Tastenbelegung, the index 3 and the member
// BildDatei; index and member may each be left out. Only the form is checked here, not whether
// such a field exists.
std::optional<FieldPath> parseFieldPath(const std::string& t) {
    FieldPath p;
    std::size_t i = 0;
    while (i < t.size() && t[i] != '(' && t[i] != '.') p.name += t[i++];
    if (p.name.empty()) return std::nullopt;
    if (i < t.size() && t[i] == '(') {
        const std::size_t close = t.find(')', i);
        if (close == std::string::npos) return std::nullopt;
        try {
            std::size_t used = 0;
            // In "Tastenbelegung(3)" i is 14 and close is 16, so one character is converted.
            // std::stoi throws for "()" and for a number too large, and `used` catches "(3x)". A
            // negative index passes here and is refused later by the bounds.
            p.index = std::stoi(t.substr(i + 1, close - i - 1), &used);
            if (used != close - i - 1) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        i = close + 1;
    }
    if (i < t.size()) {
        // After the name or the index only a "." with something behind it may follow, so "A(1)x"
        // and "A." are refused. The member is all the rest, further dots included.
        if (t[i] != '.' || i + 1 == t.size()) return std::nullopt;
        p.member = t.substr(i + 1);
    }
    return p;
}

std::optional<std::string> velkaroField(const Velkaro& v, const FieldPath& p) {
    using Item = PresetDef;
    // The bounds given here have to follow the declared size of each array, as nothing else guards
    // the access.
    const std::map<std::string, Reader> fields = {
        {"OcxName", scalar(v.OcxName)},
        {"AktuelleMaschine", scalar(v.AktuelleMaschine)},
        {"PasswortStufe", scalar(v.PasswortStufe)},
        {"LinienDisplay", scalar(v.LinienDisplay)},
        {"UhrzeitEingabe", scalar(v.UhrzeitEingabe)},
        {"ItemDefs", array<decltype(v.ItemDefs), Item>(v.ItemDefs, 1, 20, presetDefMember)},
        {"Tastenbelegung", array<decltype(v.Tastenbelegung), TastenEintrag>(v.Tastenbelegung, 1, 10,
                                                                            tastenEintragMember)},
        {"TastenFarbe",
         array<decltype(v.TastenFarbe), Colour>(
             v.TastenFarbe, 1, 11,
             [](const Colour& c, const std::string& m) -> std::optional<std::string> {
                 if (!m.empty()) return std::nullopt;
                 return formatColour(c);
             })},
        {"Schnellwahl",
         array<decltype(v.Schnellwahl), std::int16_t>(v.Schnellwahl, 1, 4, whole<std::int16_t>)},
        {"AnzeigeSprache", scalar(v.AnzeigeSprache)},
        {"HeaderSprache", scalar(v.HeaderSprache)},
        {"DatumFormat", scalar(v.DatumFormat)},
        {"Hintergrund", scalar(v.Hintergrund)},
        {"LinienGruppe", scalar(v.LinienGruppe)},
        {"SprungFehler", scalar(v.SprungFehler)},
        {"SprungWarnung", scalar(v.SprungWarnung)},
        {"Geaendert", scalar(v.Geaendert)},
        {"EngineeringModus", scalar(v.EngineeringModus)},
        {"EingabeOffen", scalar(v.EingabeOffen)},
        {"DefinitionIndex", scalar(v.DefinitionIndex)},
        {"DatumZeitEingabe", scalar(v.DatumZeitEingabe)},
        {"DatumZeitGeaendert", scalar(v.DatumZeitGeaendert)},
    };
    return read(fields, p);
}

std::optional<std::string> flagField(const Flag& f, const FieldPath& p) {
    const std::map<std::string, Reader> fields = {
        {"Farbe", colour(f.Farbe)},
        {"Spalten", scalar(f.Spalten)},
        {"Phase", scalar(f.Phase)},
        {"Intervall", scalar(f.Intervall)},
    };
    return read(fields, p);
}

std::optional<std::string> selectionField(const Selection& s, const FieldPath& p) {
    const std::map<std::string, Reader> fields = {
        {"Gestartet", scalar(s.Gestartet)},
        {"Start", scalar(s.Gestartet)},
        {"Fahnen", array<decltype(s.Fahnen), std::int16_t>(s.Fahnen, 1, 4, whole<std::int16_t>)},
        {"SprIndex", scalar(s.SprIndex)},
        {"EngineeringAktiv", scalar(s.EngineeringAktiv)},
        {"WartetAufAuswahl", scalar(s.WartetAufAuswahl)},
    };
    return read(fields, p);
}

std::optional<std::string> flagSelectionField(const FlagSelection& f, const FieldPath& p) {
    // FahnenListe counts from 0, unlike the other arrays read here, which start at 1; its last
    // index is therefore one less than kListSize.
    const std::map<std::string, Reader> fields = {
        {"Gestartet", scalar(f.Gestartet)},
        {"AlteFahne", scalar(f.AlteFahne)},
        {"Nummer", scalar(f.Nummer)},
        {"Anzahl", scalar(f.Anzahl)},
        {"Auswahl", scalar(f.Auswahl)},
        {"Erste", scalar(f.Erste)},
        {"FahnenListe", array<decltype(f.FahnenListe), std::int16_t>(
                            f.FahnenListe, 0, FlagSelection::kListSize - 1, whole<std::int16_t>)},
    };
    return read(fields, p);
}

std::optional<std::string> componentField(const FieldPath& p) {
    const ScaleState& s = Skalierung();
    const IniModel& ini = iniModel();
    // These results are kept in locals because scalar() stores a reference. Passed directly, they
    // would be temporaries that are gone once the table is built, before read() uses them.
    const std::int16_t anzahlSektionen = ini.AnzahlSektionen();
    const std::int16_t anzahlEintraege = ini.AnzahlEintraege();
    const bool fehlerMelder = FehlerMelderVorhanden();
    const std::map<std::string, Reader> fields = {
        {"Aufloesung", scalar(s.Aufloesung)},
        {"AufloesungText", scalar(s.AufloesungText)},
        {"FaktorX", scalar(s.FaktorX)},
        {"FaktorY", scalar(s.FaktorY)},
        {"TwipsProPixelX", scalar(s.TwipsProPixelX)},
        {"TwipsProPixelY", scalar(s.TwipsProPixelY)},
        {"Arabisch", scalar(s.Arabisch)},
        {"ZugriffsschutzAktiv", scalar(ZugriffsschutzAktiv)},
        {"LanguageCatalogue", table(LanguageCatalogue.Count, languageField)},
        {"PresetDefTable", table(PresetDefTable.Count, presetDefField)},
        {"IniDatei", scalar(ini.IniDatei)},
        {"IniOffen", scalar(ini.IniOffen)},
        {"IniGeaendert", scalar(ini.IniGeaendert)},
        {"AnzahlSektionen", scalar(anzahlSektionen)},
        {"AnzahlEintraege", scalar(anzahlEintraege)},
        {"FehlerMelder", scalar(fehlerMelder)},
    };
    return read(fields, p);
}

}  // namespace velkaro::app
