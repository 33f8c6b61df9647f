// SPDX-License-Identifier: MIT
// Scenarios of each showing of the page: the definitions and entry limits, the footer keys
// of the machine, the settings read from the host, every input presented for the access
// level, the background, and the date format and the language flags that reading shows.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The demo project: 1024 pixels, machine 0 with F1 to F3 in use, level 5, a line display,
// display language 1031 and header language 1033, date format 0; machine 0's definitions
// give Pass 0 to the language, 1 to the date format, 2 to the date and time, 3 to the
// line display and 4 to the voice messages and the background.
const Scenario kScenarios[] = {
    {"the background picture at 1024 replaces the frame",
     R"(set Ch-1.param_client<.hintergrundgrafik> true
create
show
print Velkaro.Picture
print Velkaro.Hintergrund
print Schalter(3).Zustand
drawing Velkaro
)",
     R"(Velkaro.Picture = Standard/service_1024.bmp
Velkaro.Hintergrund = true
Schalter(3).Zustand = true
)"},
    {"without the background the frame runs from 2235 to 13695 scaled",
     R"(create
show
print Velkaro.Picture
drawing Velkaro
)",
     R"(Velkaro.Picture = 
draw = box 0 1676.25 15360 1691.25 255,255,255
draw = box 0 10256 15360 10271 128,128,128
draw = line 0 1676.25 0 10271 255,255,255
draw = line 15 1676.25 15 10256 255,255,255
draw = line 15345 1691.25 15345 10271 128,128,128
draw = line 15330 1706.25 15330 10271 128,128,128
)"},
    {"machine 3 without a footer file releases only the exit key",
     R"(set Ch-1.intern<.aktuelle_maschine> 3
set Ch-1.intern<.passwort> 4
create
show
print Fußzeile.TasteText(1)
print Fußzeile.TasteText(9)
print Fußzeile.TasteText(10)
print Fußzeile.TasteText(11)
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteFreigabe(3)
print Fußzeile.TasteFreigabe(4)
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(11)
print Fußzeile.TasteBild(11)
print Fußzeile.Caption(11)
messages
errors
)",
     R"(Fußzeile.TasteText(1) = 1301
Fußzeile.TasteText(9) = 1309
Fußzeile.TasteText(10) = 1310
Fußzeile.TasteText(11) = 1311
Fußzeile.TasteFreigabe(1) = false
Fußzeile.TasteFreigabe(3) = false
Fußzeile.TasteFreigabe(4) = false
Fußzeile.TasteFreigabe(10) = false
Fußzeile.TasteFreigabe(11) = true
Fußzeile.TasteBild(11) = Standard\F_Exit_1024.gif
Fußzeile.Caption(11) = Verlassen
message = Section [Footer] or Entry 'F3' in file 'PROJECT/Velkaro/Velkaro.ini' not found
)",
     0, "", [](const fs::path& project) { fs::remove(project / "Velkaro/Velkaro.ini"); }},
    {"machine 3 with a level-5 engineer releases key 4 with the engineering picture",
     R"(set Ch-1.intern<.aktuelle_maschine> 3
create
show
print Fußzeile.TasteFreigabe(4)
print Fußzeile.TasteBild(4)
print Fußzeile.TasteFreigabe(3)
)",
     R"(Fußzeile.TasteFreigabe(4) = true
Fußzeile.TasteBild(4) = Standard\F_engine_1024.gif
Fußzeile.TasteFreigabe(3) = false
)",
     0, "", [](const fs::path& project) { fs::remove(project / "Velkaro/Velkaro.ini"); }},
    {"a machine's key is in use for TRUE in any letter case and for nothing else",
     R"(set Ch-1.intern<.aktuelle_maschine> 3
set Ch-1.intern<.passwort> 2
create
show
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteFreigabe(2)
print Fußzeile.TasteBild(2)
print Fußzeile.TasteFreigabe(3)
print Fußzeile.TasteBild(3)
print Fußzeile.TasteFreigabe(5)
print Fußzeile.TasteFreigabe(6)
print Fußzeile.TasteFreigabe(7)
print Velkaro.Tastenbelegung(7).Belegt
messages
)",
     R"(Fußzeile.TasteFreigabe(1) = true
