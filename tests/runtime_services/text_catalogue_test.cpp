// SPDX-License-Identifier: MIT
#include "runtime/core/text_catalogue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <thread>

#include "helpers.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::sqliteDatabase;
using velkaro::testing::TempDir;
using velkaro::testing::textsTable;

// One fixture table covers both ways a text can be absent. A key with no row in the asked language
// gives "@" and the key, while a row whose text is NULL gives an empty text. The row without a key
// must not turn the load into an error.
TEST(TextCatalogueTest, GivesTheTextOfAKeyInALanguage) {
    TempDir dir;
    TextCatalogue texts(sqliteDatabase(
        dir, "Texts.db",
        textsTable("('Velkaro.1', 1031, 'Sprache'), ('Velkaro.1', 1033, 'Language'),"
                   " ('Footer.10', 1031, 'OK'), (NULL, 1031, 'no key'), ('Velkaro.2', 1031, NULL)")
            .c_str()));
    EXPECT_EQ(texts.error(), "");
    EXPECT_EQ(texts.text("Velkaro.1", 1033), "Language");
    EXPECT_EQ(texts.text("Velkaro.1"), "Sprache");  // 1031 until switched
    // Footer.10 has a row for 1031 only, so asking for it in 1033 gives the marked key and not the
    // 1031 text.
    EXPECT_EQ(texts.text("Footer.10", 1033), "@Footer.10");
    EXPECT_EQ(texts.text("Velkaro.2"), "");
    EXPECT_EQ(texts.resolve("@Velkaro.1"), "Sprache");
    // Without a leading "@" the input is no key and comes back unchanged.
    EXPECT_EQ(texts.resolve("plain text"), "plain text");
    EXPECT_EQ(texts.resolve("@Missing.7"), "@Missing.7");
}

TEST(TextCatalogueTest, TellsListenersOfALanguageSwitch) {
    TextCatalogue texts;
    texts.add("Velkaro.1", 1033, "Language");
    std::vector<std::string> heard;
    int second = 0;
    texts.addListener([&] {
        heard.push_back(texts.text("Velkaro.1"));
        // `second` is captured by reference: it is still 0 when this listener is added, and holds
        // the real number by the time setLanguage runs the listener.
        texts.removeListener(second);  // removed while the switch is told
    });
    second = texts.addListener([&] { heard.push_back("second"); });
    texts.setLanguage(1033);
    EXPECT_EQ(texts.language(), 1033);
    // The one entry proves two things: the new language already applies when listeners are told,
    // and a listener removed during the round is not called any more.
    EXPECT_EQ(heard, (std::vector<std::string>{"Language"}));
    texts.setLanguage(1033);  // the current language again: no switch
    EXPECT_EQ(heard.size(), 1u);
}

// Another program writing the catalogue while the panel starts holds its lock for a moment:
// the texts are read once it lets go, not left as raw keys.
TEST(TextCatalogueTest, WaitsForTheLockOfAnotherWriter) {
    TempDir dir;
    const std::string path =
        sqliteDatabase(dir, "Texts.db", textsTable("('Velkaro.1', 1031, 'Sprache')").c_str());
    // The promise keeps the catalogue from being opened before the writer holds its lock; without
    // it the load could finish first and the test would pass without any waiting.
    std::promise<void> locked;
    std::thread writer([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        locked.set_value();
        // The lock outlasts the start of the constructor below, so a catalogue that gave up at the
        // first busy answer would show an error and no text.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    TextCatalogue texts(path);
    writer.join();
    EXPECT_EQ(texts.error(), "");
    EXPECT_EQ(texts.text("Velkaro.1"), "Sprache");
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does. A catalogue that simply opened this path would hang the test.
std::string fifo(const TempDir& dir, const std::string& name) {
    const std::string path = (dir.path() / name).string();
    ::mkfifo(path.c_str(), 0600);
    return path;
}

TEST(TextCatalogueTest, AnUnreadableCatalogueIsEmptyAndSaysWhy) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", (dir.path() / "missing.db").string()},
        {"no database", dir.write("text.db", std::string(4096, 'x'))},
        {"no TTexts table", sqliteDatabase(dir, "other.db", "CREATE TABLE Other (x);")},
        {"a FIFO, never waited on", fifo(dir, "fifo.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCatalogue texts(c.path);
        EXPECT_NE(texts.error(), "");
        // With no texts loaded, a reference stays visible as its key instead of turning into an
        // empty text.
        EXPECT_EQ(texts.resolve("@Velkaro.1"), "@Velkaro.1");
    }
}

}  // namespace
}  // namespace velkaro::runtime
