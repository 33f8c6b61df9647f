// SPDX-License-Identifier: MIT
// The login at the panel on virtual time: the level a right secret gives and a logout or
// idle time takes back, the refusals that never tell name from secret, the waits after
// every fifth wrong try, and where the level comes from.

#include "runtime/access/access_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/temp_dir.h"
#include "runtime/access/level_variables.h"
#include "runtime/access/secret_hash.h"
#include "runtime/access/users_file.h"
#include "runtime/core/variable_store.h"

namespace velkaro::testing {
namespace {

using runtime::access::AccessControl;
using runtime::access::AccessEvent;
using runtime::access::AccessSettings;
using runtime::access::LevelSource;
using runtime::access::Outcome;

// Runs AccessControl against a fixture that plays the panel: hooks keep the level in level_ and
// collect events and error reports, and the notices hold what the operator is told. SetUp writes
// the users file to a temporary directory, and start() then builds the object over it with the
// settings of the test. Time is virtual, so waits and idle logouts come due when a test advances
// the scheduler. The tests compare the outcome of a call with its side effects on level, notices
// and events.
constexpr int kMinuteMs = 60 * 1000;

class AccessControlTest : public ::testing::Test {
  protected:
    // The default settings give base level 0, so anna's level 3 is easy to tell from a level
    // nobody logged in for.
    void SetUp() override { writeUsers({{"anna", 3, runtime::access::hashSecret("1234")}}); }

    // Takes the complete list: a test that adds a user passes anna again, or she would be gone.
    void writeUsers(const std::vector<runtime::access::User>& users) {
        runtime::access::writeUsers(usersPath(), users);
    }
    std::string usersPath() const { return (dir_.path() / "velkaro-users").string(); }

    // Builds the object under test after SetUp has written the users. The hooks capture the
    // fixture, so a test can also play the machine by assigning level_ directly. The settings read
    // source, base level, idle minutes: {Login, 1, 10} falls back to level 1 and logs out after
    // ten minutes.
    AccessControl& start(AccessSettings settings = {}) {
        AccessControl::Hooks hooks;
        hooks.readLevel = [this]() -> std::optional<int> { return level_; };
        hooks.setLevel = [this](std::int16_t level) { level_ = level; };
        hooks.record = [this](const AccessEvent& event) { events_.push_back(event); };
        hooks.report = [this](const std::string& reason) { reports_.push_back(reason); };
        access_.emplace(settings, usersPath(), time_, notices_, texts_, std::move(hooks));
        return *access_;
    }

    // Each event recorded as "WHAT USER LEVEL".
    std::vector<std::string> recorded() const {
        // Indexed by the numeric value of event.what, so the order of these words must follow the
        // enumerators; a new one in the middle would shift the names after it.
        static const char* const kWhat[] = {"login", "logout", "idle-logout", "refused", "lockout"};
        std::vector<std::string> lines;
        for (const AccessEvent& event : events_)
            lines.push_back(std::string(kWhat[static_cast<int>(event.what)]) + " " + event.user +
                            " " + std::to_string(event.level));
        return lines;
    }

    TempDir dir_;
    runtime::VirtualScheduler time_;
    runtime::TextCatalogue texts_;
    // Built from texts_ and time_, which must therefore be declared before it.
    runtime::OperatorNotices notices_{texts_, time_};
    // Optional because the settings differ from test to test. It stands after the scheduler, texts
    // and notices handed to it, so it is destroyed before them.
    std::optional<AccessControl> access_;
    int level_ = 0;
    std::vector<AccessEvent> events_;
    std::vector<std::string> reports_;
};

TEST_F(AccessControlTest, ARightSecretGivesTheUsersLevelAndALogoutTheBaseLevel) {
    AccessControl& access = start({LevelSource::Login, 1, 10});
    int levelChanges = 0;
    // The comparison adds 1 for a change of the level and 0 for other changes. The expected 2 is
    // one for the login to level 3 and one for the logout to base level 1.
    access.addListener(
        [&](AccessControl::Change c) { levelChanges += c == AccessControl::Change::Level; });
    EXPECT_EQ(access.login("anna", "1234"), Outcome::LoggedIn);
    EXPECT_EQ(level_, 3);
    EXPECT_EQ(access.user(), "anna");
    // take() hands over the notices and empties the list, which is why the check after the logout
    // sees a single line.
    EXPECT_EQ(notices_.take(), std::vector<std::string>{"Logged in: anna, access level 3"});
    access.logout();
    EXPECT_EQ(level_, 1);
    EXPECT_EQ(access.user(), "");
    EXPECT_EQ(notices_.take(), std::vector<std::string>{"Logged out: access level 1"});
    EXPECT_EQ(levelChanges, 2);
    // The level reached, and the level left.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"login anna 3", "logout anna 3"}));
}

// Three tries stay below the five that start a wait, so each one is really judged and answered
// with Refused.
TEST_F(AccessControlTest, AWrongNameAndAWrongSecretAreRefusedAlike) {
    AccessControl& access = start();
    EXPECT_EQ(access.login("anna", "4321"), Outcome::Refused);
    EXPECT_EQ(access.login("otto", "1234"), Outcome::Refused);
    // The empty name shows in the recorded line as two blanks in a row, "refused  0".
    EXPECT_EQ(access.login("", ""), Outcome::Refused);
    const std::vector<std::string> told = notices_.take();
    ASSERT_EQ(told.size(), 3U);
    EXPECT_EQ(told[0], "Not logged in: user and secret do not match");
    // An unknown name gets the very text of a wrong secret, so the notice does not give away which
    // names exist.
    EXPECT_EQ(told[1], told[0]);
    EXPECT_EQ(level_, 0);
    // The level asked for; a name that is no user's asks for none, and the level held is
    // told.
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"refused anna 3", "refused otto 0", "refused  0"}));
}

