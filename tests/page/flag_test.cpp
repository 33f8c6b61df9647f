// SPDX-License-Identifier: MIT
// The waving flag, driven by scripts through the real velkaro-panel at 1280 pixels, where
// a demo flag is 64 x 40 pixels (960 x 600 twips).

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// A script with "PROJECT" standing for the project directory, run after the page was
// created for a screen `width` pixels wide.
PanelResult runFlagScript(const std::string& body,
                          std::function<void(const std::filesystem::path&)> prepare = nullptr,
                          int width = 1280) {
    // The copy has to outlive run, since the script's paths point into it. prepare works on the
    // project folder before the panel starts, so a picture it saves is there when the script asks
    // for it.
    DemoProjectCopy demo;
    if (prepare) prepare(demo.project());
    // The width goes into the host parameter ahead of `create`, because the page is laid out for
    // the width it finds when it is created.
    std::string script =
        "set parameter<.aufloesung> " + std::to_string(width) + "\ncreate\n" + body;
    // Each pass replaces the first PROJECT still in the text and searches again from the start, so
    // a script may name the folder several times. The path put in must not contain PROJECT itself,
    // or the loop would not end.
    for (std::size_t at; (at = script.find("PROJECT")) != std::string::npos;)
        script.replace(at, 7, demo.project().string());
    return demo.run(script);
}

// A plain picture of w x h pixels in the project's folder Standard.
std::function<void(const std::filesystem::path&)> picture(const char* name, int w, int h) {
    // The capture by value copies only the pointer `name`, so the caller passes a string literal
    // or other text that lives until the returned function has run.
    return [=](const std::filesystem::path& project) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        // A failed save leaves this lambda alone, not the test: the failure is recorded and the
        // script still runs, without the picture.
        ASSERT_TRUE(image.save(QString::fromStdString((project / "Standard" / name).string())));
    };
}

// A newline at the end of the text adds no empty last element, so back() is the last printed line.
// An empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The drawing of one frame: for each column x its top t, checked to be drawn as the line
// above it in `colour`, the column's copy at t and the line below it down to the bottom.
std::map<int, int> columnTops(const std::vector<std::string>& draws, const std::string& colour) {
    std::map<int, int> tops;
    // A 960 twip picture has 64 columns of 15 twips, each drawn with three commands, so a frame is
    // 192 lines. A wrong count is recorded and the complete groups are still compared.
    EXPECT_EQ(draws.size(), 3u * 64);
    // The bound i + 2 keeps all three reads inside the vector when the last group is incomplete.
    for (std::size_t i = 0; i + 2 < draws.size(); i += 3) {
        int x = 0, t = 0;
        std::istringstream above(draws[i]);
        std::string draw, eq, kind, x2, y1, c;
        above >> draw >> eq >> kind >> x >> y1 >> x2 >> t >> c;
        EXPECT_EQ(draws[i], "draw = line " + std::to_string(x) + " 0 " + std::to_string(x) + " " +
                                std::to_string(t) + " " + colour);
        EXPECT_EQ(draws[i + 1], "draw = copy " + std::to_string(x) + " 0 15 600 " +
                                    std::to_string(x) + " " + std::to_string(t) + " 15 600");
        // The lower line starts where the copied column ends. With t = 122 it runs from 722 to
        // 856, the display's height of 600 plus 256 twips of room for the wave.
        EXPECT_EQ(draws[i + 2], "draw = line " + std::to_string(x) + " " + std::to_string(t + 600) +
                                    " " + std::to_string(x) + " 856 " + colour);
        // The key is the x read from the output, not one counted from i, so a column that was not
        // drawn is missing from the map.
        tops[x] = t;
    }
    return tops;
}

// The drawing between two printed markers of the output.
std::vector<std::string> between(const std::vector<std::string>& out, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> part;
    bool inside = false;
    for (const std::string& line : out) {
        // The end marker counts only after the start marker, and it is tested before the line is
        // stored, while the start marker is tested after. Neither marker is therefore in the
        // result. If `to` never comes, everything after `from` is returned.
        if (line == to && inside) break;
        if (inside) part.push_back(line);
        if (line == from) inside = true;
    }
    return part;
}

// The picture of w x h twips drawn flat at rest (2 w / 15 down), column by column, with
// `farbe` above and below each column when one is given.
std::string flat(int w, int h, const std::string& farbe = "") {
    // For 960 x 600 the top is 128 and the height 856, so the picture rests with 128 twips free
    // above and below it. For 150 x 75 they are 20 and 115.
    const std::string top = std::to_string(2 * w / 15);
    const std::string height = std::to_string(4 * w / 15 + h);
    std::string all;
    // The last column starts at w - 15: 945 for a width of 960, which makes 64 columns.
    for (int x = 0; x <= w - 15; x += 15) {
        const std::string X = std::to_string(x);
        if (!farbe.empty()) all += "draw = line " + X + " 0 " + X + " " + top + " " + farbe + "\n";
        all += "draw = copy " + X + " 0 15 " + std::to_string(h) + " " + X + " " + top + " 15 " +
               std::to_string(h) + "\n";
        if (!farbe.empty())
            all += "draw = line " + X + " " + std::to_string(2 * w / 15 + h) + " " + X + " " +
                   height + " " + farbe + "\n";
    }
    // Each command ends with a newline, so the result can be joined straight into a case's
    // expected output.
    return all;
}

