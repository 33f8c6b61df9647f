// SPDX-License-Identifier: MIT
// The login at the panel, run by the real velkaro-panel: a user added with --add-user logs
// in and the page's inputs follow the level, a wrong secret changes nothing, logout and idle
// time bring the base level back, wrong tries make the login wait, and the journal keeps
// each of them. Around it the host's other footer keys, and the users' command line.

#include <sys/stat.h>

#include <QProcess>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// velkaro-panel with `arguments`, `input` on its standard input.
PanelResult runWithInput(const std::vector<std::string>& arguments, const std::string& input) {
    // Runs the panel as a process of its own and waits for it to end, because the secret is read
    // from standard input and must not stand among the arguments. The result carries exit status,
    // output and errors in the same form as runPanel's.
    QProcess panel;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    panel.start(VELKARO_PANEL, list);
    panel.write(input.data(), static_cast<qint64>(input.size()));
    // Closes the channel once what was written has gone out, so the panel meets the end of its
    // input after the secret. With an empty input it meets the end at once, which is the "no
    // secret on standard input" case below.
    panel.closeWriteChannel();
    panel.waitForFinished(120000);
    // A crash becomes -1, a status none of the tests expects, so it cannot be mistaken for a
    // refusal, which ends with 1 or 2.
    return {panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1,
            panel.readAllStandardOutput().toStdString(),
            panel.readAllStandardError().toStdString()};
}

std::string usersFile(const fs::path& project) {
    // Returned as a string of its own. In chmod(usersFile(project).c_str(), ...) the temporary
    // lives until the call is over, so the pointer holds just long enough; it must not be kept
    // beyond that.
    return (project / "velkaro-users").string();
}

// The demo's panel named, its users file as the desk leaves it (git keeps no file's mode),
// and anna added at access level 3 as an engineer adds her.
void annaAdded(const fs::path& project) {
    // The state directory stands beside the project, not in it. The name written here is the
    // second column of each expected journal line, "press-7".
    writeFile(project.parent_path() / "state/panel-id", "press-7\n");
    // Has to come before --add-user: with mode 0644 the panel refuses the users file, as the last
    // test shows, and anna would never be added.
    chmod(usersFile(project).c_str(), 0600);
    // A run of its own, before the scenario's script starts, so the page later finds anna only
    // through the users file. Her level 3 lies between the limits in kInputs: it opens the hour
    // and the switch but not the voice messages.
    const PanelResult added = runWithInput(
        {"--project", project.string(), "--add-user", "anna", "--level", "3"}, "Anna2026\n");
    // A failed ASSERT leaves only this function. The failure is recorded with the panel's own
    // error text, whatever the caller does next.
    ASSERT_EQ(added.status, 0) << added.err;
}

// The level of the page's inputs: the hour needs 2, the jump to new faults 3, the voice
// messages' repetition 4.
const std::string kInputs =
    "print var Ch-1.intern<.passwort>\nprint Sollwert(8).Enabled\nprint Schalter(12).Freigabe\n"
    "print Sollwert(2).Enabled\n";

// What kInputs prints at `level`, line for line and in the same order, so the two must be changed
// together. At level 3 the hour is true (3 >= 2), the switch true (3 >= 3) and the repetition
// false (3 >= 4).
std::string inputsAt(int level) {
    // Hides the shown() that builds the scripts' opening; inside this function the name means only
    // this lambda.
    const auto shown = [](bool on) { return on ? "true" : "false"; };
    return "var Ch-1.intern<.passwort> = Integer " + std::to_string(level) +
           "\nSollwert(8).Enabled = " + shown(level >= 2) +
           "\nSchalter(12).Freigabe = " + shown(level >= 3) +
           "\nSollwert(2).Enabled = " + shown(level >= 4) + "\n";
}

// Each `notices` prints what came since the one before. After the last login the clock moves 599
// s, a touch follows, then another 599 s: 1198 s since the login but only 599 s since the touch,
// so the level is still 3. One more second makes 600 s without a touch and logs out, at 10:00:01 +
// 1199 s = 10:20:00 in the journal. `errors` at the end must print nothing.
const std::string kLoginsAndLogouts = "set Ch-1.intern<.passwort> 0\n" + shown() + kInputs +
                                      R"(login anna Falsch2026