TEST_F(AccessControlTest, EveryFifthWrongTryWaitsTwiceAsLongAsTheLastUntilALogin) {
    AccessControl& access = start();
    // Ignores the outcome, so a caller must first let a running wait pass: tries made during it
    // would be answered with Waiting.
    auto wrongTries = [&](int tries) {
        for (int i = 0; i < tries; ++i) access.login("anna", "0000");
    };
    // Four tries bring no wait; the fifth starts the first one, of 30 s.
    wrongTries(4);
    EXPECT_EQ(access.waitingSeconds(), 0);
    wrongTries(1);
    EXPECT_EQ(access.waitingSeconds(), 30);
    EXPECT_EQ(notices_.take().back(), "Too many wrong tries: the login waits 30 s");
    EXPECT_EQ(recorded().back(), "lockout anna 0");
    // While it waits, even the right secret is not tried.
    time_.advance(29000);
    // 29000 of the 30000 ms have passed, which leaves 1 s.
    EXPECT_EQ(access.waitingSeconds(), 1);
    EXPECT_EQ(access.login("anna", "1234"), Outcome::Waiting);
    EXPECT_EQ(notices_.take().back(), "The login waits another 1 s");
    EXPECT_EQ(level_, 0);
    time_.advance(1000);
    EXPECT_EQ(access.waitingSeconds(), 0);
    // The count goes on after a wait that ended without a login, so this second group of five
    // doubles 30 s to 60 s.
    wrongTries(5);
    EXPECT_EQ(access.waitingSeconds(), 60);
    time_.advance(60000);
    EXPECT_EQ(access.login("anna", "1234"), Outcome::LoggedIn);
    // A login starts the count and the waits afresh.
    wrongTries(5);
    // Without the reset by the login this third group of five would have brought 120 s.
    EXPECT_EQ(access.waitingSeconds(), 30);
    // The waits double up to 16 minutes.
    for (const int wait : {30, 60, 120, 240, 480, 960, 960}) {
        // Each round checks the wait begun before it, lets it pass and earns the next one. From 30
        // s, five doublings reach 960 s; the sixth would give 1920 s but stays at 960 s, hence the
        // repeated last value.
        EXPECT_EQ(access.waitingSeconds(), wait);
        time_.advance(wait * 1000);
        wrongTries(5);
    }
}

TEST_F(AccessControlTest, IdleTimeLogsOutWithANoticeAndATouchStartsItAgain) {
    AccessControl& access = start({LevelSource::Login, 0, 10});
    access.login("anna", "1234");
    // Drops the login's notice, so that the later comparison sees the idle logout alone.
    notices_.take();
    time_.advance(9 * kMinuteMs);
    // Restarts the ten minutes. Without it the logout would fall one minute into the next nine;
    // with it, 18 minutes after the login the level is still 3, and the tenth minute after the
    // touch ends it.
    access.touched();
    time_.advance(9 * kMinuteMs);
    EXPECT_EQ(level_, 3);
    time_.advance(kMinuteMs);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(access.user(), "");
    EXPECT_EQ(notices_.take(),
              std::vector<std::string>{"Logged out after 10 min without a touch: access level 0"});
    EXPECT_EQ(recorded().back(), "idle-logout anna 3");
    // Nobody logged in: nothing more happens.
    time_.advance(60 * kMinuteMs);
    // The two events are the login and the idle logout; another hour adds no second logout.
    EXPECT_EQ(events_.size(), 2U);
}