Fußzeile.TasteFreigabe(2) = true
Fußzeile.TasteBild(2) = Standard\F_down_1024.gif
Fußzeile.TasteFreigabe(3) = true
Fußzeile.TasteBild(3) = Standard\F_level2_1024.gif
Fußzeile.TasteFreigabe(5) = false
Fußzeile.TasteFreigabe(6) = false
Fußzeile.TasteFreigabe(7) = false
Velkaro.Tastenbelegung(7).Belegt = false
)",
     0, "",
     [](const fs::path& project) {
         // The [Machine3] values try ways of writing TRUE. true, TrUe and TRUE put keys 1 to 3 in
         // use whatever their letter case, while yes, 1 and the TRUE of key 7 with a blank before
         // it do not, so the blank counts as part of the value. Keys 5 to 7 have pictures under
         // [Footer] all the same, so that the value alone can be what keeps them locked. F3 holds
         // just the start of a file name: the access level and the size are added to it, giving
         // F_level2_1024.gif at level 2, while the other entries are complete names.
         writeFile(project / "Velkaro/Velkaro.ini",
                   "[Machine3]\r\nF1=true\r\nF2=TrUe\r\nF3=TRUE\r\nF5=yes\r\nF6=1\r\nF7= TRUE\r\n"
                   "[Footer]\r\nF1=Standard\\F_up_1024.gif\r\nF2=Standard\\F_down_1024.gif\r\n"
                   "F3=Standard\\F_level\r\nF5=Standard\\F_up_1024.gif\r\n"
                   "F6=Standard\\F_up_1024.gif\r\nF7=Standard\\F_up_1024.gif\r\n");
     }},
    {"a key in use without its picture shows the not-found message and no picture",
     R"(create
show
print Fußzeile.TasteFreigabe(2)
print Fußzeile.TasteBild(2)
messages
)",
     R"(Fußzeile.TasteFreigabe(2) = true
Fußzeile.TasteBild(2) = 
message = Section [Footer] or Entry 'F2' in file 'PROJECT/Velkaro/Velkaro.ini' not found
)",
     0, "",
     [](const fs::path& project) {
         // writeFile puts these lines in place of the demo's whole file, so of machine 0's keys F2
         // alone remains in use, and it has no entry under [Footer]. The key is released all the
         // same, its picture stays empty and one message names F2. The F3 line under [Footer] has
         // to stay although F3 is not in use for the machine: without a footer file the page tells
         // of a missing F3 entry even when no key is in use, so leaving the line out would bring a
         // second message.
         writeFile(project / "Velkaro/Velkaro.ini",
                   "[Machine0]\r\nF2=TRUE\r\n[Footer]\r\nF3=Standard\\F_level\r\n");
     }},
    {"level 5 shows the header-language frame, both symbols and the engineering key",
     R"(set Ch-1.intern<.passwort> 5
create
show
print SprachAuswahl.Visible
print SprachAuswahl_Image.Picture
print HeaderAuswahl.Visible
print HeaderAuswahl_Image.Picture
print SprachAuswahlSym.Visible
print HeaderAuswahlSym.Visible
print Fußzeile.TasteBild(3)
print Fußzeile.TasteBild(4)
print Fußzeile.TasteFreigabe(4)
print Fußzeile.Caption(4)
)",
     R"(SprachAuswahl.Visible = true
SprachAuswahl_Image.Picture = Velkaro/Velkaro_flagpost_1024.gif
HeaderAuswahl.Visible = true
HeaderAuswahl_Image.Picture = Velkaro/Velkaro_flagpost_1024.gif
SprachAuswahlSym.Visible = true
HeaderAuswahlSym.Visible = true
Fußzeile.TasteBild(3) = Standard\F_level5_1024.gif
Fußzeile.TasteBild(4) = Standard\F_engine_1024.gif
Fußzeile.TasteFreigabe(4) = true
Fußzeile.Caption(4) = Engineering
)"},
    {"level 4 shows none of them",
     R"(set Ch-1.intern<.passwort> 4
create
show
print SprachAuswahl.Visible
print HeaderAuswahl.Visible
print HeaderAuswahl_Image.Picture
print SprachAuswahlSym.Visible
print HeaderAuswahlSym.Visible
print Fußzeile.TasteBild(3)
print Fußzeile.TasteBild(4)
print Fußzeile.TasteFreigabe(4)
)",
     R"(SprachAuswahl.Visible = true