notices
)" + kInputs + R"(login anna Anna2026
notices
)" + kInputs + R"(logout
notices
)" + kInputs + R"(login anna Anna2026
tick 599000
touch 5 5
tick 599000
print var Ch-1.intern<.passwort>
tick 1000
notices
)" + kInputs + "journal\nerrors\n";

// The first four tries are plain refusals, the fifth starts the wait. The right secret given at
// once is turned away too, with the full 30 s still to go, and leaves no line in the journal.
// After 30000 ms it logs in, at 10:00:31.
const std::string kWrongTries =
    "set Ch-1.intern<.passwort> 0\n" + shown() + repeated("login anna 0000\n", 5) + R"(notices
login anna Anna2026
notices
print var Ch-1.intern<.passwort>
tick 30000
login anna Anna2026
notices
print var Ch-1.intern<.passwort>
journal
)";

// The same user and secret as in kDemoUser, where they succeed; only the file's mode differs, so
// the refusal can come from nothing else. `errors` shows the full report behind the short notice.
const std::string kRefused = "set Ch-1.intern<.passwort> 0\n" + shown() + R"(login demo 1234
notices
print var Ch-1.intern<.passwort>
errors
)";

// Level 5 keeps the switch from being locked, so the click on it really leaves a change pending.
// Key 11 is pressed twice: first with nothing pending, when it is a page key and gives the third
// notice, then as ESC, which takes the change back. The last `notices` prints nothing, which shows
// that the second press was not taken as a page key.
const std::string kKeys = "set Ch-1.intern<.passwort> 5\n" + shown() + R"(click Fußzeile.Taste(1)
click Fußzeile.Taste(2)
click Fußzeile.Taste(11)
notices
click Schalter(11)
click Fußzeile.Taste(11)
print Velkaro.Geaendert
notices
)";

const std::string kDemoUser = "set Ch-1.intern<.passwort> 0\n" + shown() +
                              "login demo 1234\nprint var Ch-1.intern<.passwort>\n";

// Starts at 2, which is neither the 0 of the other logins nor the demo user's 3, so the level
// printed afterwards shows that the login neither raised nor reset it. The journal holds no access
// line for the refused login.
const std::string kByMachine =
    "set Ch-1.intern<.passwort> 2\n" + shown() +
    "login demo 1234\nnotices\nprint var Ch-1.intern<.passwort>\njournal\n";

// One text for a refused try, whichever of name and secret was wrong. It is shared by the
// scenarios with a single wrong try and with five, the last of which gets the lockout's notice
// instead.
constexpr const char* kRefusedTry =
    "notice = Nicht angemeldet: Benutzer und Kennwort passen nicht zusammen\n";

