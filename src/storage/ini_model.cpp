// SPDX-License-Identifier: MIT
#include "storage/ini_model.h"

#include <optional>

#include "base/int16.h"
#include "base/text.h"
#include "common/guard.h"
#include "host/platform.h"
#include "storage/ini_format.h"

namespace velkaro {

namespace {

// Component-wide: one ini file at a time for all instances of all controls.
IniModel Ini;

void showMessage(const std::string& text) {
    host::platform().messages().show(text);
}

std::string fullName(const std::string& Datei, bool Projektpfad) {
    return Projektpfad ? host::platform().project().fullPath(Datei) : Datei;
}

// Builds the index of the model as read, the first section of each name kept.
const IniIndex& index() {
    IniIndex& index = Ini.index;
    if (index.built) return index;
    index.sections.reserve(Ini.IniSektionen.size());
    for (std::size_t i = 0; i < Ini.IniSektionen.size(); ++i)
        index.sections.emplace(Ini.IniSektionen[i].Name, static_cast<int>(i) + 1);
    index.built = true;
    return index;
}

// The 1-based number of the first section named `Sektion` (case-insensitive), or 0.
int findSection(const std::string& Sektion) {
    const auto& sections = index().sections;
    const auto found = sections.find(Sektion);
    return found == sections.end() ? 0 : found->second;
}

// The 1-based number of the first entry of section `sectionNumber` named `Eintrag`, or 0.
int findEntry(int sectionNumber, const std::string& Eintrag) {
    const IniSektion& section = Ini.IniSektionen[sectionNumber - 1];
    for (int number = section.ErsterEintrag; number <= section.LetzterEintrag; ++number) {
        const std::string_view name = Ini.IniEintraege[number - 1].Name;
        if (name.size() == Eintrag.size() && equalsIgnoringCase(name, Eintrag)) return number;
    }
    return 0;
}

// `text` kept among the model's texts, for an entry or a section to view.
std::string_view keep(const std::string& text) {
    if (!Ini.setTexts) Ini.setTexts = std::make_shared<std::deque<std::string>>();
    return Ini.setTexts->emplace_back(text);
}

IniEintrag newEntry(const std::string& Eintrag, const std::string& Wert,
                    std::size_t keptLinesBefore) {
    return {keep(Eintrag), keep(Wert), keptLinesBefore};
}

// A new section with its one entry, after everything else in the file.
void appendSection(const std::string& Sektion, const std::string& Eintrag,
                   const std::string& Wert) {
    requireRoom(Ini, 1, 1);
    const std::size_t place = Ini.keptLines.size();
    Ini.IniEintraege.push_back(newEntry(Eintrag, Wert, place));
    const std::int16_t number = Ini.AnzahlEintraege();
    Ini.IniSektionen.push_back({keep(Sektion), number, number, place});
    Ini.index.sections.emplace(Ini.IniSektionen.back().Name, Ini.AnzahlSektionen());
}

// A new entry directly after the last entry line of section `sectionNumber`, before any
// kept line that follows it; the entries and sections after it move up by one number.
void insertEntry(int sectionNumber, const std::string& Eintrag, const std::string& Wert) {
    requireRoom(Ini, 0, 1);
    IniSektion& section = Ini.IniSektionen[sectionNumber - 1];
    const bool empty = section.LetzterEintrag < section.ErsterEintrag;
    const int number = empty ? section.ErsterEintrag : section.LetzterEintrag + 1;
    const std::size_t place = empty ? section.keptLinesBefore
                                    : Ini.IniEintraege[section.LetzterEintrag - 1].keptLinesBefore;
    Ini.IniEintraege.insert(Ini.IniEintraege.begin() + (number - 1),
                            newEntry(Eintrag, Wert, place));
    section.LetzterEintrag = int16(number);
    for (std::size_t later = sectionNumber; later < Ini.IniSektionen.size(); ++later) {
        IniSektion& next = Ini.IniSektionen[later];
        next.ErsterEintrag = int16(next.ErsterEintrag + 1);
        next.LetzterEintrag = int16(next.LetzterEintrag + 1);
    }
}

void setEntry(const std::string& Sektion, const std::string& Eintrag, const std::string& Wert) {
    const int sectionNumber = findSection(Sektion);
    if (sectionNumber == 0) {
        appendSection(Sektion, Eintrag, Wert);
    } else if (const int number = findEntry(sectionNumber, Eintrag)) {
        Ini.IniEintraege[number - 1].Wert = keep(Wert);
    } else {
        insertEntry(sectionNumber, Eintrag, Wert);
    }
}

bool hasIniText(VarType type) {
    switch (type) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Byte:
        case VarType::String:
        case VarType::Boolean:
            return true;
        default:
            return false;
    }
}

// Numbers in decimal with a period and no grouping, whatever the locale; Booleans in
// lower case; every other kind as its plain text.
std::string iniText(const Variant& Wert) {
    if (const bool* b = Wert.get<bool>()) return *b ? "true" : "false";
    return Wert.toString();
}

}  // namespace

