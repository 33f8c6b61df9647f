// SPDX-License-Identifier: MIT
// The demo project as make-demo-project writes it: every file the presets page names exists
// for each screen width and can be read as the page reads it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/profile_reader.h"
#include "runtime/core/project_directory.h"
#include "runtime/core/project_settings.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Runs the demo project generator as a separate process, then checks its output through the routes
// a reader would take: Windows names through ProjectDirectory, ini keys through the profile
// reader, tables through SQLite, pictures through Qt. The fixture generates one tree for the whole
// suite, and its tests share it, so a test that altered a file would change what later tests see.
// The small helpers turn names into paths, bytes and rows, and most expectations rest on them. The
// reproducibility test generates a second tree for comparison, and the command line test at the
// end runs the tool without the fixture.
constexpr int kScreenWidths[] = {800, 1024, 1280};
// Flags are numbered from 1 up to this value, while their texts start at 0. The number after it
// must have neither a picture nor a text, so raising the count means adding both.
constexpr int kFlagCount = 30;
// Compared as decimal text with the LCID column of the text table. Their order here has no effect
// on the checks.
constexpr std::int16_t kLanguages[] = {1031, 1033, 1036, 1034, 1025};

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A project-relative Windows name as the runtime finds it, or nothing when no such file or
// directory exists.
std::optional<fs::path> resolve(const fs::path& root, const std::string& windowsName) {
    runtime::ProjectDirectory project(root.string(), (root / "drive-c").string(), true);
    const fs::path path = project.fullPath(windowsName);
    // The path that fullPath returns is not taken as proof that anything is there, so existence is
    // tested separately.
    if (!fs::exists(path)) return std::nullopt;
    return path;
}

// A key of an ini file as the runtime's profile reader answers it, "<none>" when missing.
std::string iniValue(const fs::path& file, const std::string& section, const std::string& key) {
    return runtime::ProfileFileReader().getPrivateProfileString(section, key, "<none>", 256,
                                                                file.string());
}

