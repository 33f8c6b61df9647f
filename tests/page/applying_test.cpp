// SPDX-License-Identifier: MIT
// Scenarios of what OK applies: the host's variables in their order and types, the presets
// ini file "C:\MorvekPresets.ini" and, with a line display, the three entries of the
// project's "Parameter\Program.ini"; and the failures on the way, each reported while the
// remaining steps still run.

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/files.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// Presses OK on the shown page in scripted scenarios and checks both what the script prints and
// what the files hold afterwards. A scenario may bring two functions: one gets the project folder
// and prepares its files, the other gets the folder above it, which also holds drive-c, and
// inspects the result. ApplyingTest puts the common script from shown() before the scenario's own
// and passes the whole to expectScenario. Most file checks compare the entire content, so line
// ends, comments and the order of entries count too.
fs::path projectIni(const fs::path& root) {
    return root / "project" / "Parameter" / "Program.ini";
}

// Nothing but the files that belong there: no temporary file left behind.
void expectOnlyEntries(const fs::path& directory, std::vector<std::string> names) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory))
        found.push_back(entry.path().filename().string());
    // Directory order is unspecified, so both lists are sorted. The expected names come by value
    // and can be sorted in place.
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names) << directory;
}

// What the presets file holds after OK on the demo project's settings.
const char* const kDemoPresets =
    "[Project]\r\n"
    "Language=1031\r\n"
    "HeaderLanguage=1033\r\n"
    "BackgroundOnOff=false\r\n"
    "RepititionRateOfVoiceMessage=0\r\n"
    "VoiceMessageOnOff=false\r\n"
    "FormatOfDate=0\r\n";

// The demo project's Parameter\Program.ini with the three line-display entries given.
std::string demoProjectIni(const char* group, const char* alarms, const char* warnings) {
    // Apart from the three values, the text has to repeat the demo project's ini file with its
    // comment lines and CRLF ends. A change to that file must be made here as well. The leading
    // std::string turns each + into a concatenation, since the arguments are plain character
    // pointers.
    return std::string(
               "; Project settings of the demo HMI project\r\n"
               "[Project]\r\n"
               "; false: the languages are the table TLanguages of Program\\Panvex.mdb\r\n"
               "; true: the table TcfgLanguages of Program\\Panvex.vws\r\n"
               "VWStudio=false\r\n"
               "; Line display, written by the presets page when its settings are applied\r\n"
               "; (1 on, 0 off)\r\n"
               "WithLineDisplayGroup=") +
           group + "\r\nAutoJumpAlarms=" + alarms + "\r\nAutoJumpWarnings=" + warnings + "\r\n";
}

