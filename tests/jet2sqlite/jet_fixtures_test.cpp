// SPDX-License-Identifier: MIT
// The project writes its Jet test databases itself, and the same bytes on every run: the
// files of the build are what the writer writes now.

#include <gtest/gtest.h>

#include "helpers.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(JetFixtures, TheWriterWritesTheSameBytesOnEveryRun) {
    TempDir first;
    TempDir second;
    for (const TempDir* dir : {&first, &second}) {
        const ProgramRun run = runProgram(MAKE_JET_FIXTURES_PROGRAM, {dir->path().string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::vector<std::string> names = entriesOf(first.path());
    EXPECT_EQ(names, (std::vector<std::string>{"damaged-unbounded-memory.mdb", "dates-jet4.mdb",
                                               "shop-jet3.mdb"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(first.path() / name);
        EXPECT_TRUE(bytes == readFile(second.path() / name));
        EXPECT_TRUE(bytes == readFile(fs::path(JET_TEST_DATA) / name));
    }
}

}  // namespace
}  // namespace velkaro::testing
