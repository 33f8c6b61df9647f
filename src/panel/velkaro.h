// SPDX-License-Identifier: MIT
#pragma once
// Velkaro: the presets page. The host creates it on a site, then calls its lifecycle
// entry points (initialisation once, showing on each showing, resizing, termination); the
// page's one-second timer copies the system clock into the date and time inputs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/registration.h"
#include "base/variant.h"
#include "flags/flag.h"
#include "flags/flag_selection.h"
#include "flags/selection.h"
#include "host/services.h"
#include "host/user_control.h"
#include "storage/preset_defs.h"

namespace velkaro {

class Guard;

// One footer key F1 to F10 of the current machine.
struct TastenEintrag {
    VELKARO_NAMES(TastenEintrag);
    std::string BildDatei;  // project-relative picture file shown on the key
    VELKARO_FIELD(BildDatei, Text);
    bool Belegt = false;  // the key is in use on this machine
    VELKARO_FIELD(Belegt, Number);
};

class Velkaro {
    VELKARO_NAMES(Velkaro);

  public:
    static constexpr float kDesignWidth = 19200;
    static constexpr float kDesignHeight = 15360;

    // Composes the page on `site` (not owned): every child of the page, the component's
    // own controls among them, which initialise themselves as they are created.
    explicit Velkaro(host::UserControlSite& site);
    ~Velkaro();
    Velkaro(const Velkaro&) = delete;
    Velkaro& operator=(const Velkaro&) = delete;

    // ---- Lifecycle entry points ----
    void UserControl_Initialize();
    void UserControl_Show();
    void UserControl_Resize();
    void Timer_Timer();
    void UserControl_Terminate();

    // ---- Public methods ----
    // Locks (false) or releases (true) the footer keys while a dialog or an entry is open.
    void FußzeileFreigabe(bool Freigabe);
    VELKARO_METHOD(FußzeileFreigabe);
    // Draws a raised frame on the page (RaisedFrame with bottom 15).
    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
    VELKARO_METHOD(Rahmen);
    // Reads the current settings from the host into the page and presents them: the
    // languages (the HMI and the header follow the stored ones), the background, the date
    // format and the line display; keys 10 and 11 back from OK and ESC; every input drawn
    // for the access level and the footer released. Discards what was not applied.
    void WerteLesen();
    VELKARO_METHOD(WerteLesen);
    // Brings every input into the state the access level allows: operable inputs enabled
    // and drawn black (with `MitGruen` a changed value stays green), locked ones disabled
    // and grey. Changes no setting.
    void EingabeDarstellen(bool MitGruen);
    VELKARO_METHOD(EingabeDarstellen);
    // Shows DatumFormat: the format's text in FormatDatum, the date inputs and separators
    // in the format's order, the format's separator character.
    void FormatDatumAnzeigen();
    VELKARO_METHOD(FormatDatumAnzeigen);
    // Shows the display and the header language as waving flags (a language not among
    // the first four of the catalogue shows the first one's flag) and aligns the captions
    // for right-to-left reading while the HMI's language is Arabic.
    void SpracheAnzeigen();
    VELKARO_METHOD(SpracheAnzeigen);
    // A press on the display (1) or the header language (2): opens the quick choice of
    // the catalogue's first four languages beside it and locks the inputs and the footer,
    // while the page is idle; in engineering mode it opens the definition of the display
    // language instead, which both languages share.
    void SpracheGedrueckt(std::int16_t Index);
    VELKARO_METHOD(SpracheGedrueckt);

