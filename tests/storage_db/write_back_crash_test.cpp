// SPDX-License-Identifier: MIT
// A write-back killed halfway leaves the preset definitions wholly as they were.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/database_wrappers.h"
#include "preset_defs_fixture.h"

namespace velkaro::testing {
namespace {

// Forwards to the real databases; after the given number of stored rows the process tells
// `signalFd` and waits to be killed, in the middle of the write-back.
class StoppingDatabases : public host::DatabasesWrapper {
  public:
    StoppingDatabases(host::Databases& real, int storedRows, int signalFd)
        : DatabasesWrapper(real), storedRows_(storedRows), signalFd_(signalFd) {}
    std::unique_ptr<host::Database> open(const std::string& fullPath) override {
        return std::make_unique<Database>(target().open(fullPath), *this);
    }

  private:
    void stored() {
        if (--storedRows_ > 0) return;
        const char done = 'x';
        if (write(signalFd_, &done, 1) != 1) _exit(3);
        for (;;) pause();
    }

    class RowWriter : public host::RowWriterWrapper {
      public:
        RowWriter(std::unique_ptr<host::RowWriter> real, StoppingDatabases& owner)
            : RowWriterWrapper(std::move(real)), owner_(owner) {}
        Outcome write(const std::string& bookmark, const std::vector<Variant>& key,
                      const std::vector<Variant>& before,
                      const std::vector<Variant>& after) override {
            const Outcome outcome = target().write(bookmark, key, before, after);
            owner_.stored();
            return outcome;
        }

      private:
        StoppingDatabases& owner_;
    };

    class Database : public host::DatabaseWrapper {
      public:
        Database(std::unique_ptr<host::Database> real, StoppingDatabases& owner)
            : DatabaseWrapper(std::move(real)), owner_(owner) {}
        std::unique_ptr<host::RowWriter> openRowWriter(
            const std::string& table, const std::vector<std::string>& keyColumns,
            const std::vector<std::string>& valueColumns) override {
            return std::make_unique<RowWriter>(
                target().openRowWriter(table, keyColumns, valueColumns), owner_);
        }

      private:
        StoppingDatabases& owner_;
    };

    int storedRows_;
    int signalFd_;
};

TEST_F(PresetWriteBackTest, AWriteBackKilledHalfwayLeavesEveryRowAsItWas) {
    // Five rows of machine type 0, all loaded and changed; the write-back dies after two.
    execute(file(),
            "INSERT INTO PRESET_DEFS VALUES (0, 'c', 1, 1, 1, 1, 1, 1, 'fourth'),"
            " (0, 'd', 1, 1, 1, 1, 1, 1, 'fifth'), (0, 'e', 1, 1, 1, 1, 1, 1, 'sixth')");
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    ASSERT_EQ(PresetDefTable.Count, 5);
    for (int r = 1; r <= PresetDefTable.Count; ++r) PresetDefTable(r).Pass = 9;
    const Rows old = table();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The child ends by _exit only: no destructor of the Environment, the test or Qt
        // runs in it, so the parent's project and state stay as they are.
        host::Services stoppingServices = environment_.services();
        StoppingDatabases stopping(*stoppingServices.databases, 2, fds[1]);
        stoppingServices.databases = &stopping;
        host::PlatformScope scope(stoppingServices);
        INI_Datenbank_Schreiben(kDatabase, "alle");
        _exit(0);  // not reached: the parent kills it first
    }
    close(fds[1]);
    char stopped = 0;
    const bool halfway = read(fds[0], &stopped, 1) == 1;
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(halfway) << "the write-back ended before it stored two rows";
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(table(), old);

    // The database stays usable: the next write-back stores every row.
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(query(file(), "SELECT DISTINCT Pass FROM PRESET_DEFS WHERE machine_type = 0"),
              (Rows{{"9"}}));
    EXPECT_TRUE(takeReports().empty());
}

}  // namespace
}  // namespace velkaro::testing
