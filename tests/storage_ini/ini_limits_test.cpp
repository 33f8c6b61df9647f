// SPDX-License-Identifier: MIT
// The model's limits of 1000 sections and 10000 entries, and lines it cannot read.
#include <gtest/gtest.h>

#include "ini_host.h"
#include "storage/ini_model.h"

namespace velkaro {
namespace {

using testing::IniTestHost;
using testing::readFile;
using testing::writeFile;

// Checks what the ini model does at its limits, both when a file is read and when a setting is
// added. The generators build files of an exact size, so the line of the first item too many is
// known in advance. In the reading test the open fails, keeps what came before the bad line and
// must not let later output change the file. In the writing test a full model refuses what needs a
// new slot but still takes what fits.
std::string sections(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "[S" + std::to_string(i) + "]\r\n";
    return text;
}

std::string entries(int count) {
    std::string text = "[S]\r\n";
    for (int i = 1; i <= count; ++i) text += "k" + std::to_string(i) + "=v\r\n";
    return text;
}

class IniLimits : public ::testing::Test {
  protected:
    std::string file() const { return host.file("Keys.ini"); }

    IniTestHost host;
};

TEST_F(IniLimits, UnreadableFileIsReportedAndNeverWritten) {
    struct Case {
        const char* name;
        std::string text;
        int number;
        std::string where;
        int AnzahlSektionen, AnzahlEintraege;
        std::string Sektion, Eintrag, Wert;  // the last entry read, if any
    };
    const Case cases[] = {
        {"section 1001", sections(1001) + "[S1]\r\n", 9, "line 1001", 1000, 0, "S1", "k", ""},
        {"entry 10001", entries(10001), 9, "line 10002", 1, 10000, "S", "k10000", "v"},
        {"\"]\" only before \"[\"", "[A]\r\nx=1\r\n]B[\r\n[C]\r\n", 5, "line 3", 1, 1, "A", "x",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), c.text);
        // One host serves all cases and its errors() accumulates, so each case compares against
        // the count at its start.
        const std::size_t reports = host.errors().size();

        EXPECT_FALSE(OpenIni(file(), false, true, "Fußzeile_Laden"));

        ASSERT_EQ(host.errors().size(), reports + 1);
        const runtime::ErrorRecord report = host.errors().back();
        EXPECT_EQ(report.number, c.number);
        EXPECT_NE(report.description.find(file()), std::string::npos) << report.description;
        EXPECT_NE(report.description.find(c.where), std::string::npos) << report.description;
        EXPECT_EQ(IniTestHost::procedureOf(report), "Fußzeile_Laden");
        EXPECT_FALSE(iniModel().IniOffen);
        EXPECT_EQ(iniModel().AnzahlSektionen(), c.AnzahlSektionen);
        EXPECT_EQ(iniModel().AnzahlEintraege(), c.AnzahlEintraege);
        EXPECT_EQ(FindeIniEintrag(c.Sektion, c.Eintrag, false), c.Wert);

        // Output and close after the failed open must not reach the disk; a model written back
        // here would lose everything from the bad line onwards.
        OutputIni("changed", "S1", "k");
        CloseIni("Fußzeile_Laden");
        EXPECT_EQ(readFile(file()), c.text);
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(IniLimits, OutputIniBeyondTheLimitsStoresNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::string Sektion, Eintrag;          // a setting that no longer fits
        std::string fitsSektion, fitsEintrag;  // one that still does
    };
    // With 1000 sections the section table is full, but S1 can still take an entry. With 10000
    // entries no new one fits, but k1 exists already and only changes its value.
    const Case cases[] = {
        {"section 1001", sections(1000), "New", "k", "S1", "new"},
        {"entry 10001 in a new section", entries(10000), "New", "k", "S", "k1"},
        {"entry 10001 in its section", entries(10000), "S", "new", "S", "k1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), c.text);
        ASSERT_TRUE(OpenIni(file(), false, false, "WerteSchreiben"));
        const std::size_t reports = host.errors().size();
        // A copy of the whole model, since the call below works on the global one.
        const IniModel before = iniModel();

        OutputIni("1", c.Sektion, c.Eintrag);

        ASSERT_EQ(host.errors().size(), reports + 1);
        EXPECT_EQ(host.errors().back().number, 9);
        EXPECT_EQ(IniTestHost::procedureOf(host.errors().back()), "OutputIni");
        // Matters most for the second case: section "New" would fit on its own, but must not
        // remain once its entry is refused.
        EXPECT_EQ(iniModel().AnzahlSektionen(), before.AnzahlSektionen());
        EXPECT_EQ(iniModel().AnzahlEintraege(), before.AnzahlEintraege());
        EXPECT_EQ(FindeIniEintrag(c.Sektion, c.Eintrag, false), "");

        OutputIni("w", c.fitsSektion, c.fitsEintrag);
        EXPECT_EQ(FindeIniEintrag(c.fitsSektion, c.fitsEintrag, false), "w");
        // The setting that fits adds no report, so the earlier refusal does not block later
        // output.
        EXPECT_EQ(host.errors().size(), reports + 1);
        CloseIni("WerteSchreiben");
    }
}

}  // namespace
}  // namespace velkaro
