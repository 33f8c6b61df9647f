// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_file.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "base/text.h"

namespace velkaro::runtime {

namespace {

// Percent-encodes what a URI's path may not hold as it is.
std::string uriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The bytes are read as unsigned so that the shift and mask give valid indexes into kHex: the
    // UTF-8 bytes C3 A9 become "%C3%A9", a space "%20".
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xf];
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

// Making the path absolute first gives a bare file name the current directory as its parent, not
// an empty path.
bool directoryWritable(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::absolute(path).parent_path();
    return ::access(parent.c_str(), W_OK) == 0;
}

// The handle may be set even when this fails, so the caller closes it either way.
int open(const std::string& name, int flags, int busyTimeoutMs, sqlite3*& handle) {
    int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    // SQLite reads the file's header only when it is first used.
    return sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

}  // namespace

int openSqliteFile(const std::string& path, SqliteAccess access, int busyTimeoutMs,
                   sqlite3*& handle) {
    const std::string name =
        equalsIgnoringCase(std::string_view(path).substr(0, 5), "file:") ? "./" + path : path;
    const int flags = access == SqliteAccess::ReadOnly ? SQLITE_OPEN_READONLY
                      : access == SqliteAccess::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                       : SQLITE_OPEN_READWRITE;
    const int rc = open(name, flags, busyTimeoutMs, handle);
    // The low byte of an extended result code is its primary code: 1288 & 0xff is 8,
    // SQLITE_READONLY.
    const int primary = rc & 0xff;
    if ((primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) ||
        access == SqliteAccess::Create || directoryWritable(path))
        return rc;
    // The second open overwrites the handle, so the first connection would leak if it were not
    // closed here.
    sqlite3_close_v2(handle);
    handle = nullptr;
    // Encoding keeps a "?" in the file's name from starting the URI's options early.
    return open("file:" + uriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                busyTimeoutMs, handle);
}

}  // namespace velkaro::runtime