    // ---- The language choice's event handlers ----
    void Flag_Click();
    void SprachAuswahl_Click();
    void SprachAuswahl_Image_Click();
    void HeaderFlag_Click();
    void HeaderAuswahl_Click();
    void HeaderAuswahl_Image_Click();
    // The operator picked slot `NeuSprache` for the display (1) or the header language:
    // the panel speaks it at once, the quick choice closes and OK and ESC are armed.
    void Selection_NeueSprache(std::int16_t SprIndex, std::int16_t NeuSprache);
    // A touch on the page beside every control that takes one (a second touch on a flag
    // among them, since the flags are locked meanwhile): leaves the quick choice.
    void UserControl_Click();
    // A key that no control took. Escape is the page's ESC: it closes the flag list as its
    // Esc does, leaves the quick choice, and discards the changes while ESC is armed and
    // no dialog is open.
    void UserControl_KeyDown(std::int16_t KeyCode);
    // Leaves the open quick choice as ESC leaves an entry: nothing changes, the inputs and
    // the footer are as before it opened. Nothing while the flag list is open over it.
    void SchnellwahlVerlassen();
    VELKARO_METHOD(SchnellwahlVerlassen);
    // The engineer wants to replace the flag `Fahne` of slot `Sprache`: the flag list
    // opens over the quick choice.
    void Selection_Engineering(std::int16_t Sprache, std::int16_t Fahne);
    // The flag list closed with flag `NeueFahne` for slot `Sprache`: the quick choice
    // shows it.
    void FlagSelection_Fertig(std::int16_t NeueFahne, std::int16_t Sprache);
    // Copies every item's definition into the PresetDefTable (by its name), gives the
    // numeric inputs their entry limits from it and writes the whole table back into the
    // definition database.
    void IniSchreiben();
    VELKARO_METHOD(IniSchreiben);
    // Loads the machine's definitions again into ItemDefs and the entry limits, and
    // presents the inputs under them (an unapplied value stays green): for definitions
    // that changed outside the page while it is shown.
    void DefinitionenNeuLaden();
    VELKARO_METHOD(DefinitionenNeuLaden);
    // Applies what the operator set: checks an entered date (an impossible one ends
    // everything with the message of text OcxName.100, nothing written), sets the system
    // time and date, writes the host's variables, "C:\MorvekPresets.ini" and, with a line
    // display, the three entries of "Parameter\Program.ini"; then the page is idle again.
    void WerteSchreiben();
    VELKARO_METHOD(WerteSchreiben);

    // ---- Value entry: handlers of the children's events ----
    // A numeric input was pressed: while the page is idle, locks the inputs, the date
    // format and the language flags and the footer, and opens the entry mask on it.
    void Sollwert_MouseDown(std::int16_t Index);
    // The entry mask changed the value: the page is changed and keys 10 and 11 offer OK
    // and ESC.
    void Eingabemaske_EingabeAenderung();
    // The entry mask was closed: the inputs are presented again (a changed value stays
    // green) and the footer offers OK and ESC, or is released when nothing changed.
    void Eingabemaske_Eingabefertig();
    // A switch was pressed: while the page is idle it toggles and OK and ESC are armed.
    void Schalter_SchalterGedrückt(std::int16_t Index);
    // A footer key: 10 applies the changes (OK), 11 discards them (ESC) while armed, 4
    // switches engineering mode.
    void Fußzeile_TasteClick(std::int16_t Taste);
    // The date-format field was pressed: the next format, marked green, OK and ESC armed.
    void FormatDatum_Click();

    // ---- A locked input says why: handlers of the inputs' touches while locked ----
    // While the page is idle and the lock rule locks the touched input's setting, the
    // runtime's notice names the access level it needs, and nothing else happens: true.
    // False otherwise (an input disabled while a dialog is open), and the touch goes on.
    // (The header language is shown only at level 5, where it is never locked.)
    bool Sollwert_LockedTouch(std::int16_t Index);
    bool Schalter_LockedTouch(std::int16_t Index);
    bool FormatDatum_LockedTouch();
    bool SprachAuswahl_LockedTouch();

    // ---- Definition editing (engineering mode) ----
    // Footer key 4: switches engineering mode at level 5 while the page is idle.
    void EngineeringTaste();
    // Opens the definition editor for item `Index` (a switch, the date format, the display
    // language); with access protection off it says so instead.
    void Eingabe(std::int16_t Index);
    // The engineering variant of a press on numeric input `Index`: opens the editor for it.
    void SollwertDefinition(std::int16_t Index);
    // A switch pressed down: in engineering mode the editor opens for it.
    void Schalter_MouseDown(std::int16_t Index);
    // The editor finished: its Min, Max and Pass go into the item's definition, are
    // written back and take effect on the inputs at once.
    void IniEingabe_EingabeFertig();
    // The editor keeps the focus while it is open.
    void IniEingabe_LostFocus();
    // The page is idle: none of its dialogs (entry mask, definition editor, language
    // selection) is open.
    bool Leerlauf() const;