QString qt(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QByteArray contents(const fs::path& path) {
    QFile file(qt(path));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. If the open fails, the caller gets empty bytes and the test is
    // already marked failed. Without the Text flag, CRLF line ends arrive unchanged, which the
    // line end check needs.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// Runs make-demo-project into a fresh temporary directory.
std::unique_ptr<QTemporaryDir> generate() {
    // QTemporaryDir deletes its folder when it is destroyed, so whoever holds the returned pointer
    // must keep it for as long as the files are used.
    auto dir = std::make_unique<QTemporaryDir>();
    EXPECT_TRUE(dir->isValid());
    QProcess tool;
    tool.start(MAKE_DEMO_PROJECT, {dir->path()});
    // False after two minutes, but also when the tool could not be started at all.
    EXPECT_TRUE(tool.waitForFinished(120000));
    // Checked apart from the exit code, which means nothing after a crash.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return dir;
}

class Database {
  public:
    explicit Database(const fs::path& path) {
        // Without SQLITE_OPEN_CREATE a missing file is an error here and not a new, empty
        // database.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
            << path;
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed in either case;
    // closing a null handle does nothing.
    ~Database() { sqlite3_close(db_); }

    // Every row of `sql`, each column as text (NULL as "<null>").
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::vector<std::string>> result;
        // A statement that does not compile, for instance because a table or column is missing,
        // fails the test and yields no rows. SQLite leaves the statement null then, so there is
        // nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite converts the value to text by its stored type: an integer 1031 reads
                // "1031", a real one "1031.0". The pointer holds only until the next step or
                // finalize, so the text is copied into the row at once.
                const auto* text = sqlite3_column_text(statement, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            result.push_back(row);
        }
        // Must come before the connection closes: sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

class DemoProject : public testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tool is not started again for each
    // test. Ownership passes from the unique_ptr to the static pointer, and TearDownTestSuite must
    // delete it.
    static void SetUpTestSuite() { generated_ = generate().release(); }
    static void TearDownTestSuite() {
        // Deleting the object also removes the generated folder from the disk.
        delete generated_;
        generated_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences the shared
    // pointer.
    static fs::path root() { return generated_->path().toStdString(); }

    static QTemporaryDir* generated_;
};

QTemporaryDir* DemoProject::generated_ = nullptr;

struct PagePicture {
    std::string name;  // as the page asks for it, before the width and the extension
    std::string extension;
    QSize designSize;  // at 1280 pixels
};

std::vector<PagePicture> pagePictures() {
    // Backslashes and mixed case are kept on purpose, since resolve has to find the files from
    // these spellings. "standard\Empty_" and "standard\empty_" must both lead to a picture.
    std::vector<PagePicture> pictures = {
        {"standard\\Empty_", ".gif", {64, 40}},  // the flag keys' empty picture
        {"standard\\empty_", ".gif", {64, 40}},  // the same, as the flag list spells it
        {"Standard\\F_engine_", ".gif", {64, 64}},
        {"Standard\\F_Exit_", ".gif", {64, 64}},
        {"Standard\\F_up_", ".gif", {64, 40}},
        {"Standard\\F_down_", ".gif", {64, 40}},
        {"Standard\\service_", ".bmp", {1280, 1024}},
        {"Velkaro\\Velkaro_LangView_", ".gif", {68, 48}},
        {"Velkaro\\Velkaro_LangHeader_", ".gif", {68, 48}},
        {"Velkaro\\Velkaro_flagpost_", ".gif", {16, 105}},
    };
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        pictures.push_back({"standard\\flag_" + std::to_string(flag) + "_", ".bmp", {64, 40}});
    }
    return pictures;
}

int scaled(int design, int width) {
    // nearbyint rounds halves to the even number in the default rounding mode. A design width of
    // 68 at screen width 800 gives 42.5 and so 42, where std::round would give 43; the picture
    // sizes must follow the same rule.
    return static_cast<int>(std::nearbyint(design * width / 1280.0));
}

TEST_F(DemoProject, EveryPictureThePageNamesLoadsAtItsSizeForEachScreenWidth) {
    for (const int width : kScreenWidths) {
        for (const PagePicture& picture : pagePictures()) {
            // For example "standard\flag_7_" at width 1024 becomes "standard\flag_7_1024.bmp".
            const std::string name = picture.name + std::to_string(width) + picture.extension;
            SCOPED_TRACE(name);
            const auto path = resolve(root(), name);
            // Must be an ASSERT, as the path is dereferenced next.
            ASSERT_TRUE(path) << "missing";
            QImageReader reader(qt(*path));
            // Decodes the whole picture, so damaged pixel data fails as well as a bad header.
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(image.width(), scaled(picture.designSize.width(), width));
            EXPECT_EQ(image.height(), scaled(picture.designSize.height(), width));
        }
    }
}

TEST_F(DemoProject, FlagsAre24BitBitmapsAndTheEmptyPictureIsNeutralGrey) {
    for (const int width : kScreenWidths) {
        for (int flag = 1; flag <= kFlagCount; ++flag) {
            const auto path = resolve(root(), "Standard\\flag_" + std::to_string(flag) + "_" +
                                                  std::to_string(width) + ".bmp");
            ASSERT_TRUE(path);
            const QByteArray bmp = contents(*path);
            // Guards the reads of bytes 28 and 29 below.
            ASSERT_GT(bmp.size(), 30);
            EXPECT_EQ(bmp.left(2), "BM");
            // The bits per pixel stand at offset 28, low byte first: 14 bytes of file header plus
            // 14 bytes into the info header. 24 is stored as 0x18 0x00. The casts keep a signed
            // char from spreading its sign bit.
            EXPECT_EQ(
                static_cast<unsigned char>(bmp[28]) | static_cast<unsigned char>(bmp[29]) << 8, 24)
                << *path;
        }
        const QImage empty(
            qt(*resolve(root(), "Standard\\Empty_" + std::to_string(width) + ".gif")));
        // qRgb sets alpha to 255, so the comparison also fails on a transparent pixel of the right
        // grey.
        for (int y = 0; y < empty.height(); ++y) {
            for (int x = 0; x < empty.width(); ++x)
                ASSERT_EQ(empty.pixel(x, y), qRgb(192, 192, 192));
        }
    }
}

TEST_F(DemoProject, EachFileHasOneSpellingSoThatCaseInsensitiveLookupsAreUnambiguous) {
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        if (!entry.is_directory()) continue;
        // A new set for each directory: the same name may occur in two folders, but not twice in
        // one.
        std::set<std::string> seen;
        for (const auto& child : fs::directory_iterator(entry.path())) {
            // insert reports false when the lower-cased name is already there, as with "Flag.gif"
            // beside "flag.GIF".
            EXPECT_TRUE(seen.insert(lower(child.path().filename().string())).second)
                << child.path();
        }
    }
}

TEST_F(DemoProject, FooterKeysInUseHavePicturesForEveryLevelAndWidth) {
    const fs::path keys = root() / "Velkaro" / "Velkaro.ini";
    // The value for F3 is only the beginning of a file name; the loop at the end adds level, width
    // and extension. With level 2 and width 1024 it becomes the stem followed by "2_1024.gif".
    const std::string stem = iniValue(keys, "Footer", "F3");
    ASSERT_NE(stem, "<none>");
    for (const char* machine : {"Machine0", "Machine3"}) {
        SCOPED_TRACE(machine);
        auto used = [&](const std::string& name) { return lower(iniValue(keys, machine, name)); };
        EXPECT_EQ(used("F3"), "true");
        EXPECT_NE(used("F4"), "true") << "key 4 is the engineering key";
        EXPECT_NE(used("F10"), "true") << "key 10 is the OK key";
        for (int key = 1; key <= 10; ++key) {
            const std::string name = "F" + std::to_string(key);
            // Key 3 is left out because its entry is a stem and not a complete file name, which
            // the other keys' entries must be.
            if (key == 3 || used(name) != "true") continue;
            const std::string picture = iniValue(keys, "Footer", name);
            ASSERT_NE(picture, "<none>") << name;
            EXPECT_TRUE(resolve(root(), picture)) << picture;
        }
    }
    for (int level = 0; level <= 5; ++level) {
        for (const int width : kScreenWidths) {
            const std::string name =
                stem + std::to_string(level) + "_" + std::to_string(width) + ".gif";
            const auto path = resolve(root(), name);
            ASSERT_TRUE(path) << name;
            EXPECT_FALSE(QImage(qt(*path)).isNull()) << name;
        }
    }
}

TEST_F(DemoProject, PresetDefinitionsHoldAllThirteenSettingsOfMachineZeroWithinTheirRanges) {
    Database db(root() / "Velkaro" / "Velkaro.mdb");
    const auto rows = db.rows(
        "SELECT var_name, offset_or_bitno, abs_min, Min, Max, abs_max, Pass FROM PRESET_DEFS "
        "WHERE machine_type = 0");
    // A multiset, so that a setting defined twice makes the comparison fail; a set would hide the
    // duplicate.
    std::multiset<std::string> names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        names.insert(row[0]);
        EXPECT_EQ(row[1], "0");
        // std::stod throws on "<null>", so a missing limit ends the test with a failure. The
        // limits must nest: abs_min <= Min <= Max <= abs_max.
        const double absMin = std::stod(row[2]), min = std::stod(row[3]), max = std::stod(row[4]),
                     absMax = std::stod(row[5]);
        EXPECT_LE(absMin, min);
        EXPECT_LE(min, max);
        EXPECT_LE(max, absMax);
        EXPECT_GE(std::stoi(row[6]), 0);
        EXPECT_LE(std::stoi(row[6]), 5);
    }
    const std::multiset<std::string> expected = {"Ch-1.param_client<.sprache>",
                                                 "Ch-1.param_client<.sprachwiederholung>",
                                                 "Ch-1.param_client<.hintergrundgrafik>",
                                                 "Ch-1.param_client<.formatdatum>",
                                                 "datum_dd",
                                                 "datum_mm",
                                                 "datum_yy",
                                                 "zeit_hh",
                                                 "zeit_mm",
                                                 "zeit_ss",
                                                 "kopf",
                                                 "sprungfehler",
                                                 "sprungwarnung"};
    EXPECT_EQ(names, expected);

    const auto hours =
        db.rows("SELECT Min, Max FROM PRESET_DEFS WHERE var_name = 'zeit_hh' AND machine_type = 0");
    ASSERT_EQ(hours.size(), 1u);
    // Compared as numbers, so it does not matter whether the column yields "0" or "0.0".
    EXPECT_EQ(std::stod(hours[0][0]), 0);
    EXPECT_EQ(std::stod(hours[0][1]), 23);
    EXPECT_EQ(db.rows("SELECT * FROM PRESET_DEFS WHERE machine_type = 3").size(), 13u);
    // With the two counts for machine types 0 and 3, this fixes the table at 26 rows.
    EXPECT_EQ(db.rows("SELECT * FROM PRESET_DEFS WHERE machine_type NOT IN (0, 3)").size(), 0u);
}

TEST_F(DemoProject, BothLanguageTablesListTheFiveLanguagesWithTheirFlags) {
    // The rows are compared in sequence, so their order counts too. The ".0" in the second column
    // shows that KBLayout must be stored as a real number, while LCID and Flag are stored so that
    // they read without one.
    const std::vector<std::vector<std::string>> expected = {
        {"1031", "1031.0", "Lucida Sans Unicode", "1"},
        {"1033", "1033.0", "Lucida Sans Unicode", "2"},
        {"1036", "1036.0", "Lucida Sans Unicode", "3"},
        {"1034", "1034.0", "Lucida Sans Unicode", "4"},
        {"1025", "1025.0", "Arial", "5"}};
    Database mdb(root() / "Program" / "Panvex.mdb");
    EXPECT_EQ(mdb.rows("SELECT LCID, KBLayout, Font, Flag FROM TLanguages"), expected);
    Database vws(root() / "Program" / "Panvex.vws");
    EXPECT_EQ(vws.rows("SELECT LCID, KBLayout, Font, Flag FROM TcfgLanguages"), expected);
}

TEST_F(DemoProject, EveryTextThePageShowsExistsOnceInEachLanguage) {
    std::vector<std::string> keys = {
        "Velkaro.0",      "Velkaro.1",      "Velkaro.2",      "Velkaro.20",     "Velkaro.3",
        "Velkaro.4",      "Velkaro.5",      "Velkaro.8",      "Velkaro.40",     "Velkaro.41",
        "Velkaro.42",     "Velkaro.100",    "Header.0",       "Eingabemaske.1", "Eingabemaske.2",
        "Eingabemaske.3", "Eingabemaske.4", "Eingabemaske.5", "Eingabemaske.6", "LineDisplay.11",
        "LineDisplay.12", "LineDisplay.13", "Standard.15000", "Footer.10000"};
    for (int flag = 0; flag <= kFlagCount; ++flag)
        keys.push_back("Language." + std::to_string(flag));
    // Each machine has a block of 100 numbers: machine 0, key 1 is Footer.1001, and machine 3, key
    // 11 is Footer.1311.
    for (const int machine : {0, 3}) {
        for (int key = 1; key <= 11; ++key) {
            keys.push_back("Footer." + std::to_string(1000 + 100 * machine + key));
        }
    }

    Database db(root() / "Program" / "Texts.db");
    // Maps key and language to a list of texts, so that a duplicate row shows as a second entry
    // and does not overwrite the first.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> texts;
    for (const auto& row : db.rows("SELECT TextKey, LCID, Text FROM TTexts")) {
        texts[{row[0], row[1]}].push_back(row[2]);
    }
    for (const std::string& key : keys) {
        for (const std::int16_t lcid : kLanguages) {
            SCOPED_TRACE(key + " in " + std::to_string(lcid));
            const auto found = texts.find({key, std::to_string(lcid)});
            ASSERT_NE(found, texts.end());
            ASSERT_EQ(found->second.size(), 1u);
            // This one text may be empty, but its row must still exist.
            if (key != "Footer.10000") {
                EXPECT_FALSE(found->second.front().empty());
            }
        }
    }
    // The flag list runs up to the first number with neither a picture nor a text.
    EXPECT_FALSE(texts.count({"Language." + std::to_string(kFlagCount + 1), "1031"}));
    EXPECT_FALSE(resolve(root(), "Standard\\flag_" + std::to_string(kFlagCount + 1) + "_1024.bmp"));
    // Compared byte for byte, so text stored in another encoding would fail here.
    EXPECT_EQ(texts.at({"Velkaro.0", "1025"}).front(), "الإعدادات المسبقة");
}

// Checks the two headers of a placeable metafile as a player reads them.
void expectPlaceableMetafile(const QByteArray& wmf) {
    // 22 bytes of placeable header and 18 bytes of standard header, which also covers the fixed
    // offsets read below.
    ASSERT_GE(wmf.size(), 40);
    // Reads a 16-bit value, low byte first. Without the casts a byte above 127 could turn negative
    // and spoil the upper bits.
    auto word = [&](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(wmf[at]) |
                                     static_cast<unsigned char>(wmf[at + 1]) << 8);
    };
    EXPECT_EQ(word(0) | word(2) << 16, 0x9ac6cdd7u);
    unsigned checksum = 0;
    // The checksum is the XOR of the ten words in bytes 0 to 19; the word at 20 stores it.
    for (int at = 0; at < 20; at += 2) checksum ^= word(at);
    EXPECT_EQ(word(20), checksum);
    EXPECT_EQ(word(14), 1440u);    // units per inch
    EXPECT_EQ(word(22), 1u);       // metafile type
    EXPECT_EQ(word(24), 9u);       // header size in words
    EXPECT_EQ(word(26), 0x0300u);  // version
    // The size field counts 16-bit words and leaves out the 22-byte placeable header: a file of
    // 122 bytes must state 50.
    EXPECT_EQ((word(28) | word(30) << 16) * 2, static_cast<unsigned>(wmf.size() - 22));
    // The length is given because the literal contains zero bytes, at the first of which
    // QByteArray would otherwise stop.
    EXPECT_EQ(wmf.right(6), QByteArray("\x03\x00\x00\x00\x00\x00", 6));  // end-of-file record
}