TEST_F(AccessControlTest, IdleLogoutZeroNeverLogsOut) {
    AccessControl& access = start({LevelSource::Login, 0, 0});
    access.login("anna", "1234");
    // A whole day, 1440 minutes, which is also the longest idle time the settings take.
    time_.advance(24 * 60 * kMinuteMs);
    EXPECT_EQ(level_, 3);
}

TEST_F(AccessControlTest, AUserAddedMeanwhileLogsInAndADamagedFileIsReportedOnce) {
    AccessControl& access = start();
    // Rewritten after start(), so bernd can log in only if the users are read again and not kept
    // from the start.
    writeUsers({{"anna", 3, runtime::access::hashSecret("1234")},
                {"bernd", 5, runtime::access::hashSecret("5678")}});
    EXPECT_EQ(access.userNames(), (std::vector<std::string>{"anna", "bernd"}));
    EXPECT_EQ(access.login("bernd", "5678"), Outcome::LoggedIn);
    EXPECT_EQ(level_, 5);
    // Mode 0644 lets others read the file, which is reason enough to refuse it although its
    // content is intact.
    chmod(usersPath().c_str(), 0644);
    // nullopt tells an unreadable file from one without users, which would give an empty list.
    // This call meets the damage first; the two logins after it meet it again, yet one report is
    // expected for the three.
    EXPECT_EQ(access.userNames(), std::nullopt);
    EXPECT_EQ(access.login("anna", "1234"), Outcome::UsersUnusable);
    EXPECT_EQ(access.login("anna", "1234"), Outcome::UsersUnusable);
    ASSERT_EQ(reports_.size(), 1U);
    EXPECT_NE(reports_[0].find("may be read or written by others"), std::string::npos);
    EXPECT_EQ(notices_.take().back(),
              "The users of this panel cannot be read: see the error reports");
    EXPECT_EQ(level_, 5);  // a file that cannot be read is no wrong try and no logout
    EXPECT_EQ(access.waitingSeconds(), 0);
}

TEST_F(AccessControlTest, TheMachinesKeySwitchRefusesTheLogin) {
    AccessControl& access = start({LevelSource::Machine, 0, 10});
    // Plays the key switch: the level comes from outside, and neither the login with the right
    // secret nor the logout may move it.
    level_ = 2;
    EXPECT_EQ(access.login("anna", "1234"), Outcome::SetOnMachine);
    access.logout();
    EXPECT_EQ(level_, 2);
    // A login or logout turned away for this reason is no event, unlike a refused secret; the
    // operator gets the same notice for both.
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(notices_.take(),
              (std::vector<std::string>{"The access level is set on the machine",
                                        "The access level is set on the machine"}));
}

TEST_F(AccessControlTest, WithBothThePageReadsTheHigherOfMachineAndLogin) {
    runtime::VariableStore machine;
    machine.write(runtime::access::kLevelVariable, Variant(std::int16_t{2}));
    AccessControl& access = start({LevelSource::Both, 1, 10});
    // Lays the login's level over the machine's variables: reading the level variable gives the
    // higher of the two. Traced below: machine 2 against base 1 gives 2, anna's 3 beats 2, the
    // machine's 5 beats 3, and after the logout base 1 beats 0.
    runtime::access::LevelVariables page(machine, access);
    auto pageLevel = [&] { return page.read(runtime::access::kLevelVariable).toInteger(); };
    EXPECT_EQ(pageLevel(), 2);
    access.login("anna", "1234");
    EXPECT_EQ(pageLevel(), 3);
    EXPECT_EQ(level_, 0);  // the machine's variable is never written
    machine.write(runtime::access::kLevelVariable, Variant(std::int16_t{5}));
    EXPECT_EQ(pageLevel(), 5);
    access.logout();
    machine.write(runtime::access::kLevelVariable, Variant(std::int16_t{0}));
    EXPECT_EQ(pageLevel(), 1);
    // A variable other than the level passes through the overlay: what is written is read back
    // unchanged.
    page.write("other", Variant(std::int16_t{7}));
    EXPECT_EQ(page.read("other"), Variant(std::int16_t{7}));
}

}  // namespace
}  // namespace velkaro::testing