    // ---- State (each field registered for scripts beside it) ----
    std::string OcxName;
    VELKARO_FIELD(OcxName, Text);
    std::int16_t AktuelleMaschine = 0;
    VELKARO_FIELD(AktuelleMaschine, Number);
    std::int16_t PasswortStufe = 0;
    VELKARO_FIELD(PasswortStufe, Number);
    bool LinienDisplay = false;
    VELKARO_FIELD(LinienDisplay, Number);
    bool UhrzeitEingabe = false;
    VELKARO_FIELD(UhrzeitEingabe, Number);
    std::array<PresetDef, 21> ItemDefs{};  // 1..20; 1 to 13 are used
    VELKARO_RECORDS(ItemDefs, 1);
    std::array<TastenEintrag, 11> Tastenbelegung{};  // 1..10
    VELKARO_RECORDS(Tastenbelegung, 1);
    std::array<Colour, 12> TastenFarbe{};  // 1..11
    VELKARO_ARRAY(TastenFarbe, Colour, 1);
    std::array<std::int16_t, 5> Schnellwahl{};  // 1..4
    VELKARO_ARRAY(Schnellwahl, Number, 1);
    std::int16_t AnzeigeSprache = 0;
    VELKARO_FIELD(AnzeigeSprache, Number);
    std::int16_t HeaderSprache = 0;
    VELKARO_FIELD(HeaderSprache, Number);
    std::int16_t DatumFormat = 0;
    VELKARO_FIELD(DatumFormat, Number);
    bool Hintergrund = false;
    VELKARO_FIELD(Hintergrund, Number);
    bool LinienGruppe = false;
    VELKARO_FIELD(LinienGruppe, Number);
    bool SprungFehler = false;
    VELKARO_FIELD(SprungFehler, Number);
    bool SprungWarnung = false;
    VELKARO_FIELD(SprungWarnung, Number);
    bool Geaendert = false;
    VELKARO_FIELD(Geaendert, Number);
    bool EngineeringModus = false;
    VELKARO_FIELD(EngineeringModus, Number);
    bool EingabeOffen = false;
    VELKARO_FIELD(EingabeOffen, Number);
    std::int16_t DefinitionIndex = 0;
    VELKARO_FIELD(DefinitionIndex, Number);
    bool DatumZeitEingabe = false;
    VELKARO_FIELD(DatumZeitEingabe, Number);
    bool DatumZeitGeaendert = false;
    VELKARO_FIELD(DatumZeitGeaendert, Number);
    // Which of the date and time inputs (5 to 10) the operator changed since the last OK or
    // ESC: only these are taken as entered when the clock is set.
    std::array<bool, 11> DatumZeitEingegeben{};
    VELKARO_ARRAY(DatumZeitEingegeben, Number, 5);
    std::int16_t EingabeIndex = 0;  // the numeric input the entry mask was last opened on
    VELKARO_FIELD(EingabeIndex, Number);

    // ---- Children (owned by the site) ----
    host::UserControlSite& site;
    host::Header* Header = nullptr;
    host::TextIndex* Überschrift = nullptr;
    std::array<host::TextIndex*, 14> Beschriftung{};  // 0..13
    std::array<host::TextIndex*, 3> Einheit{};        // 2
    host::PictureBox* SprachAuswahl = nullptr;
    host::Image* SprachAuswahl_Image = nullptr;
    host::PictureBox* HeaderAuswahl = nullptr;
    host::Image* HeaderAuswahl_Image = nullptr;
    host::Image* SprachAuswahlSym = nullptr;
    host::Image* HeaderAuswahlSym = nullptr;
    std::array<host::NumericInput*, 11> Sollwert{};  // 2, 5..10
    std::array<host::Field*, 4> Feld{};              // 1..3
    std::array<host::Switch*, 14> Schalter{};        // 0, 3, 11..13
    host::TextIndex* FormatDatum = nullptr;
    std::array<host::TextLabel*, 3> DatumTrenn{};  // 1, 2
    std::array<host::TextLabel*, 3> UhrTrenn{};    // 1, 2
    host::Footer* Fußzeile = nullptr;
    host::EntryMask* Eingabemaske = nullptr;
    host::DefinitionInput* IniEingabe = nullptr;
    host::NumericInput* Pseudo = nullptr;
    host::LanguageSelector* VWLanguage = nullptr;
    host::Timer* Timer = nullptr;

