// SPDX-License-Identifier: MIT
// What only the page's own code can arrange: a value marked green as the entry mask leaves
// it, files changed between two showings, a language previewed before the settings are
// read again.

#include <gtest/gtest.h>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// The tests run the page inside the test process and read its controls directly, so they can reach
// states a script could not set up, such as a forced text colour. The access level or stored
// language is written before create(), because the page takes it up at initialisation. After
// show() a test disturbs one thing and then calls the page method or host step that must put it
// right.
constexpr Colour kGreen = rgb(0, 128, 0), kBlack = rgb(0, 0, 0), kGrey = rgb(128, 128, 128);

// An input is operable when the level reaches its Pass: level 1 is below the date's 2, so the date
// turns grey even with green asked for, while the format's 1 is met and stays green.
TEST(PresentationTest, AGreenValueStaysGreenOnlyOnAnOperableInputAndOnlyWhenAsked) {
    // The demo's machine 0 gives the date Pass 2 and the date format Pass 1.
    struct Case {
        const char* name;
        std::int16_t level;
        bool mitGruen;
        Colour day, format;
    } cases[] = {
        {"both operable, green kept", 2, true, kGreen, kGreen},
        {"both operable, green cleared", 2, false, kBlack, kBlack},
        {"the date locked", 1, true, kGrey, kGreen},
        {"both locked", 0, true, kGrey, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageInProcess run;
        run.set("Ch-1.intern<.passwort>", c.level);
        run.host.create();
        run.host.show();
        Velkaro& page = run.host.page();
        page.Sollwert[5]->setForeColor(kGreen);
        page.FormatDatum->setForeColor(kGreen);
        // Both inputs are green at this point, so black or grey afterwards can only come from this
        // call.
        page.EingabeDarstellen(c.mitGruen);
        EXPECT_EQ(page.Sollwert[5]->foreColor(), c.day);
        EXPECT_EQ(page.FormatDatum->foreColor(), c.format);
    }
}

TEST(ShowingTwiceTest, EachShowingReloadsTheDefinitionsAndTheFooterKeys) {
    PageInProcess run;
    run.set("Ch-1.intern<.passwort>", std::int16_t{2});
    run.host.create();
    run.host.show();
    Velkaro& page = run.host.page();
    // The first showing fixes the starting point: level 2 meets Pass 2, so the year is open.
    EXPECT_EQ(page.ItemDefs[7].Pass, 2);
    EXPECT_TRUE(page.Sollwert[7]->enabled());
    EXPECT_EQ(page.Sollwert[7]->upperLimit(), "2099");
    EXPECT_FALSE(page.Fußzeile->tasteFreigabe(6));

    run.host.hide();
    writeFile(run.demo.project() / "Velkaro/Velkaro.ini",
              "[Machine0]\r\nF6=TRUE\r\n[Footer]\r\nF3=Standard\\F_level\r\n"
              "F6=Standard\\F_up_1024.gif\r\n");
    // The level stays at 2, so raising Pass to 3 must lock the input. An UPDATE that matches no
    // row still succeeds in SQLite; the checks after the second showing would catch that.
    changeDefinitions(run.demo.project(),
                      "UPDATE PRESET_DEFS SET Pass = 3, Max = 2030 WHERE var_name = "
                      "'datum_yy' AND machine_type = 0");
    run.host.show();

    EXPECT_EQ(page.ItemDefs[7].Pass, 3);
    EXPECT_FALSE(page.Sollwert[7]->enabled());
    EXPECT_EQ(page.Sollwert[7]->upperLimit(), "2030");
    EXPECT_TRUE(page.Fußzeile->tasteFreigabe(6));
    EXPECT_EQ(page.Fußzeile->tasteBild(6), "Standard\\F_up_1024.gif");
    EXPECT_FALSE(page.Tastenbelegung[1].Belegt);
}

TEST(ReadingTest, ReadingAgainAndTerminatingBringTheHmiBackToTheStoredLanguage) {
    PageInProcess run;
    run.set("Ch-1.param_client<.sprache>", std::int16_t{1036});
    run.host.create();
    run.host.show();
    Velkaro& page = run.host.page();
    EXPECT_EQ(page.VWLanguage->language(), 1036);

    page.VWLanguage->setLanguage(1034);  // a language previewed, not applied
    page.WerteLesen();
    EXPECT_EQ(page.VWLanguage->language(), 1036);
    EXPECT_EQ(page.Header->sprachen(1036), 1033);

    page.VWLanguage->setLanguage(1034);
    run.host.terminate();
    // Read from the environment, which run owns and which outlives terminate().
    EXPECT_EQ(run.environment.texts().language(), 1036);
}

}  // namespace
}  // namespace velkaro::testing
