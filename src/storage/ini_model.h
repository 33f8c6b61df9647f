// SPDX-License-Identifier: MIT
#pragma once
// The component-wide ini model: one ini file at a time is loaded into memory by OpenIni,
// answered from and changed in memory, and written back whole by CloseIni.
//
// Files are in the panel's ANSI code page. Names and values pass through as bytes and are
// never re-encoded; lookups compare names upper-cased byte-wise, ASCII letters only (bytes
// of 0x80 and above match only themselves).
//
// Every routine reports its failures through its own guard and never throws. Callers open,
// read or set, and close in this order.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/registration.h"
#include "base/variant.h"

namespace velkaro {

inline constexpr int kMaxIniSektionen = 1000;
inline constexpr int kMaxIniEintraege = 10000;

// A section: "[" Name "]" in the file.
struct IniSektion {
    // As written between the brackets, blanks included; it views the model's texts as an
    // entry's Name does.
    std::string_view Name;
    // 1-based numbers into IniEintraege of its first and last entry; a section without
    // entries has LetzterEintrag < ErsterEintrag.
    std::int16_t ErsterEintrag = 0;
    std::int16_t LetzterEintrag = 0;
    // How many of the kept lines stand before this section's line in the file.
    std::size_t keptLinesBefore = 0;
};

// An entry: Name "=" Wert in the file.
struct IniEintrag {
    // The text before the first "=", not trimmed. Name and Wert view the model's texts
    // (IniModel::fileBytes or IniModel::setTexts), so that reading a file copies neither.
    std::string_view Name;
    // The text after the first "="; trimmed of blanks when set by OutputIni.
    std::string_view Wert;
    // How many of the kept lines stand before this entry's line in the file.
    std::size_t keptLinesBefore = 0;
};

// Section names hashed and compared as lookups compare them: without regard to the case of
// ASCII letters.
struct IniNameHash {
    std::size_t operator()(std::string_view name) const;
};
struct IniNameEqual {
    bool operator()(std::string_view a, std::string_view b) const;
};

// The model's index of sections by name (the first section of each name), built when first
// asked and kept true by every change; its keys view the sections' names. Entries are found
// within their section, whose few entries are compared in order.
struct IniIndex {
    bool built = false;
    std::unordered_map<std::string_view, int, IniNameHash, IniNameEqual> sections;
};

struct IniModel {
    VELKARO_NAMES(IniModel);
    std::vector<IniSektion> IniSektionen;  // in file order
    // In file order; the entries of one section are numbered consecutively. Entries read
    // before the first section belong to no section: never found, written back unchanged.
    std::vector<IniEintrag> IniEintraege;
    // The lines the model does not interpret (blank lines, comments, malformed lines), in
    // file order, viewing the file's bytes; the rewrite puts each back where it stood.
    std::vector<std::string_view> keptLines;
    std::string IniDatei;  // full name of the file held
    VELKARO_FIELD(IniDatei, Text);
    bool IniOffen = false;  // a file is held: set by OpenIni, cleared by CloseIni
    VELKARO_FIELD(IniOffen, Number);
    bool IniGeaendert = false;  // changed since the file was read
    VELKARO_FIELD(IniGeaendert, Number);
    IniIndex index;
    // The texts that the entries' values view: the file's bytes as read, and the values set
    // since (made with the first). Copies of the model share them, so that a copy's values
    // stay valid.
    std::shared_ptr<const std::string> fileBytes;
    std::shared_ptr<std::deque<std::string>> setTexts;

    std::int16_t AnzahlSektionen() const { return static_cast<std::int16_t>(IniSektionen.size()); }
    VELKARO_GETTER(AnzahlSektionen, Number);
    std::int16_t AnzahlEintraege() const { return static_cast<std::int16_t>(IniEintraege.size()); }
    VELKARO_GETTER(AnzahlEintraege, Number);
};

// Loads `Datei` (made a full path by the project service when `Projektpfad` is true) into
// the model. True when the file was read to its end.
// - A file is already held: returns false and changes nothing.
// - The file cannot be opened: shows "File '<IniDatei>' not found" when `MitMeldung`, holds
//   an empty model (IniOffen true), so that entries set afterwards go to a new file, and
//   returns false.
// - Reading fails (a read error, more than 1000 sections or 10000 entries, a section line
//   whose only "]" stands before its "["): reported under `Aufrufer`, the name of the
//   calling procedure; the model keeps what was read but IniOffen stays false, so CloseIni
//   never writes it.
// Lines end in CR, LF or CRLF.
bool OpenIni(const std::string& Datei, bool Projektpfad, bool MitMeldung,
             const std::string& Aufrufer);

// When a file is held and the model was changed, replaces the file atomically with the
// model, lines ending in CRLF; the lines the model does not interpret stay where they were.
// Then no file is held. A failed write leaves the old file whole and is reported under
// `Aufrufer`, the name of the calling procedure; the model is then released (emptied, no
// file named), so that its changes can never reach another file and the next OpenIni is
// accepted. Nothing but the write can fail here. True when the file holds the model
// afterwards (written, or nothing to write); false when the write failed or no file was held
// (OpenIni could not read it).
bool CloseIni(const std::string& Aufrufer);

// The value of the first entry named `Eintrag` in the first section named `Sektion` (both
// case-insensitive), or "" when either is missing; then, with `MitMeldung`, shows
// "Section [<Sektion>] or Entry '<Eintrag>' in file '<IniDatei>' not found".
std::string FindeIniEintrag(const std::string& Sektion, const std::string& Eintrag,
                            bool MitMeldung);

// The same as FindeIniEintrag.
std::string InputIniString(const std::string& Sektion, const std::string& Eintrag, bool MitMeldung);

// True when the value, upper-cased, is "TRUE" ("1" is false).
bool InputIniBoolean(const std::string& Sektion, const std::string& Eintrag, bool MitMeldung);

// Sets an entry in the model and marks it changed (also when the value is the same). The
// text: numbers in decimal with a period, Booleans "true"/"false", strings unchanged; any
// other kind shows "Ini Save:  wrong data type  <VARTYPE>" and takes the value's plain
// text. Stored trimmed of blanks. An existing entry keeps its place; a new one goes after
// the last entry of its section, a new section at the end of the file. Beyond 1000 sections
// or 10000 entries it is reported and nothing is stored.
void OutputIni(const Variant& Wert, const std::string& Sektion, const std::string& Eintrag);

// Reads one key straight from the file through the profile reader (not the model). True
// when its value, upper-cased, is "TRUE". With `MitMeldung`, a value that is neither
// "TRUE" nor "FALSE" (a missing file, section or key included) shows
// "File '<Datei>' or Section [<Sektion>] or Entry '<Eintrag>' not found".
bool LoadIniBoolean(const std::string& Sektion, const std::string& Eintrag,
                    const std::string& Datei, bool Projektpfad, bool MitMeldung);

// The model's state, read-only, for inspection. It registers reading names only.
const IniModel& iniModel();
VELKARO_COMPONENT_OBJECT(IniModel, const_cast<IniModel&>(iniModel()));

// Empties the model and forgets any held file (for tests).
void resetIniModel();

}  // namespace velkaro