TEST(FlagTest, TheWorkedExampleFrameByFrame) {
    const PanelResult result =
        runFlagScript(R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
print Flag.Intervall
print Flag.Spalten
print Flag.Anzeige.Width
print Flag.Anzeige.Height
print Flag.Phase
drawing Flag.Anzeige
tick 26
print Flag.Phase
drawing Flag.Anzeige
tick 390
print Flag.Phase
drawing Flag.Anzeige
tick 26
print Flag.Phase
drawing Flag.Anzeige
print Flag.Quelle.Picture
)");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    // The range of the first five lines below would run past the end of a shorter output, so the
    // test stops here instead.
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 5),
              (std::vector<std::string>{"Flag.Intervall = 26", "Flag.Spalten = 64",
                                        "Flag.Anzeige.Width = 960", "Flag.Anzeige.Height = 856",
                                        "Flag.Phase = 0"}));
    // Start draws the picture flat at the rest offset 128 and paints no Farbe.
    std::string start;
    // lines() took the newlines off; they are put back so that the text can be compared with
    // flat().
    for (const std::string& line : between(out, "Flag.Phase = 0", "Flag.Phase = 1"))
        start += line + "\n";
    EXPECT_EQ(start, flat(960, 600));

    const std::map<int, int> first =
        columnTops(between(out, "Flag.Phase = 1", "Flag.Phase = 16"), "192,192,192");
    const std::map<int, int> expectedFirst = {{0, 122},   {15, 128}, {240, 186},
                                              {480, 123}, {720, 58}, {945, 113}};
    // at() throws for a column that was not drawn, which gtest reports as a failure of the test.
    for (const auto& [x, t] : expectedFirst) EXPECT_EQ(first.at(x), t) << "P = 0, x = " << x;

    const std::map<int, int> sixteenth = columnTops(
        between(out, "Flag.Phase = 17", "Flag.Quelle.Picture = Standard/flag_1_1280.bmp"),
        "192,192,192");
    // At x = 480 the top is 0, the highest place in the display: the upper line has no length
    // there and the lower one runs from 600 to 856.
    const std::map<int, int> expectedSixteenth = {{0, 128}, {240, 65}, {480, 0}, {720, 61}};
    for (const auto& [x, t] : expectedSixteenth)
        EXPECT_EQ(sixteenth.at(x), t) << "P = 16, x = " << x;
    EXPECT_EQ(out.back(), "Flag.Quelle.Picture = Standard/flag_1_1280.bmp");
}

TEST(FlagTest, BackColorWhileWavingTakesEffectAtTheNextTick) {
    const PanelResult result =
        runFlagScript(R"(call Flag.Start "PROJECT/Standard/flag_2_1280.bmp" 192,192,192 true
tick 26
drawing Flag.Anzeige
call Flag.BackColor 0,255,0
print Flag.BackColor
print Flag.Farbe
drawing Flag.Anzeige
print Flag.Phase
tick 26
drawing Flag.Anzeige
)");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    // Nothing is drawn between the assignment and the next tick, which paints in it.
    EXPECT_EQ(between(out, "Flag.Farbe = 0,255,0", "Flag.Phase = 1"), std::vector<std::string>{});
    EXPECT_NE(std::find(out.begin(), out.end(), "Flag.BackColor = 0,255,0"), out.end());
    // No printed line is empty here, so the end marker "" is not met and the part runs to the end
    // of the output, which is the one frame after the second tick.
    std::vector<std::string> after = between(out, "Flag.Phase = 1", "");
    // The returned tops are not needed; the expectations inside columnTops check that both lines
    // of every column have the new colour.
    columnTops(after, "0,255,0");
}

// The members are filled by position, so a case that sets `width` must also give `prepare`, if
// only as nullptr. The defaults serve the cases that stop after `expected`.
struct FlagCase {
    const char* name;
    std::string script;
    std::string expected;
    std::function<void(const std::filesystem::path&)> prepare = nullptr;
    int width = 1280;
};