// The scripts are handed over by c_str() while this array is initialised. Objects at namespace
// scope are initialised in the order of the file, so each script string must stand above the
// array.
const Scenario kScenarios[] = {
    {"a wrong secret leaves the level, the right one gives the users, logout and idle time "
     "take it back, each journalled",
     kLoginsAndLogouts.c_str(),
     inputsAt(0) + kRefusedTry + inputsAt(0) + "notice = Angemeldet: anna, Zugriffsstufe 3\n" +
         inputsAt(3) + "notice = Abgemeldet: Zugriffsstufe 0\n" + inputsAt(0) +
         // a touch ten minutes after the login keeps it
         "var Ch-1.intern<.passwort> = Integer 3\n"
         "notice = Angemeldet: anna, Zugriffsstufe 3\n"
         "notice = Nach 10 min ohne Berührung abgemeldet: Zugriffsstufe 0\n" +
         inputsAt(0) +
         "journal = 2026-12-22 10:00:00 | press-7 | 0 | 0 | variable | Ch-1.intern<.ocxname> |  | "
         "String Velkaro | \n"
         "journal = 2026-12-22 10:00:01 | press-7 | 0 | 0 | access | anna | refused | 3 | \n"
         "journal = 2026-12-22 10:00:01 | press-7 | 3 | 0 | access | anna | login | 3 | \n"
         "journal = 2026-12-22 10:00:01 | press-7 | 0 | 0 | access | anna | logout | 3 | \n"
         "journal = 2026-12-22 10:00:01 | press-7 | 3 | 0 | access | anna | login | 3 | \n"
         "journal = 2026-12-22 10:20:00 | press-7 | 0 | 0 | access | anna | idle logout | 3 | \n",
     0, "", annaAdded},
    {"five wrong tries make the login wait 30 s, then the right secret logs in",
     kWrongTries.c_str(),
     repeated(kRefusedTry, 4) +
         "notice = Zu viele Fehlversuche: die Anmeldung wartet 30 s\n"
         "notice = Die Anmeldung wartet noch 30 s\n"
         "var Ch-1.intern<.passwort> = Integer 0\n"
         "notice = Angemeldet: anna, Zugriffsstufe 3\n"
         "var Ch-1.intern<.passwort> = Integer 3\n"
         "journal = 2026-12-22 10:00:00 | press-7 | 0 | 0 | variable | Ch-1.intern<.ocxname> |  | "
         "String Velkaro | \n" +
         repeated(
             "journal = 2026-12-22 10:00:01 | press-7 | 0 | 0 | access | anna | refused | 3 | \n",
             5) +
         "journal = 2026-12-22 10:00:01 | press-7 | 0 | 0 | access | anna | lockout | 0 | \n"
         "journal = 2026-12-22 10:00:31 | press-7 | 3 | 0 | access | anna | login | 3 | \n",
     0, "", annaAdded},
    {"a users file that others may read is refused with a report, never taken as no users",
     kRefused.c_str(),
     "notice = Die Benutzer dieses Panels können nicht gelesen werden: siehe Fehlermeldungen\n"
     "var Ch-1.intern<.passwort> = Integer 0\n"
     "error = 75 | The users file PROJECT/velkaro-users may be read or written by others than "
     "its owner (mode 0644): only its owner may (chmod 600 PROJECT/velkaro-users) | "
     "Velkaro.Access | Login | false\n",
     0, "", [](const fs::path& project) { chmod(usersFile(project).c_str(), 0644); }},
    {"the demo user logs in with the documented secret", kDemoUser.c_str(),
     "var Ch-1.intern<.passwort> = Integer 3\n", 0, "",
     [](const fs::path& project) { chmod(usersFile(project).c_str(), 0600); }},
    {"with the machine's key switch the login is refused", kByMachine.c_str(),
     "notice = Die Zugriffsstufe wird an der Maschine eingestellt\n"
     "var Ch-1.intern<.passwort> = Integer 2\n"
     "journal = 2026-12-22 10:00:00 | press-7 | 2 | 0 | variable | Ch-1.intern<.ocxname> |  | "
     "String Velkaro | \n",
     0, "",
     [](const fs::path& project) {
         // anna never logs in here, but the step also names the panel, which the journal line
         // needs, and sets the users file to 0600, so that the refusal cannot be due to the file's
         // mode.
         annaAdded(project);
         // The line found is written back with a new section after it: access protection stays on
         // and only the source of the level changes.
         editFile(project / "velkaro-project.ini",
                  {{"AccessProtection=true", "AccessProtection=true\n[Access]\nSource=machine"}});
     }},
    {"keys 1, 2 and 11 say that there is no other page, key 11 of an open entry is the page's "
     "ESC",
     kKeys.c_str(),
     repeated("notice = Dieses Panel hat eine Seite: es gibt keine andere Seite\n", 3) +
         "Velkaro.Geaendert = false\n"},
};

class LoginScenario : public ::testing::TestWithParam<Scenario> {};

// The scenario's function that prepares the project, such as annaAdded, works on the project
// before the script runs, so users and settings are in place when the page is created.
TEST_P(LoginScenario, PrintsWhatItMust) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Login, LoginScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

