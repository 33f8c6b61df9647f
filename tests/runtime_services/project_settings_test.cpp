// SPDX-License-Identifier: MIT
#include "runtime/core/project_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "helpers.h"
#include "runtime/core/typed_value.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::TempDir;

// The settings of the file at `path`, every section but the project's own told as unknown.
ProjectSettings readAt(const std::string& path, std::ostream& out) {
    // One diagnostics object serves both the reading and the untaken sections, so all messages for
    // the file reach the same stream. The untaken sections can be told only once the reading has
    // taken its own.
    SettingsDiagnostics diagnostics(path, out);
    ProjectSettings settings = readProjectSettings(diagnostics);
    settings.tellUntaken(diagnostics);
    return settings;
}

// Writes the text under the real name of the settings file, since the messages quote that name
// before the line number. Without a pointer for them the messages are dropped.
ProjectSettings read(const std::string& text, std::string* diagnostics = nullptr) {
    TempDir dir;
    std::ostringstream out;
    ProjectSettings settings = readAt(dir.write(kProjectSettingsFile, text), out);
    if (diagnostics) *diagnostics = out.str();
    return settings;
}

TEST(ProjectSettingsTest, AccessProtectionDefaultsToOn) {
    TempDir dir;
    std::ostringstream out;
    EXPECT_TRUE(readAt((dir.path() / "missing.ini").string(), out).accessProtection);
    EXPECT_TRUE(read("[Project]\n").accessProtection);
    EXPECT_TRUE(read("[Project]\nAccessProtection=true\n").accessProtection);
    // Covers line ends with a carriage return, blanks around the equals sign, and another case in
    // both the name and the value.
    EXPECT_FALSE(read("[Project]\r\naccessprotection = False\r\n").accessProtection);
    // Only the missing file was read with this stream: its absence is normal and must not be told.
    EXPECT_EQ(out.str(), "");
}

TEST(ProjectSettingsTest, AFileThatCannotBeReadIsToldAndGivesTheDefaults) {
    TempDir dir;
    const std::filesystem::path fifo = dir.path() / kProjectSettingsFile;
    // Opening a pipe without a writer blocks, and /dev/zero never ends. The reader must therefore
    // look at the kind of file before reading, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.ini");
    for (const std::filesystem::path& path : {fifo, dir.path() / "zero.ini"}) {
        SCOPED_TRACE(path);
        std::ostringstream out;
        EXPECT_TRUE(readAt(path.string(), out).accessProtection);
        EXPECT_EQ(out.str(), "Path/File access error: '" + path.string() + "' is no normal file\n");
    }
}

TEST(ProjectSettingsTest, ReadsVariableDefaultsOfEveryType) {
    const ProjectSettings settings = read(
        "; defaults\n"
        "[Variables]\n"
        "Ch-1.param_client<.sprache>=Integer 1033\n"
        "L=Long 70000\n"
        "S=Single 0.8\n"
        "D=Double -2.5\n"
        "T=String two words\n"
        "B=Boolean true\n"
        "Y=Byte 255\n"
        "W=Date 2026-12-22 10:00:00\n"
        "E=Empty\n"
        "N=Null\n");
    // The type word decides the type held: Integer is 16 bits wide and Long 32, which 70000 needs.
    // In the date the whole part counts days and the fraction is the time, 10:00 being 10 / 24 of
    // a day.
    const std::vector<std::pair<std::string, Variant>> expected = {
        {"Ch-1.param_client<.sprache>", Variant(std::int16_t{1033})},
        {"L", Variant(std::int32_t{70000})},
        {"S", Variant(0.8f)},
        {"D", Variant(-2.5)},
        {"T", Variant("two words")},
        {"B", Variant(true)},
        {"Y", Variant(std::uint8_t{255})},
        {"W", Variant(Variant::Date{46378 + 10.0 / 24})},  // days since 1899-12-30
        {"E", Variant()},
        {"N", Variant::null()},
    };
    // Compares names, types, values and order. Single 0.8 has to arrive as the float 0.8f, which
    // differs from the double 0.8.
    EXPECT_EQ(settings.variables, expected);
    // Each value's text, as `print var` and the retained variables write it, reads back.
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        // For the Single this also means that the text carries enough digits to give the same
        // float again.
        EXPECT_EQ(parseTypedValue(typedValueText(value)), value);
    }
    EXPECT_EQ(typedValueText(Variant(true)), "Boolean true");
    EXPECT_EQ(typedValueText(Variant("a b")), "String a b");
}