HeaderAuswahl.Visible = false
HeaderAuswahl_Image.Picture = 
SprachAuswahlSym.Visible = false
HeaderAuswahlSym.Visible = false
Fußzeile.TasteBild(3) = Standard\F_level4_1024.gif
Fußzeile.TasteBild(4) = 
Fußzeile.TasteFreigabe(4) = false
)"},
    {"the definitions of machine type 0 set the entry limits",
     R"(create
show
print Sollwert(2).Min
print Sollwert(2).Max
print Sollwert(7).Min
print Sollwert(7).Max
print Sollwert(10).Max
print Velkaro.ItemDefs(1).var_name
print Velkaro.ItemDefs(11).Pass
print Velkaro.ItemDefs(7).abs_min
)",
     R"(Sollwert(2).Min = 0
Sollwert(2).Max = 60
Sollwert(7).Min = 2000
Sollwert(7).Max = 2099
Sollwert(10).Max = 59
Velkaro.ItemDefs(1).var_name = Ch-1.param_client<.sprache>
Velkaro.ItemDefs(11).Pass = 3
Velkaro.ItemDefs(7).abs_min = 1990
)"},
    {"every showing reads the settings again",
     R"(set Ch-1.int_linie<.li_b_sprung> 3
create
show
print Schalter(12).Zustand
print Schalter(13).Zustand
hide
set Ch-1.int_linie<.li_b_sprung> 2
set Ch-1.param_client<.formatdatum> 1
show
print Schalter(12).Zustand
print Schalter(13).Zustand
print FormatDatum.Text
hide
set Ch-1.int_linie<.li_b_sprung> 4
show
print Schalter(12).Zustand
print Schalter(13).Zustand
)",
     R"(Schalter(12).Zustand = true
Schalter(13).Zustand = true
Schalter(12).Zustand = false
Schalter(13).Zustand = true
FormatDatum.Text = DD.MM.YYYY
Schalter(12).Zustand = false
Schalter(13).Zustand = false
)"},
    {"without a line display its variables are not read and its switches keep their state",
     R"(set parameter<.liniendisplay> false
set Ch-1.int_linie<.li_b_sprung> "abc"
set parameter<.liniendis_grou> null
create
show
print Velkaro.SprungFehler
print Schalter(12).Zustand
print Schalter(11).Zustand
errors
)",
     R"(Velkaro.SprungFehler = false
Schalter(12).Zustand = false
Schalter(11).Zustand = false
)"},
    {"languages 0 mean 1033 and 1031 and nothing is written back",
     R"(set Ch-1.param_client<.sprache> 0
set Ch-1.param_client<.hsprache> 0
create
show
print Velkaro.AnzeigeSprache
print Velkaro.HeaderSprache
print VWLanguage.Language
print Header.Sprachen(1033)
print Überschrift.Text
print Flag.Quelle.Picture
print HeaderFlag.Quelle.Picture
print var Ch-1.param_client<.sprache>
print var Ch-1.param_client<.hsprache>
)",
     R"(Velkaro.AnzeigeSprache = 1033
Velkaro.HeaderSprache = 1031
VWLanguage.Language = 1033
Header.Sprachen(1033) = 1031
Überschrift.Text = Presets
Flag.Quelle.Picture = Standard/flag_2_1024.bmp
HeaderFlag.Quelle.Picture = Standard/flag_1_1024.bmp
var Ch-1.param_client<.sprache> = Integer 0
var Ch-1.param_client<.hsprache> = Integer 0
)"},
    {"machine 2's keys 10 and 11 carry the texts 1210 and 1211",
     R"(set Ch-1.intern<.aktuelle_maschine> 2
create
show
print Fußzeile.TasteText(1)
print Fußzeile.TasteText(10)
print Fußzeile.TasteText(11)
)",
     R"(Fußzeile.TasteText(1) = 1201