TEST_F(DemoProject, FooterMetafilesArePlaceableMetafilesThatLibwmfDraws) {
    const QTemporaryDir output;
    for (const char* name : {"OK.wmf", "ESC.wmf"}) {
        SCOPED_TRACE(name);
        const fs::path path = root() / "Standard" / name;
        // An ASSERT that fails in the helper returns only from the helper, so the conversion below
        // still runs.
        expectPlaceableMetafile(contents(path));

        const fs::path svgPath = fs::path(output.path().toStdString()) / "picture.svg";
        QProcess wmf2svg;
        wmf2svg.start(WMF2SVG, {"-o", qt(svgPath), qt(path)});
        ASSERT_TRUE(wmf2svg.waitForFinished(30000)) << "wmf2svg at " << WMF2SVG;
        EXPECT_EQ(wmf2svg.exitCode(), 0) << wmf2svg.readAllStandardError().toStdString();
        const std::string svg = contents(svgPath).toStdString();
        EXPECT_NE(svg.find("<polygon"), std::string::npos) << svg;
        EXPECT_NE(svg.find("fill:"), std::string::npos) << svg;
        // The shapes must be filled with a colour of their own, so neither a missing fill nor
        // plain black is accepted.
        for (const char* wrong : {"fill:none", "fill:black"}) {
            EXPECT_EQ(svg.find(wrong), std::string::npos) << "brush not read: " << svg;
        }
    }
}