std::size_t IniNameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037u;  // FNV-1a over the upper-cased bytes
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        hash *= 1099511628211u;
    }
    return hash;
}

bool IniNameEqual::operator()(std::string_view a, std::string_view b) const {
    return equalsIgnoringCase(a, b);
}

bool OpenIni(const std::string& Datei, bool Projektpfad, bool MitMeldung,
             const std::string& Aufrufer) {
    Guard g("OpenIni");
    Guard lines(Aufrufer);
    if (Ini.IniOffen) return false;

    // The changed mark goes with the model: a missing file must not inherit it from the
    // file held before, or CloseIni would create an empty file that nobody set.
    Ini = IniModel{};
    // Without its full name nothing is opened: reading or later writing some other file in
    // its place would mix two files.
    if (!g([&] { Ini.IniDatei = fullName(Datei, Projektpfad); })) return false;

    std::optional<std::string> bytes;
    if (!lines([&] { bytes = host::platform().files().readFile(Ini.IniDatei); })) return false;
    if (!bytes) {
        if (MitMeldung) g([&] { showMessage("File '" + Ini.IniDatei + "' not found"); });
        Ini.IniOffen = true;
        return false;
    }

    if (!lines([&] { readIniLines(Ini, std::move(*bytes)); })) return false;
    Ini.IniOffen = true;
    return true;
}

bool CloseIni(const std::string& Aufrufer) {
    if (!Ini.IniOffen) return false;
    if (Ini.IniGeaendert) {
        Guard writing(Aufrufer);
        const auto write = [] {
            host::platform().files().replaceFile(Ini.IniDatei, iniFileText(Ini));
        };
        if (!writing(write)) {
            Ini = IniModel{};
            return false;
        }
    }
    Ini.IniOffen = false;
    return true;
}

std::string FindeIniEintrag(const std::string& Sektion, const std::string& Eintrag,
                            bool MitMeldung) {
    Guard g("FindeIniEintrag");
    std::string Wert;
    bool gefunden = false;
    g([&] {
        if (const int sectionNumber = findSection(Sektion)) {
            if (const int number = findEntry(sectionNumber, Eintrag)) {
                Wert = std::string(Ini.IniEintraege[number - 1].Wert);
                gefunden = true;
            }
        }
    });
    if (!gefunden && MitMeldung) {
        g([&] {
            showMessage("Section [" + Sektion + "] or Entry '" + Eintrag + "' in file '" +
                        Ini.IniDatei + "' not found");
        });
    }
    return Wert;
}

std::string InputIniString(const std::string& Sektion, const std::string& Eintrag,
                           bool MitMeldung) {
    Guard g("InputIniString");
    std::string Wert;
    g([&] { Wert = FindeIniEintrag(Sektion, Eintrag, MitMeldung); });
    return Wert;
}

bool InputIniBoolean(const std::string& Sektion, const std::string& Eintrag, bool MitMeldung) {
    Guard g("InputIniBoolean");
    bool Wert = false;
    g([&] { Wert = upperCase(FindeIniEintrag(Sektion, Eintrag, MitMeldung)) == "TRUE"; });
    return Wert;
}

void OutputIni(const Variant& Wert, const std::string& Sektion, const std::string& Eintrag) {
    Guard g("OutputIni");
    std::string Text;
    if (!hasIniText(Wert.type())) {
        g([&] {
            showMessage("Ini Save:  wrong data type  " +
                        std::to_string(static_cast<int>(Wert.type())));
        });
    }
    g([&] { Text = trimBlanks(iniText(Wert)); });
    g([&] { setEntry(Sektion, Eintrag, Text); });
    Ini.IniGeaendert = true;
}

bool LoadIniBoolean(const std::string& Sektion, const std::string& Eintrag,
                    const std::string& Datei, bool Projektpfad, bool MitMeldung) {
    Guard g("LoadIniBoolean");
    std::string s;
    g([&] {
        s = upperCase(host::platform().profiles().getPrivateProfileString(
            Sektion, Eintrag, " ", 255, fullName(Datei, Projektpfad)));
    });
    if (MitMeldung && s != "FALSE" && s != "TRUE") {
        g([&] {
            showMessage("File '" + Datei + "' or Section [" + Sektion + "] or Entry '" + Eintrag +
                        "' not found");
        });
    }
    return s == "TRUE";
}

const IniModel& iniModel() {
    return Ini;
}

void resetIniModel() {
    Ini = IniModel{};
}

}  // namespace velkaro