Fußzeile.TasteText(10) = 1210
Fußzeile.TasteText(11) = 1211
)"},
    {"the voice-repetition input reads 0 whatever the host holds",
     R"(set Ch-1.intern_v<.i1_02> 25
create
show
print Sollwert(2).Value
print var Ch-1.intern_v<.i1_02>
)",
     R"(Sollwert(2).Value = 0
var Ch-1.intern_v<.i1_02> = Integer 0
)"},
    {"with access protection off every input is operable whatever the level",
     R"(protection off
set Ch-1.intern<.passwort> 0
set parameter<.uhrzeiteingabe> false
create
show
print Beschriftung(1).ForeColor
print Flag.Enabled
print Sollwert(2).Enabled
print Schalter(3).Freigabe
print FormatDatum.Enabled
print FormatDatum.ForeColor
print Sollwert(5).Enabled
print Sollwert(10).ForeColor
print UhrTrenn(2).ForeColor
print Schalter(13).Freigabe
print Beschriftung(13).ForeColor
print HeaderAuswahl.Enabled
print HeaderFlag.Enabled
)",
     R"(Beschriftung(1).ForeColor = 0,0,0
Flag.Enabled = true
Sollwert(2).Enabled = true
Schalter(3).Freigabe = true
FormatDatum.Enabled = true
FormatDatum.ForeColor = 0,0,0
Sollwert(5).Enabled = true
Sollwert(10).ForeColor = 0,0,0
UhrTrenn(2).ForeColor = 0,0,0
Schalter(13).Freigabe = true
Beschriftung(13).ForeColor = 0,0,0
HeaderAuswahl.Enabled = true
HeaderFlag.Enabled = true
)"},
    {"a panel without clock entry locks the date and the time even at level 5",
     R"(set parameter<.uhrzeiteingabe> false
create
show
print Beschriftung(5).ForeColor
print Sollwert(5).Enabled
print Sollwert(5).ForeColor
print Beschriftung(8).ForeColor
print Sollwert(10).Enabled
print DatumTrenn(1).ForeColor
print FormatDatum.Enabled
print Beschriftung(4).ForeColor
)",
     R"(Beschriftung(5).ForeColor = 128,128,128
Sollwert(5).Enabled = false
Sollwert(5).ForeColor = 128,128,128
Beschriftung(8).ForeColor = 128,128,128
Sollwert(10).Enabled = false
DatumTrenn(1).ForeColor = 128,128,128
FormatDatum.Enabled = true
Beschriftung(4).ForeColor = 0,0,0
)"},
    {"a level equal to Pass operates the item, one below locks it",
     R"(set Ch-1.intern<.passwort> 2
create
show
print Sollwert(5).Enabled
print Beschriftung(5).ForeColor
print FormatDatum.Enabled
print Schalter(11).Freigabe
print Beschriftung(11).ForeColor
print Sollwert(2).Enabled
print Sollwert(2).ForeColor
print Einheit(2).ForeColor
terminate
set Ch-1.intern<.passwort> 1
create
show
print Sollwert(5).Enabled
print Sollwert(5).ForeColor
print FormatDatum.Enabled
print FormatDatum.ForeColor
)",
     R"(Sollwert(5).Enabled = true
Beschriftung(5).ForeColor = 0,0,0
FormatDatum.Enabled = true
Schalter(11).Freigabe = false
Beschriftung(11).ForeColor = 128,128,128
Sollwert(2).Enabled = false
Sollwert(2).ForeColor = 128,128,128
Einheit(2).ForeColor = 128,128,128
Sollwert(5).Enabled = false
Sollwert(5).ForeColor = 128,128,128
FormatDatum.Enabled = true
FormatDatum.ForeColor = 0,0,0
)"},
    {"a locked display language greys its caption and disables its frame, pole and flag",
     R"(set Ch-1.intern<.passwort> 2
create
show
print Beschriftung(1).ForeColor
print SprachAuswahl.Enabled
print SprachAuswahl_Image.Enabled
print Flag.Enabled
print Flag.Visible
)",
     R"(Beschriftung(1).ForeColor = 128,128,128
