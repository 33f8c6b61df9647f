// SPDX-License-Identifier: MIT
// A damaged file of retained variables is set aside under a name of its own and never
// overwritten: a second damaged file keeps the first one's copy, and a file that cannot
// be set aside stays as it is for the whole run. The variables one event wrote are one
// replacement, and one that cannot be written is reported without losing the values.

#include "runtime/core/retained_variables.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <filesystem>
#include <string>

#include "helpers.h"
#include "runtime/core/file_system.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::readFile;
using velkaro::testing::TempDir;

const std::string kSetting = "Ch-1.param_client<.sprache>";

TEST(RetainedVariablesFileTest, ASecondDamagedFileIsSetAsideBesideTheFirst) {
    TempDir state;
    PosixFileSystem files;
    const std::string path = state.write(kRetainedVariablesFile, "{\"cut short");
    EXPECT_NE(RetainedVariables(path, files).error().find("set aside as '" + path + ".damaged-1'"),
              std::string::npos);
    state.write(kRetainedVariablesFile, "[\"no object\"]");
    const RetainedVariables second(path, files);
    EXPECT_NE(second.error().find("set aside as '" + path + ".damaged-2'"), std::string::npos)
        << second.error();
    EXPECT_EQ(readFile(path + ".damaged-1"), "{\"cut short");
    EXPECT_EQ(readFile(path + ".damaged-2"), "[\"no object\"]");
}

// The file is reached through a link whose name fits the file system while the name it
// would be set aside as does not: setting it aside fails, as on a directory the run may
// not write, while the file the link names could still be written.
TEST(RetainedVariablesFileTest, AFileThatCannotBeSetAsideIsNotOverwritten) {
    TempDir state;
    PosixFileSystem files;
    const std::string file = state.write(kRetainedVariablesFile, "{\"cut short");
    const std::string path = (state.path() / std::string(250, 'r')).string();
    std::filesystem::create_symlink(file, path);
    RetainedVariables retained(path, files);
    EXPECT_EQ(retained.error(), "Retained variables '" + path +
                                    "' can not be read (unterminated string at byte 12) nor set "
                                    "aside (File name too long); the project's defaults are used "
                                    "and nothing is retained in this run");
    EXPECT_TRUE(retained.restored().empty());
    retained.keep(kSetting, Variant(std::int32_t{1036}));
    retained.writeNow();
    EXPECT_EQ(readFile(file), "{\"cut short");
}

// Counts the replacements, and refuses them while `full`.
struct CountedFiles : FileSystemWrapper {
    using FileSystemWrapper::FileSystemWrapper;
    void replaceFile(const std::string& path, const std::string& bytes) override {
        ++replacements;
        if (full) throw Failure(61, "Disk full");
        FileSystemWrapper::replaceFile(path, bytes);
    }
    int replacements = 0;
    bool full = false;
};

TEST(RetainedVariablesTest, TheVariablesOfOneEventAreOneReplacement) {
    TempDir dir;
    PosixFileSystem disk;
    CountedFiles files(disk);
    std::vector<Failure> reports;
    const std::string path = (dir.path() / kRetainedVariablesFile).string();
    {
        RetainedVariables retained(path, files);
        retained.setReporter([&](const Failure& failure) { reports.push_back(failure); });
        retained.keep("a", Variant(std::int16_t{1}));
        retained.keep("b", Variant(std::int16_t{2}));
        retained.keep("b", Variant(std::int16_t{2}));  // no change
        QCoreApplication::processEvents();             // the event handled
        EXPECT_EQ(files.replacements, 1);
        retained.keep("a", Variant(std::int16_t{1}));  // an event that changes nothing
        QCoreApplication::processEvents();
        EXPECT_EQ(files.replacements, 1);

        files.full = true;
        retained.keep("a", Variant(std::int16_t{3}));
        QCoreApplication::processEvents();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, 61);
        files.full = false;
        retained.keep("c", Variant(std::int16_t{4}));
    }  // written as the run ends
    EXPECT_EQ(files.replacements, 3);
    const RetainedVariables again(path, disk);
    EXPECT_EQ(again.restored().size(), 3u);
    EXPECT_EQ(again.restored()[0].second, Variant(std::int16_t{3}));
}

}  // namespace
}  // namespace velkaro::runtime