// The demo project shown (display language 1031, header language 1033, a line display
// with jump to faults on), a switch pressed so that OK applies.
const Scenario kScenarios[] = {
    {"OK writes the host's variables in their types and a new presets file of six entries",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
print var Ch-1.param_client<.sprache>
print var Ch-1.param_client<.arabisch>
print var Ch-1.param_client<.hsprache>
print var Ch-1.param_client<.hintergrundgrafik>
print var Ch-1.param_client<.sprachwiederholung>
print var Ch-1.param_client<.sprachausgabe>
print var Ch-1.param_client<.formatdatum>
print var parameter<.liniendis_grou>
print var Ch-1.int_linie<.li_b_sprung>
print VWLanguage.Language
print Header.Sprachen(1031)
print Velkaro.LinienGruppe
print Fußzeile.TasteBild(10)
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(1)
print Schalter(11).Freigabe
errors
messages
)",
     R"(var Ch-1.param_client<.sprache> = Integer 1031
var Ch-1.param_client<.arabisch> = Integer 0
var Ch-1.param_client<.hsprache> = Integer 1033
var Ch-1.param_client<.hintergrundgrafik> = Boolean false
var Ch-1.param_client<.sprachwiederholung> = Integer 0
var Ch-1.param_client<.sprachausgabe> = Boolean false
var Ch-1.param_client<.formatdatum> = Integer 0
var parameter<.liniendis_grou> = Boolean true
var Ch-1.int_linie<.li_b_sprung> = Integer 1
VWLanguage.Language = 1031
Header.Sprachen(1031) = 1033
Velkaro.LinienGruppe = true
Fußzeile.TasteBild(10) = Standard\empty_1024.gif
Fußzeile.TasteFreigabe(10) = false
Fußzeile.TasteFreigabe(1) = true
Schalter(11).Freigabe = true
)",
     0, "", nullptr,
     [](const fs::path& root) {
         // No presets file was prepared, so this is the complete text of a newly created one,
         // section line included.
         EXPECT_EQ(readFile(presetsFile(root)), kDemoPresets);
         // The pressed switch 11 turns the group on, and the jump value 1 printed above stands in
         // the file as alarms 1 and warnings 0.
         EXPECT_EQ(readFile(projectIni(root)), demoProjectIni("1", "1", "0"));
         expectOnlyEntries(root / "drive-c", {"MorvekPresets.ini"});
     }},
    {"Arabic writes 1 to arabisch, a voice repetition of 3 switches the voice output on",
     R"(set Ch-1.param_client<.sprache> 1025
call Velkaro.WerteLesen
set Ch-1.intern_v<.i1_02> 3
click Schalter(11)
click Fußzeile.Taste(10)
print var Ch-1.param_client<.arabisch>
print var Ch-1.param_client<.sprachwiederholung>
print var Ch-1.param_client<.sprachausgabe>
)",
     R"(var Ch-1.param_client<.arabisch> = Integer 1
var Ch-1.param_client<.sprachwiederholung> = Integer 3
var Ch-1.param_client<.sprachausgabe> = Boolean true
)",
     0, "", nullptr,
     [](const fs::path& root) {
         const std::string presets = readFile(presetsFile(root));
         // Only the entries this scenario changes are searched for, as the first scenario already
         // compares the complete file.
         EXPECT_NE(presets.find("Language=1025\r\n"), std::string::npos) << presets;
         // One search across both lines also requires that they follow each other. The repetition
         // of 3 goes with true, where the demo project's 0 goes with false.
         EXPECT_NE(presets.find("RepititionRateOfVoiceMessage=3\r\nVoiceMessageOnOff=true\r\n"),
                   std::string::npos)
             << presets;
     }},
    {"an existing presets file is updated in place, its other lines kept",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
errors
)",
     "", 0, "",
     [](const fs::path& project) {
         // The folder has to exist before the file can be put into it. An existing folder is left
         // as it is.
         fs::create_directories(project.parent_path() / "drive-c");
         // The prepared file differs from a new one on purpose: bare line feeds, a lower-case
         // section name, an unrelated section, and two of the six entries in another order with
         // other values.
         writeFile(presetsFile(project.parent_path()),
                   "; written on the panel\n[Machine]\nType=3\n\n[project]\nFormatOfDate=2\n"
                   "Language=1033\n; the operator's note\nOther=kept\n");
     },
     [](const fs::path& root) {
         // The section is found regardless of case, so no second [Project] appears. FormatOfDate
         // goes from 2 to 0 and Language from 1033 to 1031 in their old places, while the four
         // missing entries follow at the end of the section in their usual order. The other lines
         // keep their text, and all line ends become CRLF.
         EXPECT_EQ(readFile(presetsFile(root)),
                   "; written on the panel\r\n[Machine]\r\nType=3\r\n\r\n[project]\r\n"
                   "FormatOfDate=0\r\nLanguage=1031\r\n; the operator's note\r\nOther=kept\r\n"
                   "HeaderLanguage=1033\r\nBackgroundOnOff=false\r\n"
                   "RepititionRateOfVoiceMessage=0\r\nVoiceMessageOnOff=false\r\n");
     }},
    {"jump to faults on and to warnings off write 1, 1 and 0",
     R"(set Ch-1.int_linie<.li_b_sprung> 2
call Velkaro.WerteLesen
click Schalter(12)
click Schalter(13)
click Fußzeile.Taste(10)
print var Ch-1.int_linie<.li_b_sprung>
print Velkaro.SprungFehler
print Velkaro.SprungWarnung
)",
     R"(var Ch-1.int_linie<.li_b_sprung> = Integer 1