SprachAuswahl.Enabled = false
SprachAuswahl_Image.Enabled = false
Flag.Enabled = false
Flag.Visible = true
)",
     0, "",
     [](const fs::path& project) {
         // The demo gives the display language Pass 0, which no level from 0 up falls below, so
         // the row has to change before this input can be locked. Such an item is operable when
         // the level is at least its Pass; with Pass 3 the script's level 2 falls one short. The
         // WHERE clause needs the host variable's full name, brackets included, and the type of
         // machine 0: an UPDATE that matches no row is no SQL error, and the input would just stay
         // operable. Flag.Visible stays true because locking greys and disables the input but does
         // not hide it.
         changeDefinitions(project,
                           "UPDATE PRESET_DEFS SET Pass = 3 WHERE var_name = "
                           "'Ch-1.param_client<.sprache>' AND machine_type = 0");
     }},
    {"the header language is operable at level 5 only",
     R"(set Ch-1.intern<.passwort> 4
create
show
print HeaderAuswahl.Enabled
print HeaderFlag.Enabled
terminate
set Ch-1.intern<.passwort> 5
create
show
print HeaderAuswahl.Enabled
print HeaderAuswahl_Image.Enabled
print HeaderFlag.Enabled
terminate
set Ch-1.intern<.passwort> 6
create
show
print HeaderAuswahl.Enabled
print HeaderAuswahl_Image.Enabled
print HeaderFlag.Enabled
print Flag.Enabled
)",
     R"(HeaderAuswahl.Enabled = false
HeaderFlag.Enabled = false
HeaderAuswahl.Enabled = true
HeaderAuswahl_Image.Enabled = true
HeaderFlag.Enabled = true
HeaderAuswahl.Enabled = false
HeaderAuswahl_Image.Enabled = false
HeaderFlag.Enabled = false
Flag.Enabled = true
)"},
    {"an entered value stays green on its operable input until it is presented without green",
     R"(clock 2026-12-22 10:00:00
set Ch-1.intern<.passwort> 2
create
show
tick 1000
click Sollwert(8)
entry 7
entry-close
print Sollwert(8).ForeColor
print Sollwert(9).ForeColor
call Velkaro.EingabeDarstellen true
print Sollwert(8).ForeColor
call Velkaro.EingabeDarstellen false
print Sollwert(8).ForeColor
)",
     R"(Sollwert(8).ForeColor = 0,128,0
Sollwert(9).ForeColor = 0,0,0
Sollwert(8).ForeColor = 0,128,0
Sollwert(8).ForeColor = 0,0,0
)"},
    {"the date separators follow the seconds when the time is locked",
     R"(set Ch-1.intern<.passwort> 2
create
show
print Sollwert(5).Enabled
print Sollwert(9).Enabled
print Sollwert(10).Enabled
print DatumTrenn(1).ForeColor
print UhrTrenn(2).ForeColor
)",
     R"(Sollwert(5).Enabled = true
Sollwert(9).Enabled = true
Sollwert(10).Enabled = false
DatumTrenn(1).ForeColor = 128,128,128
UhrTrenn(2).ForeColor = 128,128,128
)",
     0, "",
     [](const fs::path& project) {
         // Date and time share Pass 2 in the demo, so at level 2 all six inputs are operable.
         // Raising zeit_ss alone to 3 locks Sollwert(10) and leaves the day, Sollwert(5), and the
         // minutes, Sollwert(9), as they were. That split tells which input colours the
         // separators: the day is operable, yet DatumTrenn(1) turns grey, 128,128,128, together
         // with UhrTrenn(2). Raising the whole time would not tell the seconds from the hours or
         // the minutes as the source of the colour.
         changeDefinitions(project,
                           "UPDATE PRESET_DEFS SET Pass = 3 WHERE var_name = 'zeit_ss' AND "
                           "machine_type = 0");
     }},
    {"the date separators follow the seconds when only the date is locked",
     R"(set Ch-1.intern<.passwort> 2
create
show
print Sollwert(5).Enabled
print Sollwert(10).Enabled
print DatumTrenn(1).ForeColor
)",
     R"(Sollwert(5).Enabled = false
