// SPDX-License-Identifier: MIT
#include "helpers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velkaro::testing {

namespace fs = std::filesystem;

// QBuffer writes into bytes without owning it, so bytes is declared first and outlives the buffer.
// The format has to be named, as there is no file name whose extension could tell it.
std::string encoded(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::string dataFile(const std::string& name) {
    return std::string(VELKARO_SOURCE_DIR) + "/tests/runtime_services/data/" + name;
}

// SQLite creates a missing file but not its directories, hence create_directories first. The SQL
// may hold several statements, since sqlite3_exec runs them in turn.
std::string sqliteDatabase(const TempDir& dir, const std::string& relative, const char* sql) {
    const fs::path path = dir.path() / relative;
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // error stays null on success, and its text is streamed only when the check fails. EXPECT lets
    // the function go on, so the message is freed and the database closed in both cases;
    // sqlite3_free accepts null.
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
    sqlite3_close(db);
    return path.string();
}

std::string textsTable(const std::string& rows) {
    std::string sql = "CREATE TABLE TTexts (TextKey TEXT, LCID INTEGER, Text TEXT);";
    // An INSERT without any rows would be a syntax error, so it is left out for an empty table.
    if (!rows.empty()) sql += "INSERT INTO TTexts VALUES " + rows + ";";
    return sql;
}

namespace wmf {

namespace {

// Low byte first, as metafiles store their numbers: 0x020B becomes the bytes 0B 02.
void putWord(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void putDoubleWord(std::string& out, std::uint32_t value) {
    putWord(out, static_cast<std::uint16_t>(value & 0xffff));
    putWord(out, static_cast<std::uint16_t>(value >> 16));
}

// Reads just the low word of the size, which is enough for records below 65536 words. The casts
// keep bytes from 0x80 up from being sign-extended.
std::uint32_t wordsOf(const std::string& record) {
    return static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
}

}  // namespace

std::string record(std::uint16_t function, const std::vector<std::int16_t>& parameters) {
    std::string out;
    // The 3 covers the size itself (two words) and the function (one word). A record with four
    // parameters is thus 7 words, or 14 bytes.
    putDoubleWord(out, static_cast<std::uint32_t>(3 + parameters.size()));
    putWord(out, function);
    for (std::int16_t parameter : parameters) putWord(out, static_cast<std::uint16_t>(parameter));
    return out;
}

std::string standard(const std::vector<std::string>& records) {
    std::string body;
    // No record is shorter than its own 3 words, so that is the smallest value the header can
    // give.
    std::uint32_t largest = 3;
    for (const std::string& r : records) {
        body += r;
        largest = std::max(largest, wordsOf(r));
    }
    std::string out;
    putWord(out, 1);       // a disk metafile
    putWord(out, 9);       // header words
    putWord(out, 0x0300);  // version
    // The file size counts words and includes this 18-byte header.
    putDoubleWord(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    putWord(out, 1);  // objects
    putDoubleWord(out, largest);
    putWord(out, 0);
    return out + body;
}

std::string placeable(std::int16_t width, std::int16_t height, std::uint16_t unitsPerInch,
                      const std::vector<std::string>& records) {
    // Ten words and the checksum make 22 bytes in front of the standard header. The first two
    // words are the key, low word first, and the checksum is the XOR of all ten.
    const std::uint16_t words[] = {0xCDD7,
                                   0x9AC6,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint16_t>(width),
                                   static_cast<std::uint16_t>(height),
                                   unitsPerInch,
                                   0,
                                   0};
    std::string out;
    std::uint16_t checksum = 0;
    for (std::uint16_t w : words) {
        putWord(out, w);
        checksum ^= w;
    }
    putWord(out, checksum);
    return out + standard(records);
}

// Parameters are stored in the reverse order of the drawing call, so height comes before width.
// The brush is the first object created and therefore has index 0, which SelectObject names; it is
// also the one object that standard() announces.
std::vector<std::string> redRectangle(std::int16_t width, std::int16_t height) {
    return {
        record(0x020B, {0, 0}),                 // SetWindowOrg
        record(0x020C, {height, width}),        // SetWindowExt
        record(0x02FC, {0, 0x00ff, 0, 0}),      // CreateBrushIndirect: solid red
        record(0x012D, {0}),                    // SelectObject
        record(0x041B, {height, width, 0, 0}),  // Rectangle over the whole window
        record(0x0000),                         // end of file
    };
}

}  // namespace wmf

}  // namespace velkaro::testing
