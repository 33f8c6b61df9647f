// SPDX-License-Identifier: MIT
#pragma once
// The runtime's controls on a page site, over a script-mode environment whose project holds
// a small text catalogue (Program/Texts.db) in German, English and Arabic.

#include <sqlite3.h>

#include <QImage>
#include <memory>
#include <string>

#include "../support/runtime_fixture.h"
#include "runtime/widgets/page_driver.h"
#include "runtime/widgets/page_site.h"

namespace velkaro::testing {

// Sets up a page with a fixed size over a started environment and gives derived tests two handles
// on it: site() to create controls and driver() to work them as a user would. The text catalogue
// is written first, then the environment starts, then the page is built on its control context and
// the driver on the page's root. Teardown goes the other way round.
constexpr std::int16_t kGerman = 1031;
// The INSERT in writeTexts() spells these languages as plain numbers, so a change here has to be
// made there too.
constexpr std::int16_t kEnglish = 1033;
constexpr std::int16_t kArabic = 1025;

class ControlsTest : public RuntimeFixture {
  protected:
    // A derived fixture has to call this before it touches page(), driver() or site(), which
    // dereference pointers filled here.
    void SetUp() override {
        writeTexts();
        start();
        page_ = std::make_unique<runtime::PageSite>(env().controlContext(), "Velkaro");
        driver_ = std::make_unique<runtime::PageDriver>(page_->root());
        site().setWidth(19200);
        site().setHeight(15360);
    }

    // The driver was built on the page's root and the page on the environment's context, so each
    // goes before what it rests on.
    void TearDown() override {
        driver_.reset();
        page_.reset();
        RuntimeFixture::TearDown();
    }

    runtime::PageSite& page() { return *page_; }
    runtime::PageDriver& driver() { return *driver_; }
    host::UserControlSite& site() { return page_->site(); }

    static host::Placement at(const std::string& name, float left, float top, float width,
                              float height, std::int16_t index = -1,
                              host::Control* container = nullptr) {
        host::Placement p;
        p.name = name;
        p.index = index;
        p.container = container;
        p.left = left;
        p.top = top;
        p.width = width;
        p.height = height;
        return p;
    }

    // Writes a PNG of `size` pixels in `colour` below the project; returns its path.
    std::string writePicture(const std::string& relative, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The empty file is written first to obtain the full path; saving the image then
        // overwrites it.
        const std::string path = writeProjectFile(relative, "");
        image.save(QString::fromStdString(path), "PNG");
        return path;
    }

  private:
    void writeTexts() {
        // SQLite takes a file of zero bytes as a new, empty database.
        const std::string path = writeProjectFile("Program/Texts.db", "");
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // Coverage is uneven: 'Velkaro.1' has three languages, 'Footer.1003' and 'Footer.10000'
        // German alone.
        const char* sql =
            "CREATE TABLE TTexts (TextKey TEXT, LCID INTEGER, Text TEXT);"
            "INSERT INTO TTexts VALUES"
            " ('Velkaro.1', 1031, 'Sprache'), ('Velkaro.1', 1033, 'Language'),"
            " ('Velkaro.1', 1025, 'اللغة'),"
            " ('Footer.1001', 1031, 'Hilfe'), ('Footer.1001', 1033, 'Help'),"
            " ('Footer.1003', 1031, 'Zugriffsstufe'),"
            " ('Footer.10000', 1031, 'Übernehmen'),"
            " ('Header.0', 1031, 'Voreinstellungen'), ('Header.0', 1033, 'Presets');";
        // Stays null on success; otherwise SQLite allocates the text and sqlite3_free must release
        // it, which also accepts null.
        char* error = nullptr;
        sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(error, nullptr) << error;
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::unique_ptr<runtime::PageSite> page_;
    std::unique_ptr<runtime::PageDriver> driver_;
};

}  // namespace velkaro::testing