Sollwert(10).Enabled = true
DatumTrenn(1).ForeColor = 0,0,0
)",
     0, "",
     [](const fs::path& project) {
         // The reverse of the change to zeit_ss: here the date rows go to Pass 3 and the time rows
         // keep 2. At level 2 the day is locked, the seconds are operable and DatumTrenn(1) stays
         // black, 0,0,0, so the separators do not take their colour from the date. In LIKE, _
         // stands for any one character and % for any run of them, so the pattern takes names that
         // begin with datum and go on after it; a name that merely contains datum further along,
         // as the host variable of the date format does, is left alone.
         changeDefinitions(project,
                           "UPDATE PRESET_DEFS SET Pass = 3 WHERE var_name LIKE 'datum_%' AND "
                           "machine_type = 0");
     }},
    {"a language outside catalogue entries 1 to 4 shows the flag of entry 1",
     R"(set Ch-1.param_client<.sprache> 1025
set Ch-1.param_client<.hsprache> 2057
create
show
print Flag.Quelle.Picture
print HeaderFlag.Quelle.Picture
hide
set Ch-1.param_client<.sprache> 1034
show
print Flag.Quelle.Picture
)",
     R"(Flag.Quelle.Picture = Standard/flag_1_1024.bmp
HeaderFlag.Quelle.Picture = Standard/flag_1_1024.bmp
Flag.Quelle.Picture = Standard/flag_4_1024.bmp
)"},
    {"Arabic aligns the captions with 4, any other language with 1",
     R"(set Ch-1.param_client<.sprache> 1025
create
show
print VWLanguage.Language
print Überschrift.Alignment
print Einheit(2).Alignment
print Beschriftung(1).Alignment
print Beschriftung(5).Alignment
print Beschriftung(8).Alignment
print Beschriftung(11).Alignment
print FormatDatum.Alignment
hide
set Ch-1.param_client<.sprache> 1036
show
print Überschrift.Alignment
print Beschriftung(8).Alignment
)",
     R"(VWLanguage.Language = 1025
Überschrift.Alignment = 4
Einheit(2).Alignment = 4
Beschriftung(1).Alignment = 4
Beschriftung(5).Alignment = 4
Beschriftung(8).Alignment = 4
Beschriftung(11).Alignment = 0
FormatDatum.Alignment = 2
Überschrift.Alignment = 1
Beschriftung(8).Alignment = 1
)"},
    {"each date format has its text, order and separator",
     R"(set Ch-1.param_client<.formatdatum> 1
create
show
print FormatDatum.Text
print Sollwert(5).Left
print Sollwert(6).Left
print Sollwert(7).Left
print DatumTrenn(1).Left
print DatumTrenn(2).Left
print DatumTrenn(2).Text
hide
set Ch-1.param_client<.formatdatum> 2
show
print FormatDatum.Text
print Sollwert(5).Left
print Sollwert(6).Left
print Sollwert(7).Left
print DatumTrenn(1).Left
print DatumTrenn(2).Left
print DatumTrenn(1).Text
hide
set Ch-1.param_client<.formatdatum> 7
show
print FormatDatum.Text
print Sollwert(5).Left
print Sollwert(6).Left
print DatumTrenn(2).Left
print DatumTrenn(1).Text
)",
     R"(FormatDatum.Text = DD.MM.YYYY
Sollwert(5).Left = 5160
Sollwert(6).Left = 5820
Sollwert(7).Left = 6480
DatumTrenn(1).Left = 5640
DatumTrenn(2).Left = 6312
DatumTrenn(2).Text = .
FormatDatum.Text = YYYY/MM/DD
Sollwert(5).Left = 6960
Sollwert(6).Left = 6288
Sollwert(7).Left = 5160
DatumTrenn(1).Left = 6120
DatumTrenn(2).Left = 6780
DatumTrenn(1).Text = /
FormatDatum.Text = MM-DD-YYYY
Sollwert(5).Left = 5820
Sollwert(6).Left = 5160
DatumTrenn(2).Left = 6300
DatumTrenn(1).Text = -
)"},
    {"at 800 pixels the date positions shrink by 800/1280",
     R"(set parameter<.aufloesung> 800
set Ch-1.param_client<.formatdatum> 1
create
show
print Sollwert(5).Left
print DatumTrenn(2).Left
print Fußzeile.TasteBild(11)
print Flag.Quelle.Picture
)",
     R"(Sollwert(5).Left = 4031.25