// The expected intervals agree with width times height in pixels divided by 100 and rounded. 64 x
// 40 gives 25.6, so 26; 51 x 32, the flag at 1024, gives 16.32, so 16; 10 x 5 gives 0.5, which
// rounds to the even 0; 1811 x 1810 gives 32779.1, above the 32767 a signed 16-bit number holds.
// In that last case the picture and Spalten are already the new ones when the error comes, and
// only Intervall stays at 26.
const FlagCase kCases[] = {
    {"the flag takes its place on the page, and its source and display the flag's size",
     R"(print Flag.Left
print Flag.Width
print Flag.Height
print Flag.Quelle.Width
print Flag.Quelle.Height
print Flag.Anzeige.Width
print Flag.Anzeige.Height
call Flag.Start "PROJECT/Standard/flag_1_1024.bmp" 192,192,192 true
print Flag.Anzeige.Width
print Flag.Anzeige.Height
print Flag.Intervall
)",
     "Flag.Left = 360\nFlag.Width = 1080\nFlag.Height = 990\nFlag.Quelle.Width = 1080\n"
     "Flag.Quelle.Height = 990\nFlag.Anzeige.Width = 1080\nFlag.Anzeige.Height = 990\n"
     "Flag.Anzeige.Width = 765\nFlag.Anzeige.Height = 684\nFlag.Intervall = 16\n",
     nullptr, 1024},
    {"Start while waving starts again at phase 0 with the new picture and colour",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
tick 78
print Flag.Phase
call Flag.Start "PROJECT/Standard/flag_2_1280.bmp" 0,255,0 true
print Flag.Phase
print Flag.Farbe
print Flag.BackColor
print Flag.Quelle.Picture
)",
     "Flag.Phase = 3\nFlag.Phase = 0\nFlag.Farbe = 0,255,0\nFlag.BackColor = 0,255,0\n"
     "Flag.Quelle.Picture = Standard/flag_2_1280.bmp\n"},
    {"Phase runs 0 to Spalten and wraps to 0",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
tick 1638
print Flag.Phase
tick 26
print Flag.Phase
tick 26
print Flag.Phase
)",
     "Flag.Phase = 63\nFlag.Phase = 64\nFlag.Phase = 0\n"},
    {"a picture of 50 pixels, half a millisecond rounded to even, gives interval 0 and never ticks",
     R"(call Flag.Start "PROJECT/Standard/tiny.png" 192,192,192 true
print Flag.Intervall
print Flag.Spalten
drawing Flag.Anzeige
tick 100000
print Flag.Phase
drawing Flag.Anzeige
errors
)",
     "Flag.Intervall = 0\nFlag.Spalten = 10\n" + flat(150, 75) + "Flag.Phase = 0\n",
     picture("tiny.png", 10, 5)},
    {"an interval beyond 16 bits is reported and the old one kept",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
call Flag.Start "PROJECT/Standard/huge.png" 192,192,192 true
print Flag.Intervall
print Flag.Spalten
print Flag.Quelle.Picture
errors
)",
     "Flag.Intervall = 26\nFlag.Spalten = 1811\nFlag.Quelle.Picture = Standard/huge.png\n"
     "error = 6 | Overflow | XVelkaro | ###U:### ###B:false### ###F:0###Start | true\n",
     picture("huge.png", 1811, 1810)},
    {"a picture that cannot be loaded is reported and the old one kept",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
call Flag.Start "PROJECT/Standard/flag_99_1280.bmp" 0,255,0 true
print Flag.Quelle.Picture
print Flag.Intervall
print Flag.Farbe
errors
)",
     "Flag.Quelle.Picture = Standard/flag_1_1280.bmp\nFlag.Intervall = 26\n"
     "Flag.Farbe = 0,255,0\n"
     "error = 53 | File not found | XVelkaro | ###U:### ###B:false### ###F:0###Start | true\n"},
    {"an empty name loads no picture, clears the display and reports nothing",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
drawing Flag.Anzeige
call Flag.Start "" 192,192,192 true
drawing Flag.Anzeige
print Flag.Quelle.Picture
print Flag.Intervall
errors
)",
     flat(960, 600) + "draw = clear\n" + flat(960, 600) +
         "Flag.Quelle.Picture = \nFlag.Intervall = 26\n"},
    {"Start false stops the waving and draws the picture flat with Farbe around it",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 0,255,0 true
drawing Flag.Anzeige
call Flag.Start "" 192,192,192 false
print Flag.Farbe
drawing Flag.Anzeige
tick 1000
print Flag.Phase
drawing Flag.Anzeige
)",
     flat(960, 600) + "Flag.Farbe = 0,255,0\n" + flat(960, 600, "0,255,0") + "Flag.Phase = 0\n"},
    {"a disabled flag goes on waving",
     R"(call Flag.Start "PROJECT/Standard/flag_1_1280.bmp" 192,192,192 true
call Flag.Enabled false
print Flag.Enabled
tick 52
print Flag.Phase
)",
     "Flag.Enabled = false\nFlag.Phase = 2\n"},
};

// gtest finds this overload through the namespace of FlagCase and uses it to show a parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class FlagScriptTest : public ::testing::TestWithParam<FlagCase> {};

// The whole output is compared, so a script ending in `errors` with no error line expected also
// proves that nothing was reported. In the same way a second `drawing` with nothing after it
// proves that no frame was drawn since the first.
TEST_P(FlagScriptTest, PrintsWhatTheFlagHolds) {
    const FlagCase& c = GetParam();
    const PanelResult result = runFlagScript(c.script, c.prepare, c.width);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
}

// gtest needs a different name for each case, made of letters, digits and underscores, so the case
// names must still differ after testName has converted them.
INSTANTIATE_TEST_SUITE_P(Scripts, FlagScriptTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