TEST_F(DemoProject, IniFilesHoldWhatThePageAndTheRuntimeRead) {
    const fs::path program = root() / "Parameter" / "Program.ini";
    const QByteArray bytes = contents(program);
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "CRLF line ends";
    EXPECT_EQ(lower(iniValue(program, "Project", "VWStudio")), "false");
    for (const char* key : {"WithLineDisplayGroup", "AutoJumpAlarms", "AutoJumpWarnings"}) {
        EXPECT_NE(iniValue(program, "Project", key), "<none>") << key;
    }

    std::ostringstream diagnostics;
    runtime::ProjectSettings settings;
    {
        runtime::SettingsDiagnostics told((root() / "velkaro-project.ini").string(), diagnostics);
        settings = runtime::readProjectSettings(told);
        settings.tellUntaken(told);
    }
    // Any message at all while the settings are read fails the test, so the demo's settings file
    // has to be read without complaint.
    EXPECT_EQ(diagnostics.str(), "");
    EXPECT_TRUE(settings.accessProtection);
    // The demo ships at the operator's access level: an engineer's level comes from the
    // machine, not from a project on every panel.
    const auto level =
        std::find_if(settings.variables.begin(), settings.variables.end(),
                     [](const auto& v) { return v.first == "Ch-1.intern<.passwort>"; });
    // Must hold before the iterator is dereferenced.
    ASSERT_NE(level, settings.variables.end());
    // The value is compared with a 16-bit integer Variant.
    EXPECT_EQ(level->second, Variant(std::int16_t{0}));
    const std::set<VarType> types = {VarType::Integer, VarType::Long,   VarType::Single,
                                     VarType::Double,  VarType::String, VarType::Boolean};
    std::set<std::string> names;
    for (const auto& [name, value] : settings.variables) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(types.count(value.type()));
        names.insert(name);
    }
    // The variables the page reads, spelled as it reads them; reading one that was never
    // written is an error.
    for (const char* name :
         {"Ch-1.param_client<.sprache>", "Ch-1.param_client<.hsprache>",
          "Ch-1.param_client<.hintergrundgrafik>", "Ch-1.param_client<.formatdatum>",
          "Ch-1.param_client<.arabisch>", "parameter<.liniendis_grou>",
          "Ch-1.int_linie<.li_b_sprung>", "parameter<.aufloesung>", "parameter<.liniendisplay>",
          "Ch-1.intern<.aktuelle_maschine>", "Ch-1.intern<.passwort>", "parameter<.uhrzeiteingabe>",
          "Ch-1.intern_v<.i1_02>", "Ch-1.intern_v<.i1_04>", "Ch-1.intern_v<.i1_09>"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

// The committed project is the generator's output: a second run changes no byte of it.
TEST_F(DemoProject, GeneratingAgainGivesTheCommittedFilesByteForByte) {
    const fs::path committed = fs::path(VELKARO_SOURCE_DIR) / "examples" / "demo-project";
    // Held until the end of the test, because its destruction would delete the files that the
    // second path points to.
    const auto again = generate();
    const fs::path second = again->path().toStdString();
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), root());
        SCOPED_TRACE(relative.string());
        ++files;
        const QByteArray bytes = contents(entry.path());
        // EXPECT_TRUE on the comparison, where EXPECT_EQ would print both files' bytes on a
        // difference.
        EXPECT_TRUE(bytes == contents(second / relative)) << "differs between two runs";
        // Checked first, so a file absent from the examples folder is reported as such and not as
        // a failed read.
        ASSERT_TRUE(fs::exists(committed / relative)) << "not committed";
        EXPECT_TRUE(bytes == contents(committed / relative))
            << "committed file is stale: regenerate examples/demo-project";
    }
    // Without this, an empty tree would pass, since the loop would compare nothing.
    EXPECT_GT(files, 0u);
}