    // The component's own controls on the page; scripts reach their names as Flag.Phase.
    std::unique_ptr<velkaro::Flag> Flag;
    VELKARO_RECORD(Flag);
    std::unique_ptr<velkaro::Flag> HeaderFlag;
    VELKARO_RECORD(HeaderFlag);
    std::unique_ptr<velkaro::Selection> Selection;
    VELKARO_RECORD(Selection);
    std::unique_ptr<velkaro::FlagSelection> FlagSelection;
    VELKARO_RECORD(FlagSelection);
    host::UserControlSite* FlagSite = nullptr;
    host::UserControlSite* HeaderFlagSite = nullptr;
    host::UserControlSite* SelectionSite = nullptr;
    host::UserControlSite* FlagSelectionSite = nullptr;

  private:
    // The lock rule (presentation.cpp): whether the operator's level locks row `Zeile` (1 to
    // 14), and the access level that operates PresetItem `Zeile`, none when no level does
    // on this panel.
    bool ZeileGesperrt(int Zeile) const;
    std::optional<std::int16_t> NoetigeStufe(int Zeile) const;
    // The children as the design places them (composition.cpp).
    void compose();
    // The handlers of the children's and the site's events (event_wiring.cpp).
    void wireEvents();
    // Flag, HeaderFlag, Selection and FlagSelection on their sites, each initialised.
    void createOwnControls();
    void terminateOwnControls();
    // The parts of each showing, under the showing's guard (showing.cpp): the definitions
    // and entry limits, the footer-key file, the background, the footer keys, the frames
    // of the language flags.
    void loadDefinitions(Guard& g);
    void readFooterKeys(Guard& g);
    void drawBackground(Guard& g);
    void setUpFooterKeys(Guard& g);
    void showLanguageFrames(Guard& g);
    // Steps shared by the two ways of opening the definition editor, reported under the
    // caller's name: whether it may open (false after the refusal while access protection
    // is off, or when the page is not idle), locking the numeric inputs, releasing the date
    // format and the language, loading item `Index`'s definition into the editor.
    bool DefinitionOeffnenErlaubt(Guard& g);
    void SollwerteSperren(Guard& g);
    void FormatUndSpracheFreigeben(Guard& g);
    void DefinitionLaden(Guard& g, std::int16_t Index);
    // The locked touch of PresetItem `Zeile`'s input, reported under the caller's name.
    bool SperreErklaeren(Guard& g, int Zeile);
    // Locks the date format and both language frames with their flags while an entry or the
    // quick choice is open, reported under the caller's name.
    void FormatUndSprachenSperren(Guard& g);
    // Item `item`'s entry limits on its numeric input (items 2 and 5 to 10) from ItemDefs,
    // reported under the caller's name.
    void EingabegrenzenSetzen(Guard& g, int item);
    // The six date and time inputs from the system clock, under the caller's guard.
    void UhrAnzeigen(Guard& g);
    // OK or ESC is done: nothing of the date and time is pending, the inputs follow the
    // clock again at once.
    void UhrFolgen(Guard& g);
    // The moment to set the clock to: `jetzt` with each part among items `von` to `bis`
    // (the time, or the date) that the operator changed taken from its input.
    host::DateTime Eingestellt(host::DateTime jetzt, int von, int bis) const;
    // Keys 10 and 11 back from OK and ESC to their normal pictures, texts and colour, key 10
    // locked; each step under the caller's guard.
    void TastenZehnUndElfNormal(Guard& g);
    bool terminated_ = false;
};

// An element of a control array; Subscript out of range (9) when the index lies outside
// the array or names no control.
template <class T, std::size_t N>
T& element(const std::array<T*, N>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N || array[index] == nullptr)
        throw failures::subscriptOutOfRange();
    return *array[index];
}

}  // namespace velkaro
