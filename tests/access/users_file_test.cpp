// SPDX-License-Identifier: MIT
// The users file: what it reads, every damage and mode it refuses rather than taking it for
// no users, and what it writes (hashes only, mode 0600).

#include "runtime/access/users_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "../support/temp_dir.h"
#include "runtime/access/secret_hash.h"

namespace velkaro::testing {
namespace {

using runtime::access::readUsers;
using runtime::access::User;
using runtime::access::UsersFileRefused;

// The reason readUsers gives for `path`, "" when it takes the file.
std::string refusal(const std::string& path) {
    // Catches the refusal alone: another exception leaves the helper and fails the test instead of
    // passing for a reason.
    try {
        readUsers(path);
        return "";
    } catch (const UsersFileRefused& refused) {
        return refused.what();
    }
}

TEST(UsersFile, ReadsUsersAndCommentsAndNoFileIsNoUsers) {
    TempDir dir;
    // Nothing has been written yet, so the path does not exist; that counts as an empty list and
    // not as damage.
    EXPECT_TRUE(readUsers((dir.path() / "velkaro-users").string()).empty());
    const std::string hash = runtime::access::hashSecret("1234");
    // Mixes a comment, an empty line and both line endings. The "\r" before anna's line end must
    // not become part of her hash, which is compared in full below.
    const std::string file =
        dir.write("velkaro-users", "# users\n\nanna:3:" + hash + "\r\nbernd:5:" + hash + "\n");
    // The mode the helper leaves may let others read the file, and readUsers would then refuse it
    // whatever it holds.
    chmod(file.c_str(), 0600);
    const std::vector<User> users = readUsers(file);
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[0].name, "anna");
    EXPECT_EQ(users[0].level, 3);
    EXPECT_EQ(users[0].hash, hash);
    EXPECT_EQ(users[1].name, "bernd");
    EXPECT_EQ(users[1].level, 5);
}

TEST(UsersFile, RefusesADamagedFileNamingTheLine) {
    // One valid hash serves the cases that are about another field, so the name, level or
    // repetition alone is at fault.
    const std::string hash = runtime::access::hashSecret("1234");
    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"no fields", "anna\n", "is damaged at line 1: it is no NAME:LEVEL:HASH"},
        {"level out of range", "# x\nanna:6:" + hash + "\n",
         "is damaged at line 2: the level of anna is no number from 0 to 5"},
        {"level no number", "anna:three:" + hash + "\n",
         "is damaged at line 1: the level of anna is no number from 0 to 5"},
        {"secret in the clear", "anna:3:1234\n",
         "is damaged at line 1: the hash of anna is none that crypt(3) takes"},
        {"legacy DES hash", "anna:3:abJnggxhB/yJU\n",
         "is damaged at line 1: the hash of anna is none that crypt(3) takes"},
        {"name twice", "anna:3:" + hash + "\nanna:1:" + hash + "\n",
         "is damaged at line 2: anna is given twice"},
        {"blank in a name", "an na:3:" + hash + "\n",
         "is damaged at line 1: a name holds no blanks, \":\" or control characters: \"an na\" "
         "does"},
        {"empty name", ":3:" + hash + "\n",
         "is damaged at line 1: a name is 1 to 32 bytes long: \"\" is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.write("velkaro-users", c.text);
        // Without this the refusal could be about the mode, and the damage would not be reached.
        chmod(file.c_str(), 0600);
        EXPECT_EQ(refusal(file), "the users file " + file + " " + c.reason);
    }
}

TEST(UsersFile, RefusesAFileOthersMayReadAndWhatIsNoFile) {
    TempDir dir;
    // An empty file is acceptable content, as the check with mode 0600 shows, so the refusals in
    // the loop come from the mode alone.
    const std::string file = dir.write("velkaro-users", "");
    // Covers reading by group and others together, by each alone, and writing by the group.
    for (const mode_t mode : {0644, 0640, 0604, 0620}) {
        SCOPED_TRACE(mode);
        chmod(file.c_str(), mode);
        // Room for four octal digits and the terminating null: 0640 is printed as "0640", leading
        // zero included.
        std::array<char, 8> octal{};
        std::snprintf(octal.data(), octal.size(), "%04o", mode);
        EXPECT_EQ(refusal(file), "the users file " + file +
                                     " may be read or written by others than its owner (mode " +
                                     octal.data() + "): only its owner may (chmod 600 " + file +
                                     ")");
    }
    chmod(file.c_str(), 0600);
    EXPECT_EQ(refusal(file), "");
    // A FIFO in its place is refused without waiting for a writer.
    const std::string fifo = (dir.path() / "fifo").string();
    // Created with mode 0600, so it is refused for its kind and not for its mode.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(refusal(fifo), "the users file " + fifo + " is no normal file");
    EXPECT_EQ(refusal(dir.path().string()),
              "the users file " + dir.path().string() + " is no normal file");
}

