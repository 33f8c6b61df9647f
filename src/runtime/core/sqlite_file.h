// SPDX-License-Identifier: MIT
#pragma once
// How the runtime opens every SQLite file of a project (the databases the component reads,
// the text catalogue): never creating one, waiting for another process's lock, and still
// reading where the file or its directory cannot be written.

#include <sqlite3.h>

#include <string>

namespace velkaro::runtime {

// How long a statement waits for another process's lock before it fails: the one wait of
// every SQLite file the runtime opens.
inline constexpr int kSqliteBusyTimeoutMs = 5000;

// Create reads and writes, making the file when it is missing (the runtime's own files,
// such as the journal); it never falls back to reading.
enum class SqliteAccess { ReadWrite, ReadOnly, Create };

// Opens the SQLite file at `path` into `handle` (which the caller closes, also after a
// failure) and reads its header, so that a file that is no database fails here; returns
// SQLite's result code. Only Create makes a file. ReadWrite falls back to reading when the file is
// write-protected. A WAL database whose directory cannot be written (a read-only file system) is
// opened immutable, since SQLite cannot create its shared-memory file there: what another writer
// left in its "-wal" file is then not seen. A name that begins with "file:" is taken as a
// plain file name, never as a URI whose options could create a file.
int openSqliteFile(const std::string& path, SqliteAccess access, int busyTimeoutMs,
                   sqlite3*& handle);

}  // namespace velkaro::runtime