TEST(ProjectSettingsTest, ReportsAndSkipsMalformedLines) {
    std::string diagnostics;
    const ProjectSettings settings = read(
        "[Project]\n"
        "AccessProtection=maybe\n"
        "[Variables]\n"
        "A=Integer 40000\n"
        "B=Integer 1.5\n"
        "C=Colour 3\n"
        "no equals sign\n"
        "D=Null 3\n"
        "E=Long 7\n",
        &diagnostics);
    // The value "maybe" is told, and the default stays in force.
    EXPECT_TRUE(settings.accessProtection);
    // 40000 is above the Integer limit of 32767, 1.5 is no whole number, Colour is no type and
    // Null takes no value. A bad line costs only itself, so E after them is still read.
    ASSERT_EQ(settings.variables.size(), 1u);
    EXPECT_EQ(settings.variables[0].first, "E");
    for (const char* line : {":2: ", ":4: ", ":5: ", ":6: ", ":7: ", ":8: "}) {
        EXPECT_NE(diagnostics.find(std::string(kProjectSettingsFile) + line), std::string::npos)
            << line << " in\n"
            << diagnostics;
    }
    EXPECT_EQ(diagnostics.find(":9: "), std::string::npos);
}

TEST(ProjectSettingsTest, ImpossibleDatesMissingTypesAndRepeatedNamesAreTold) {
    std::string diagnostics;
    const ProjectSettings settings = read(
        "[Variables]\n"
        "A=Date 2026-02-30 00:00:00\n"
        "B=Date 0000-01-01 00:00:00\n"
        "C=Date 99999-01-01 00:00:00\n"
        "novalue=\n"
        "D=Integer 1\n"
        "D=Integer 2\n",
        &diagnostics);
    // Both lines of D are kept in file order, the later one last, while the three bad dates and
    // the line without a value leave no entry.
    EXPECT_EQ(settings.variables,
              (std::vector<std::pair<std::string, Variant>>{{"D", Variant(std::int16_t{1})},
                                                            {"D", Variant(std::int16_t{2})}}));
    // The first date has the right form but names a day that February lacks; the other two have
    // years outside 0100 to 9999. The full wording is checked once, then only its beginning.
    for (const std::string told :
         {":2: A: '2026-02-30 00:00:00' is no date of the calendar from 0100-01-01 to "
          "9999-12-31 as YYYY-MM-DD hh:mm:ss\n",
          ":3: B: '0000-01-01 00:00:00' is no date", ":4: C: '99999-01-01 00:00:00' is no date",
          ":5: novalue: no TYPE VALUE (TYPE one of Integer, Long, Single, Double, String, "
          "Boolean, Byte, Date, Empty, Null)\n",
          ":7: D: set again (first on line 6); this later value is taken\n"})
        EXPECT_NE(diagnostics.find(told), std::string::npos) << told << " in\n" << diagnostics;
}

TEST(ProjectSettingsTest, ManyMalformedLinesAreToldByTheFirstTwentyAndTheirCount) {
    std::string diagnostics, bad;
    // Far more lines than are ever shown, so a missing limit would flood the output.
    for (int i = 0; i < 300000; ++i) bad += "bad\n";
    read("[Variables]\n" + bad, &diagnostics);
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 21);
    EXPECT_NE(diagnostics.find(":21: no NAME=VALUE\n"), std::string::npos) << diagnostics;
    EXPECT_EQ(diagnostics.find(":22: "), std::string::npos);
    EXPECT_NE(diagnostics.find(": 299980 more lines reported, not shown\n"), std::string::npos)
        << diagnostics;
}

}  // namespace
}  // namespace velkaro::runtime