// The command line of a new user: the usage, the version, and an argument that looks like
// an option is no output folder. None of them writes anything.
TEST(MakeDemoProject, AnswersHelpAndVersionAndRefusesAnOptionAsItsFolder) {
    const struct {
        QStringList arguments;
        int status;
        std::string outBegins, err;
    } cases[] = {
        {{"--help"}, 0, "Usage: make-demo-project DIR\n", ""},
        {{"-h"}, 0, "Usage: make-demo-project DIR\n", ""},
        {{"--version"}, 0, "make-demo-project ", ""},
        {{"--force"}, 2, "", "make-demo-project: unknown option --force (see --help)\n"},
        {{}, 2, "", "make-demo-project: expected one output folder (see --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A fresh, empty folder for each case, used as the tool's working directory. If "--force"
        // were taken as a relative output folder, it would appear here and fail the emptiness
        // check.
        QTemporaryDir dir;
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(MAKE_DEMO_PROJECT, c.arguments);
        ASSERT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), c.status);
        // Only the beginning of the output is compared, so the version number and the rest of the
        // usage text can change freely. The error output must match in full.
        EXPECT_EQ(tool.readAllStandardOutput().toStdString().substr(0, c.outBegins.size()),
                  c.outBegins);
        EXPECT_EQ(tool.readAllStandardError().toStdString(), c.err);
        EXPECT_TRUE(fs::is_empty(dir.path().toStdString()))
            << "it wrote into its working directory";
    }
}

}  // namespace
}  // namespace velkaro