DatumTrenn(2).Left = 4931.25
Fußzeile.TasteBild(11) = Standard\F_Exit_800.gif
Flag.Quelle.Picture = Standard/flag_1_800.bmp
)"},

    // Bad input: each gives its report or message once and the page stays up.
    {"a definitions database without the table fails closed, says so, and runs on",
     R"(clock 2026-12-22 10:00:00
create
show
print Component.PresetDefTable.Count
print Velkaro.ItemDefs(7).Pass
print Sollwert(7).Min
notices
errors
tick 1000
print Sollwert(8).Value
)",
     R"(Component.PresetDefTable.Count = 0
Velkaro.ItemDefs(7).Pass = 5
Sollwert(7).Min = 1970
notice = Die Voreinstellungsdefinitionen können nicht gelesen werden: die Einstellungen bleiben gesperrt.
error = 3078 | The database engine cannot find the input table or query 'PRESET_DEFS'. Make sure it exists and that its name is spelled correctly. | DAO.Database | ###U:### ###B:false### ###F:0###INI_Datenbank_Einlesen | true
Sollwert(8).Value = 10
)",
     0, "",
     [](const fs::path& project) {
         // Two statements go over in one string, so changeDefinitions must run both. Afterwards
         // the database still holds a table, just not PRESET_DEFS, which brings out error 3078 for
         // the table and not a failure to open. The page then runs on values of its own: no
         // definition is counted, ItemDefs(7).Pass is 5 and Sollwert(7).Min is 1970, where the
         // demo's row gives 2000. One notice and one error come of it, and after the tick from
         // 10:00:00 to 10:00:01 Sollwert(8) holds the hour 10, so the clock goes on.
         changeDefinitions(project, "DROP TABLE PRESET_DEFS; CREATE TABLE OTHER (x INTEGER)");
     }},
    {"an unreadable footer file counts as a missing one",
     R"(create
show
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteFreigabe(11)
messages
)",
     R"(Fußzeile.TasteFreigabe(1) = false
Fußzeile.TasteFreigabe(11) = true
message = Section [Footer] or Entry 'F3' in file 'PROJECT/Velkaro/Velkaro.ini' not found
)",
     0, "",
     [](const fs::path& project) {
         // The file has to go first, because a directory cannot be created under a name that a
         // regular file holds. Removing it alone would repeat the case of the absent footer file;
         // the next line makes the difference.
         fs::remove(project / "Velkaro/Velkaro.ini");
         // A directory under the file's name exists but cannot be read as a file, and this holds
         // for any user, whereas taking away read permission would not stop a test run by root.
         // The demo's file has F1 to F3 in use for machine 0, so key 1 printing false shows the
         // page running without those entries. Key 11, the exit key, is released without the file,
         // and the message is the one an absent file gives, naming F3.
         fs::create_directory(project / "Velkaro/Velkaro.ini");
     }},
    {"a null or out-of-range host variable keeps its field with one report",
     R"(set Ch-1.param_client<.formatdatum> null
set Ch-1.param_client<.sprache> 70000
create
show
print Velkaro.DatumFormat
print FormatDatum.Text
print Velkaro.AnzeigeSprache
errors
)",
     R"(Velkaro.DatumFormat = 0
FormatDatum.Text = MM-DD-YYYY
Velkaro.AnzeigeSprache = 1033
error = 6 | Overflow | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | true
error = 94 | Invalid use of Null | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | false
)"},
    {"above machine 317 each key text number overflows 16 bits and the key keeps its own",
     R"(set Ch-1.intern<.aktuelle_maschine> 317
create
show
print Fußzeile.TasteText(10)
print Fußzeile.TasteText(11)
errors
terminate
set Ch-1.intern<.aktuelle_maschine> 318
create
show
print Fußzeile.TasteText(1)
print Fußzeile.TasteText(11)
print Fußzeile.TasteFreigabe(11)
errors
)",
     "Fußzeile.TasteText(10) = 32710\nFußzeile.TasteText(11) = 32711\n"
     "Fußzeile.TasteText(1) = 0\nFußzeile.TasteText(11) = 0\nFußzeile.TasteFreigabe(11) = true\n"
     "error = 6 | Overflow | XVelkaro | ###U:### ###B:false### ###F:0###UserControl_Show | true\n" +
         repeated("error = 6 | Overflow | XVelkaro | ###U:### ###B:false### "
                  "###F:0###UserControl_Show | false\n",
                  9) +
         repeated("error = 6 | Overflow | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | "
                  "false\n",
                  2)},
    {"an unreadable jump variable keeps both jump switches as they were",
     R"(set Ch-1.int_linie<.li_b_sprung> 3
create
show
hide
set Ch-1.int_linie<.li_b_sprung> "abc"
show
print Velkaro.SprungFehler
print Velkaro.SprungWarnung
print Schalter(12).Zustand
print Schalter(13).Zustand
errors
)",
     R"(Velkaro.SprungFehler = true
