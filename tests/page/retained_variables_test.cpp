// SPDX-License-Identifier: MIT
// What the page wrote survives a restart of a run that keeps its state directory, and a
// damaged file of retained values is reported, set aside and replaced by the defaults.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// French (the third language) and date format 1, applied with OK.
const std::string kFrenchAndFormat1 = shown() +
                                      "click Flag\n"
                                      "click Selection.Fahne(3)\n"
                                      "click FormatDatum\n"
                                      "click Fußzeile.Taste(10)\n";

// Applies nothing itself, so what it prints was either retained by an earlier run or is a default.
// The closing errors line prints nothing when no error was reported.
const std::string kShowSettings = shown() +
                                  "print Velkaro.AnzeigeSprache\n"
                                  "print Velkaro.DatumFormat\n"
                                  "print VWLanguage.Language\n"
                                  "errors\n";

// The complete output of kShowSettings, so an exact match also proves that no error was reported.
const std::string kFrenchShown =
    "Velkaro.AnzeigeSprache = 1036\nVelkaro.DatumFormat = 1\nVWLanguage.Language = 1036\n";
const std::string kDefaultsShown =
    "Velkaro.AnzeigeSprache = 1031\nVelkaro.DatumFormat = 0\nVWLanguage.Language = 1031\n";

// The same state directory that DemoProjectCopy::run passes with --state, so successive runs on
// one copy share this file.
fs::path retainedFile(const DemoProjectCopy& demo) {
    return demo.root() / "state" / "retained-variables.json";
}

TEST(RetainedVariablesTest, AnAppliedLanguageAndDateFormatSurviveARestart) {
    DemoProjectCopy demo;
    // Empty output here means that errors found nothing to report after the apply.
    const PanelResult first = demo.run(kFrenchAndFormat1 + "errors\n");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    // Kept so that the file can be compared byte for byte after the second run.
    const std::string file = readFile(retainedFile(demo));
    EXPECT_NE(file.find("\"Ch-1.param_client<.sprache>\": \"Integer 1036\""), std::string::npos)
        << file;
    EXPECT_NE(file.find("\"Ch-1.param_client<.formatdatum>\": \"Integer 1\""), std::string::npos);

    // A script's own `set` is not the page's write: it is not retained.
    const PanelResult second = demo.run("set Ch-1.intern<.passwort> 3\n" + kShowSettings);
    EXPECT_EQ(second.out, kFrenchShown);
    EXPECT_EQ(readFile(retainedFile(demo)), file);
}

TEST(RetainedVariablesTest, AScriptRunWithoutStateStartsFromTheDefaultsEachTime) {
    DemoProjectCopy demo;
    // Calls runPanel directly, because DemoProjectCopy::run would add --state and the values would
    // then be retained.
    auto run = [&](const std::string& script, const std::string& name) {
        return runPanel({"--project", demo.project().string(), "--script",
                         writeFile(demo.root() / name, script)});
    };
    // Without this check a failed first run would also leave the defaults, and the test would pass
    // for the wrong reason.
    ASSERT_EQ(run(kFrenchAndFormat1, "first.txt").status, 0);
    EXPECT_EQ(run(kShowSettings, "second.txt").out, kDefaultsShown);
}

TEST(RetainedVariablesTest, ADamagedFileIsReportedOnceSetAsideAndTheDefaultsUsed) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The first two files fail as a whole; the last two are valid JSON holding one value that can
    // not be taken. 70000 does not fit in 16 bits, which end at 65535 even unsigned.
    const Case cases[] = {
        {"cut short", "{\"Ch-1.param_client<.sprache>\": \"Integer 10", "unterminated string"},
        {"no object", "[1, 2]", "no JSON object"},
        {"a value of no type", "{\"Ch-1.param_client<.sprache>\": \"Colour 3\"}",
         "'Ch-1.param_client<.sprache>': unknown type 'Colour'"},
        {"a value out of range", "{\"Ch-1.param_client<.sprache>\": \"Integer 70000\"}",
         "'70000' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProjectCopy demo;
        writeFile(retainedFile(demo), c.bytes);
        const PanelResult result = demo.run(kShowSettings);
        // Damage does not fail the run: it shows up as an error line in the output, and the status
        // stays 0.
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string path = retainedFile(demo).string();
        const std::string aside = path + ".damaged-1";
        EXPECT_EQ(result.out.substr(0, kDefaultsShown.size()), kDefaultsShown);
        // rfind searches backwards from the end of the three default lines, so it returns that
        // very offset only if the error line starts there; a later match would not count.
        EXPECT_EQ(
            result.out.rfind("error = 321 | Retained variables '" + path + "' can not be read (",
                             kDefaultsShown.size()),
            kDefaultsShown.size())
            << result.out;
        EXPECT_NE(result.out.find(c.reason), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("); set aside as '" + aside +
                                  "', the project's defaults are used | VisiWin.Variables | "),
                  std::string::npos)
            << result.out;
        // Three printed settings and one error line make four line ends; a second report would
        // make five.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 4);  // reported once
        EXPECT_EQ(readFile(aside), c.bytes);
        // The next apply retains afresh beside the damaged file, which stays.
        ASSERT_EQ(demo.run(kFrenchAndFormat1).status, 0);
        // The exact match shows that the new file is read and that the old damage is not reported
        // again.
        EXPECT_EQ(demo.run(kShowSettings).out, kFrenchShown);
        EXPECT_EQ(readFile(aside), c.bytes);
    }
}

}  // namespace
}  // namespace velkaro::testing