Velkaro.SprungFehler = true
Velkaro.SprungWarnung = false
)",
     0, "", nullptr,
     [](const fs::path& root) {
         // Switch 11 is not pressed here, so the group stays off and is written as 0. The 1 and 0
         // after it agree with the printed SprungFehler true and SprungWarnung false.
         EXPECT_EQ(readFile(projectIni(root)), demoProjectIni("0", "1", "0"));
     }},
    {"without a line display the project ini is opened and closed with nothing written",
     R"(click FormatDatum
click Fußzeile.Taste(10)
print var parameter<.liniendis_grou>
print var Ch-1.int_linie<.li_b_sprung>
print Component.IniDatei
print Component.IniOffen
print var Ch-1.param_client<.formatdatum>
errors
)",
     R"(var parameter<.liniendis_grou> = Integer 5
var Ch-1.int_linie<.li_b_sprung> = Integer 3
Component.IniDatei = PROJECT/Parameter/Program.ini
Component.IniOffen = false
var Ch-1.param_client<.formatdatum> = Integer 1
)",
     0, "",
     [](const fs::path& project) {
         // The first pair turns the line display off. The group variable gets the Integer 5
         // because OK would write a Boolean there, so the printed Integer 5 proves that it was not
         // touched. The jump value 3 likewise differs from the 1 of the demo project.
         editFile(project / "velkaro-project.ini",
                  {{"liniendisplay>=Boolean true", "liniendisplay>=Boolean false"},
                   {"liniendis_grou>=Boolean false", "liniendis_grou>=Integer 5"},
                   {"li_b_sprung>=Integer 1", "li_b_sprung>=Integer 3"}});
     },
     [](const fs::path& root) {
         // Compared with the file in the source tree, so any rewriting would show, even one that
         // only altered line ends.
         EXPECT_EQ(readFile(projectIni(root)),
                   readFile(fs::path(VELKARO_SOURCE_DIR) /
                            "examples/demo-project/Parameter/Program.ini"));
     }},
    // Each failure to apply is told to the operator, and the changes stay pending: the
    // footer keeps OK and ESC armed and its other keys locked.
    {"a presets file that is a directory is reported, told, and the remaining steps run",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
errors
messages
notices
print var Ch-1.int_linie<.li_b_sprung>
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteBild(10)
print Velkaro.Geaendert
)",
     R"(error = 75 | Path/File access error: 'ROOT/drive-c/MorvekPresets.ini' is no normal file | XVelkaro | ###U:### ###B:false### ###F:0###WerteSchreiben | true
notice = Nicht übernommen: die Voreinstellungsdatei. Die Änderungen bleiben offen.
var Ch-1.int_linie<.li_b_sprung> = Integer 1
Fußzeile.TasteFreigabe(1) = false
Fußzeile.TasteBild(10) = Standard\OK.wmf
Velkaro.Geaendert = true
)",
     0, "",
     [](const fs::path& project) { fs::create_directories(presetsFile(project.parent_path())); },
     [](const fs::path& root) {
         // The folder standing in the file's place must survive the attempt and not be replaced by
         // a file.
         EXPECT_TRUE(fs::is_directory(presetsFile(root)));
         // The failed write must not leave a temporary file beside it either.
         expectOnlyEntries(root / "drive-c", {"MorvekPresets.ini"});
         // The line-display entries are written although the presets failed, as one failing step
         // does not hold up the others.
         EXPECT_EQ(readFile(projectIni(root)), demoProjectIni("1", "1", "0"));
     }},
    {"a missing C: directory is reported and the remaining steps run",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
errors
notices
print Velkaro.Geaendert
)",
     R"(error = 76 | Path not found: 'ROOT/drive-c/MorvekPresets.ini' (Not a directory) | XVelkaro | ###U:### ###B:false### ###F:0###WerteSchreiben | true