Velkaro.SprungWarnung = true
Schalter(12).Zustand = true
Schalter(13).Zustand = true
error = 13 | Type mismatch | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | true
)"},
    {"a null background counts as off",
     R"(set Ch-1.param_client<.hintergrundgrafik> null
create
show
print Velkaro.Picture
print Velkaro.Hintergrund
errors
)",
     R"(Velkaro.Picture = 
Velkaro.Hintergrund = false
error = 94 | Invalid use of Null | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | true
)"},
    {"a missing background picture is told on each showing and no frame stands in",
     R"(set Ch-1.param_client<.hintergrundgrafik> true
create
show
print Velkaro.Picture
drawing Velkaro
messages
errors
hide
show
messages
)",
     R"(Velkaro.Picture = 
message = Picture 'PROJECT/Standard/service_1024.bmp' can not be loaded !
message = Picture 'PROJECT/Standard/service_1024.bmp' can not be loaded !
)",
     0, "", [](const fs::path& project) { fs::remove(project / "Standard/service_1024.bmp"); }},
    {"a missing flag picture is told once and the page runs on",
     R"(clock 2026-12-22 10:00:00
create
show
messages
tick 1000
errors
print Sollwert(8).Value
print HeaderFlag.Quelle.Picture
)",
     R"(message = File 'PROJECT/Standard/flag_1_1024.bmp' can not be loaded !
Sollwert(8).Value = 10
HeaderFlag.Quelle.Picture = Standard/flag_2_1024.bmp
)",
     0, "", [](const fs::path& project) { fs::remove(project / "Standard/flag_1_1024.bmp"); }},
};

// Adds nothing to TestWithParam; what lasts over several showings lives in a row's script. hide
// followed by show presents the same page again, while terminate followed by create starts a new
// one. The row on repeated reading shows the first: .li_b_sprung is read as bits, 1 for
// Schalter(12) and 2 for Schalter(13), so 3 sets both, 2 sets the second alone and 4 sets neither.
// In the expected error reports the last field is true for the first one of a page and false for
// those after it, so their order matters.
class ShowingTest : public ::testing::TestWithParam<Scenario> {};

// Numbers in the expected texts can be worked out from the settings. A footer key's text is 1000 +
// 100 * machine + key: machine 2, key 10 gives 1210 and machine 317, key 11 gives 32711. Machine
// 318, key 1 would be 32801, above the 16-bit limit of 32767, so the keys keep 0 and twelve
// reports follow, ten from UserControl_Show and two from WerteLesen. Positions scale:
// Sollwert(5).Left is 5160 at 1024 pixels in date format 1, so the design has 5160 / 0.8 = 6450,
// and 800 pixels give 6450 * 0.625 = 4031.25.
TEST_P(ShowingTest, PrintsWhatThePageShows) {
    // Rows differ in more than the script: some carry a function that alters the definitions or
    // the files of the project, and this has to happen before the script runs, because create and
    // show read them. The whole row is therefore passed on and not its texts alone. GetParam() may
    // be called just inside a test of a parameterized suite, and the reference it returns is good
    // for the length of that test.
    expectScenario(GetParam());
}

// Scenarios is the prefix of this table's tests, so the filter Scenarios/ShowingTest.* runs them
// without the rest. This file and scenario_test.cpp both call their table kScenarios; the unnamed
// namespaces keep the two apart, and the macro takes the one above. A row added to the table
// becomes a test by itself, provided its name is not empty and still differs from the others after
// testName, since googletest ends the run on a repeated name. The slash in a name such as the one
// with 800/1280 has to be turned into something googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Scenarios, ShowingTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