// Four runs of the panel, one after another, on one project. They share nothing but the users
// file, so what one run lists is what an earlier one wrote.
TEST(Users, AreAddedListedAndRemovedAndTheFileHoldsNoSecretOnlyItsOwnerMayRead) {
    DemoProjectCopy demo;
    const std::string project = demo.project().string();
    const std::string file = usersFile(demo.project());
    chmod(file.c_str(), 0600);
    // The panel inherits this mask. With 0 it takes no bits away, so a file created without a mode
    // of its own would be open to others and the check for 0600 would fail.
    umask(0);  // the file's mode is its own, whatever the umask
    const PanelResult added =
        runWithInput({"--project", project, "--add-user", "anna", "--level", "3"}, "Anna2026\n");
    // Set back before the first check, since the ASSERT further down may leave the test early and
    // the mask holds for the whole test process.
    umask(022);
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "velkaro-panel: anna may log in with access level 3\n");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // st_mode carries the file's type as well; the mask keeps the permission bits with set-id and
    // sticky, so 0600 also means that none of those is set.
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_EQ(readFile(file).find("Anna2026"), std::string::npos);
    EXPECT_EQ(readFile(file).find("1234"), std::string::npos);  // the demo user's neither

    const PanelResult listed = runPanel({"--project", project, "--list-users"});
    EXPECT_EQ(listed.status, 0);
    // The new user stands after the one already there: adding keeps the existing entries and their
    // order.
    EXPECT_EQ(listed.out, "demo 3\nanna 3\n");
    const PanelResult removed = runPanel({"--project", project, "--remove-user", "demo"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(runPanel({"--project", project, "--list-users"}).out, "anna 3\n");
    EXPECT_EQ(removed.err, "");
}

TEST(Users, RefusesWhatCannotBeAUserInOneLine) {
    DemoProjectCopy demo;
    const std::string project = demo.project().string();
    const std::string file = usersFile(demo.project());
    // Needed so that each case is refused for its own reason and not for the mode of the file.
    chmod(file.c_str(), 0600);
    const std::string before = readFile(file);
    // Status 1 is a well-formed command that the project or the secret does not allow, 2 a command
    // line that is wrong in itself. Each case breaks one rule and keeps the others: the secret of
    // three characters is one short of the least length, level 6 one above the highest.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string error;
    } cases[] = {
        {{"--add-user", "demo", "--level", "5"},
         "5678\n",
         1,
         "the project has a user demo already; --remove-user it first to give it anew"},
        {{"--add-user", "anna", "--level", "3"}, "123\n", 1, "a secret is 4 to 64 characters long"},
        {{"--add-user", "anna", "--level", "3"}, "", 1, "no secret on standard input"},
        {{"--add-user", "anna", "--level", "3"},
         "Anna 2026\n",
         1,
         "a secret holds only digits and the letters a to z and A to Z, which the login view's "
         "keypad types"},
        {{"--add-user", "an:na", "--level", "3"},
         "Anna2026\n",
         1,
         "a name holds no blanks, \":\" or control characters: \"an:na\" does"},
        {{"--remove-user", "otto"}, "", 1, "the project has no user otto"},
        {{"--add-user", "anna", "--level", "6"}, "Anna2026\n", 2, "--level must be 0 to 5, not 6"},
        {{"--add-user", "anna"}, "Anna2026\n", 2, "--add-user NAME goes with --level N"},
        {{"--level", "3"}, "", 2, "--add-user NAME goes with --level N"},
        {{"--list-users", "--remove-user", "demo"},
         "",
         2,
         "--add-user, --remove-user and --list-users go one at a time"},
        {{"--add-user", "anna", "--level", "3", "Anna2026"},
         "",
         2,
         "unexpected argument Anna2026 (see --help)"},
    };
    for (const auto& c : cases) {
        // Names the case by its expected message in any failure of this round, as all the cases
        // share the same lines of checks.
        SCOPED_TRACE(c.error);
        std::vector<std::string> arguments{"--project", project};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const PanelResult result = runWithInput(arguments, c.input);
        EXPECT_EQ(result.status, c.status);
        // The whole error output is compared, so a second line or a stray warning fails the case
        // as well.
        EXPECT_EQ(result.err, "velkaro-panel: " + c.error + "\n");
        EXPECT_EQ(result.out, "");
        // Compared after each case, not once at the end, so the first one that touches the file is
        // named.
        EXPECT_EQ(readFile(file), before);
    }
    // A users file that others may read is refused, not written over.
    chmod(file.c_str(), 0644);
    // Even the listing, which changes nothing, is refused with such a mode, with status 1 and the
    // command that sets it right.
    const PanelResult refused = runPanel({"--project", project, "--list-users"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "velkaro-panel: the users file " + file +
                               " may be read or written by others than its owner (mode 0644): "
                               "only its owner may (chmod 600 " +
                               file + ")\n");
}

}  // namespace
}  // namespace velkaro::testing