TEST(UsersFile, WritesHashesOnlyInAFileOnlyItsOwnerMayUse) {
    TempDir dir;
    const std::string file = (dir.path() / "velkaro-users").string();
    // With no bits masked, the 0600 found below must come from writeUsers itself. The umask
    // belongs to the whole process, so 022 is set right after the write and holds for the tests
    // that follow.
    umask(0);  // the file's mode does not depend on the umask
    runtime::access::writeUsers(file, {{"anna", 3, runtime::access::hashSecret("Geheim42")}});
    umask(022);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits, so none of those may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_EQ(readFile(file).find("Geheim42"), std::string::npos);
    const std::vector<User> users = readUsers(file);
    ASSERT_EQ(users.size(), 1U);
    EXPECT_TRUE(runtime::access::secretMatches("Geheim42", users[0].hash));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Both functions return the reason for a refusal, or nullopt for a text they take.
TEST(UsersFile, NamesAndSecretsThatCannotBeUsers) {
    using runtime::access::refusedName;
    using runtime::access::refusedSecret;
    EXPECT_EQ(refusedName("anna"), std::nullopt);
    // A name may hold letters beyond ASCII; a secret may not, as the last check shows.
    EXPECT_EQ(refusedName("Jürgen.M-2"), std::nullopt);
    // One byte over the limit of 32.
    EXPECT_NE(refusedName(std::string(33, 'a')), std::nullopt);
    // The colon separates the fields of a line, so a name holding one could not be read back.
    EXPECT_NE(refusedName("a:b"), std::nullopt);
    EXPECT_NE(refusedName("a\tb"), std::nullopt);
    EXPECT_EQ(refusedSecret("1234"), std::nullopt);
    EXPECT_EQ(refusedSecret("aZ09aZ09"), std::nullopt);
    // Three characters are too few where four are taken, and 65 are too many. The refusals after
    // these are for a blank, a punctuation mark and letters outside ASCII.
    EXPECT_NE(refusedSecret("123"), std::nullopt);
    EXPECT_NE(refusedSecret(std::string(65, '1')), std::nullopt);
    EXPECT_NE(refusedSecret("12 34"), std::nullopt);
    EXPECT_NE(refusedSecret("geheim!"), std::nullopt);
    EXPECT_NE(refusedSecret("grüße12"), std::nullopt);
}

TEST(SecretHash, YescryptWithAFreshSaltThatOnlyTheSecretMatches) {
    const std::string first = runtime::access::hashSecret("1234");
    const std::string second = runtime::access::hashSecret("1234");
    // rfind from position 0 can match only at the start, so this asks whether the hash begins with
    // yescrypt's prefix.
    EXPECT_EQ(first.rfind("$y$", 0), 0U) << first;
    // The same secret gives different hashes because each call draws its own salt; stored hashes
    // therefore do not show that two users share a secret.
    EXPECT_NE(first, second);
    EXPECT_TRUE(runtime::access::secretMatches("1234", first));
    EXPECT_TRUE(runtime::access::secretMatches("1234", second));
    // Includes a secret cut short and one with a character added, so a match on a common beginning
    // would be noticed.
    for (const char* wrong : {"", "1235", "12345", "123"})
        EXPECT_FALSE(runtime::access::secretMatches(wrong, first)) << wrong;
    // The stored text equals the secret but is no hash. A plain comparison would accept it; it
    // must not match.
    EXPECT_FALSE(runtime::access::secretMatches("1234", "1234"));
    EXPECT_FALSE(runtime::access::secretMatches("1234", ""));
    // With a given salt the hash is repeatable, which the random salt above rules out.
    constexpr std::array<unsigned char, 16> salt{1, 2,  3,  4,  5,  6,  7,  8,
                                                 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(runtime::access::hashSecret("1234", salt), runtime::access::hashSecret("1234", salt));
    EXPECT_TRUE(runtime::access::secretMatches("1234", runtime::access::hashSecret("1234", salt)));
}

}  // namespace
}  // namespace velkaro::testing