notice = Nicht übernommen: die Voreinstellungsdatei. Die Änderungen bleiben offen.
Velkaro.Geaendert = true
)",
     0, "",
     [](const fs::path& project) { writeFile(project.parent_path() / "drive-c", "no directory"); },
     [](const fs::path& root) {
         // Here drive-c is itself a file, so no path below it can be resolved. That gives error
         // 76, where a folder in place of the presets file gives 75. The file must keep its
         // content.
         EXPECT_EQ(readFile(root / "drive-c"), "no directory");
         EXPECT_EQ(readFile(projectIni(root)), demoProjectIni("1", "1", "0"));
     }},
    {"a read-only project ini is reported, left as it was, and the remaining steps run",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
errors
notices
print Header.Sprachen(1031)
print Fußzeile.TasteFreigabe(1)
)",
     R"(error = 70 | Permission denied: 'PROJECT/Parameter/Program.ini' is read-only | XVelkaro | ###U:### ###B:false### ###F:0###WerteSchreiben | true
notice = Nicht übernommen: die Liniendisplay-Einträge des Projekts. Die Änderungen bleiben offen.
Header.Sprachen(1031) = 1033
Fußzeile.TasteFreigabe(1) = false
)",
     0, "",
     [](const fs::path& project) {
         // Without further options permissions() replaces the whole mode, so these three read bits
         // are all that remain and nobody keeps write permission.
         fs::permissions(project / "Parameter/Program.ini",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](const fs::path& root) {
         // The file must be byte for byte the one in the source tree, with no entry changed before
         // the refusal.
         EXPECT_EQ(readFile(projectIni(root)),
                   readFile(fs::path(VELKARO_SOURCE_DIR) /
                            "examples/demo-project/Parameter/Program.ini"));
         // The presets file is complete all the same, so only the step that failed is missing.
         EXPECT_EQ(readFile(presetsFile(root)), kDemoPresets);
         // Looks in the Parameter folder, where a write given up halfway could have left a
         // temporary file.
         expectOnlyEntries(root / "project" / "Parameter", {"Program.ini"});
     }},
    {"a missing project ini is told and created with the line-display entries",
     R"(click Schalter(11)
click Fußzeile.Taste(10)
messages
)",
     "message = File 'PROJECT/Parameter/Program.ini' not found\n", 0, "",
     [](const fs::path& project) { fs::remove(project / "Parameter/Program.ini"); },
     [](const fs::path& root) {
         // The new file holds just the section and the three entries. The comments and the
         // VWStudio line of the demo project's file do not come back.
         EXPECT_EQ(
             readFile(projectIni(root)),
             "[Project]\r\nWithLineDisplayGroup=1\r\nAutoJumpAlarms=1\r\nAutoJumpWarnings=0\r\n");
     }},
};

class ApplyingTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ApplyingTest, PrintsAndWritesWhatOkApplies) {
    // A copy, because the parameter is const and its script pointer is replaced below.
    Scenario s = GetParam();
    // The scenario keeps only a pointer into this string, so the string has to live until
    // expectScenario returns. Taking c_str() from the temporary sum would leave the pointer
    // dangling.
    const std::string script = shown() + s.script;
    s.script = script.c_str();
    expectScenario(s);
}

// Each scenario runs as a test of its own, named after its description. GoogleTest accepts only
// letters, digits and underscores in such names and wants them unique, so testName converts the
// text and two scenarios must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Scenarios, ApplyingTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
